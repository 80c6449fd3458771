#pragma once

// The progression tables: levels, calorie targets, star thresholds, calorie caps and map
// positions, by station index. What is stored is FT_Progress's; a station's own facts are in
// its row (FT_StationRegistry).

namespace ft {

/// Stations have an index 0..7; their game id is index + 1.
inline constexpr int kStationCount = 8;
/// Highest level index: every station open.
inline constexpr int kMaxLevelIndex = 8;
/// Calories of the whole course (the sum of needLevelCalorie).
inline constexpr int kCourseCalories = 4445;

}  // namespace ft

// Per-station tables, indexed by station index.
extern const int needLevel[8];
extern const int needLevelCalorie[8];
extern const int useMaxCla[8];
/// Two score thresholds per station, as eight consecutive pairs.
extern const int gameStarCla[16];
extern const int buttonPicPosX[8];
extern const int buttonPicPosY[8];
extern const int buttonPX[8];
extern const int buttonPY[8];

namespace ft {

[[nodiscard]] int clampStation(int index);  // 0..7
/// Calories of the levels below level index `level` (all of them from level 8 on).
[[nodiscard]] int caloriesBelowLevel(int level);

}  // namespace ft
