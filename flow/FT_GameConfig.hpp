#pragma once

#include <array>

#include "flow/FT_StationColumn.hpp"
#include "flow/FT_StationId.hpp"

// The progression tables by station index, under the names the game gives them. A station's
// numbers are in its row (FT_StationDef, filled in by its folder under games/), so the tables
// read them there and changing a station is one place. What is stored is FT_Progress's.

namespace ft {

/// Highest level index: every station open.
inline constexpr int kMaxLevelIndex = FT_StationId::kCount;

}  // namespace ft

/// The level number shown for level index k.
inline constexpr std::array<int, FT_StationId::kCount> needLevel = [] {
    std::array<int, FT_StationId::kCount> numbers{};
    for (int k = 0; k < FT_StationId::kCount; ++k) numbers[k] = k + 1;
    return numbers;
}();
/// FT_StationDef::levelCalories.
extern const FT_StationColumn needLevelCalorie;
/// FT_StationDef::maxCalories.
extern const FT_StationColumn useMaxCla;
/// Two score thresholds per station, as eight consecutive pairs (FT_StationDef::starThresholds).
extern const FT_StationColumn gameStarCla;
/// FT_MapPlace of the station's row.
extern const FT_StationColumn buttonPicPosX;
extern const FT_StationColumn buttonPicPosY;
extern const FT_StationColumn buttonPX;
extern const FT_StationColumn buttonPY;

namespace ft {

/// Calories of the levels below level index `level` (all of them from level 8 on).
[[nodiscard]] int caloriesBelowLevel(int level);
/// Calories of the whole course: every level's.
[[nodiscard]] inline int courseCalories() { return caloriesBelowLevel(kMaxLevelIndex); }

}  // namespace ft
