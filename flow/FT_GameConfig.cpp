/*
 * Each table is a column that reads the station's registry row when it is indexed, so no copy of
 * the numbers is kept here.
 */
#include "flow/FT_GameConfig.hpp"

#include <algorithm>

#include "flow/FT_StationRegistry.hpp"

namespace {

const FT_StationDef& row(int index) {
    return FT_StationRegistry::station(FT_StationId::fromIndex(index));
}

}  // namespace

constinit const FT_StationColumn needLevelCalorie{[](int i) { return row(i).levelCalories; }};
constinit const FT_StationColumn useMaxCla{[](int i) { return row(i).maxCalories; }};
// Index 5 gives station 2 (5 / 2) and its second threshold (5 % 2 is 1).
constinit const FT_StationColumn gameStarCla{
    [](int i) { return row(i / 2).starThresholds[i % 2 == 0 ? 0 : 1]; }};
constinit const FT_StationColumn buttonPicPosX{[](int i) { return row(i).map.pictureX; }};
constinit const FT_StationColumn buttonPicPosY{[](int i) { return row(i).map.pictureY; }};
constinit const FT_StationColumn buttonPX{[](int i) { return row(i).map.buttonX; }};
constinit const FT_StationColumn buttonPY{[](int i) { return row(i).map.buttonY; }};

namespace ft {

int caloriesBelowLevel(int level) {
    int sum = 0;
    // The cap stops the sum at the last row; zero or a negative level gives 0.
    for (int k = 0; k < std::min(level, FT_StationId::kCount); ++k) sum += needLevelCalorie[k];
    return sum;
}

}  // namespace ft
