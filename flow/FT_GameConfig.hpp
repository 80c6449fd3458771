#pragma once

// Station numbering, the progression tables and the store keys: the one place that defines
// what the map and the result scene keep between scenes and between runs. A station's own
// facts (its best key among them) are in its row (FT_StationRegistry); the ad facade and the
// picture callback keep their counters' keys (PXAD, PXSharers).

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

// Process-wide variables shared between scenes within a run (zero at load).
extern int goGameId;
extern int played;
extern int curStageId;
extern int isBlink;
extern int blinkStageId;

// Store keys.
inline constexpr const char* kKeyBlinkId = "BLINKID";
inline constexpr const char* kKeyIsBlink = "ISBLINK";
inline constexpr const char* kKeyCurStageId = "CURSTAGEID";
inline constexpr const char* kKeyGamePlayed = "GAMEPLAYED";
inline constexpr const char* kKeyPlayGameId = "PLAY_GAME_ID";
inline constexpr const char* kKeyGameCalorie = "GAME_CALORIE";

// "GAMEPLAYED" values.
inline constexpr int kCourseNotBegun = 0;
inline constexpr int kCourseBegun = 10;
inline constexpr int kCourseCompleted = 20;
// "ISBLINK" values.
inline constexpr int kStationUnvisited = 0;
inline constexpr int kStationVisited = 10;

namespace ft {

/// Reads of stored progress, clamped so a damaged or edited store can never index a table
/// out of range or show a negative number. In-range values come back unchanged.
[[nodiscard]] int storedLevelIndex();       // "BLINKID", 0..8
[[nodiscard]] int storedPlayGameId();       // "PLAY_GAME_ID", 0..7
[[nodiscard]] int storedCurStageId();       // "CURSTAGEID", 0..7
[[nodiscard]] int storedCalories();         // "GAME_CALORIE", >= 0
[[nodiscard]] int clampStation(int index);  // 0..7
/// Calories of the levels below level index `level` (all of them from level 8 on).
[[nodiscard]] int caloriesBelowLevel(int level);

}  // namespace ft
