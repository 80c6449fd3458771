#pragma once

// Everything the game keeps between runs, and the map's copies of it within a run. Only
// FT_Progress writes them: each of its operations writes one group of keys and flushes it
// once, so a group is stored whole or not at all. (The ad facade and the host's
// picture-saved callback keep their own counters, "FITNESS_GAME_LOAD_AD_TIMES" and
// "CAKE_PICTURE", in PXAD and PXSharers below this layer.)

struct FT_StationDef;
class FT_StationId;

// Store keys. A station's best key is in its row (FT_StationDef::bestKey()).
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

// Process-wide variables shared between scenes within a run (zero at load), set through
// FT_Progress: the station chosen on the map, and the map's copies of "GAMEPLAYED",
// "CURSTAGEID" (the level index while the newest station is unvisited), "ISBLINK" and
// "BLINKID".
extern int goGameId;
extern int played;
extern int curStageId;
extern int isBlink;
extern int blinkStageId;

class FT_Progress {
public:
    FT_Progress() = delete;

    // Reads, clamped so a damaged or edited store can never index a table out of range or
    // show a negative number. In-range values come back unchanged.
    [[nodiscard]] static int levelIndex();                        // "BLINKID", 0..8
    [[nodiscard]] static int lastChosenStation();                 // "PLAY_GAME_ID", 0..7
    [[nodiscard]] static int newestVisitedStation();              // "CURSTAGEID", 0..7
    [[nodiscard]] static int calories();                          // "GAME_CALORIE", >= 0
    [[nodiscard]] static int courseState();                       // "GAMEPLAYED", as stored
    [[nodiscard]] static int newestStationVisited();              // "ISBLINK", as stored
    [[nodiscard]] static int best(const FT_StationDef& station);  // default 0

    // The map.
    /// Loads the map's copies (`played`, `curStageId`, `isBlink`, `blinkStageId`) from the
    /// store; writes nothing.
    static void loadMapCopies();
    /// While the newest station is unvisited it counts as reached (`curStageId` becomes the
    /// level index), so its picture can be walked to before its first visit.
    static void reachNewestStation();
    /// Sets `goGameId`.
    static void chooseStation(FT_StationId station);
    /// The first visit of the newest station (`goGameId`): "ISBLINK" 10, "CURSTAGEID" the
    /// station, "GAMEPLAYED" 10, one flush; the copies follow.
    static void recordFirstVisit();
    /// "PLAY_GAME_ID" = `goGameId`, one flush: where the figure stands on the next map.
    static void recordChosenStation();

    // The result scene.
    /// "GAME_CALORIE" += gain, one flush. Returns the total before.
    static int addCalories(int gain);
    /// The level-up at the end of a full level: "BLINKID" + 1 and, unless that opens the
    /// whole course, "ISBLINK" 0 so the new station blinks; one flush. Nothing at level 8.
    static void raiseLevel();
    /// "GAMEPLAYED" 20, one flush.
    static void completeCourse();

    // The games.
    /// The station's best key = best, one flush.
    static void storeBest(const FT_StationDef& station, int best);
    /// The station's best key = best, committed by the next flush: a round's end, whose
    /// result scene flushes its calories and the round's history with it.
    static void stageBest(const FT_StationDef& station, int best);
};
