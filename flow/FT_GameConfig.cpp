/*
 * Holds the progression tables and two helpers that keep a station or level index within them.
 */
#include "flow/FT_GameConfig.hpp"

#include <algorithm>

const int needLevel[8] = {1, 2, 3, 4, 5, 6, 7, 8};
const int needLevelCalorie[8] = {25, 50, 120, 200, 400, 650, 1000, 2000};
const int useMaxCla[8] = {30, 35, 40, 50, 60, 80, 100, 150};
// Station i has its pair at 2 * i and 2 * i + 1: station 3 uses entries 6 and 7, which are 60 and
// 70.
const int gameStarCla[16] = {10, 15, 6, 10, 160, 200, 60, 70, 8, 5, 15, 20, 80, 100, 100, 120};
const int buttonPicPosX[8] = {105, 220, 63, 260, 145, 270, 64, 210};
const int buttonPicPosY[8] = {62, 100, 180, 220, 290, 325, 370, 440};
const int buttonPX[8] = {65, 205, 114, 290, 160, 240, 45, 180};
const int buttonPY[8] = {45, 58, 159, 180, 240, 290, 315, 390};

namespace ft {

int clampStation(int index) { return std::clamp(index, 0, kStationCount - 1); }

int caloriesBelowLevel(int level) {
    int sum = 0;
    // Level 3 gives 25 + 50 + 120 = 195; a level of 0 or less gives 0.
    for (int k = 0; k < std::min(level, kStationCount); ++k) sum += needLevelCalorie[k];
    return sum;
}

}  // namespace ft
