#pragma once

// A bot that plays Fitness Trail through the real runner, looking at the state dumps
// before it acts: from the map it opens the highest station the level has opened, plays
// the round as a strong player would, and leaves the result for the map again, round
// after round, until the course is complete and the success scene has been shown.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/PipedRunner.hpp"

namespace test::course {

using nlohmann::json;

/// The progression's numbers, per station index.
inline constexpr int kNeedLevelCalorie[8] = {25, 50, 120, 200, 400, 650, 1000, 2000};
inline constexpr int kUseMaxCla[8] = {30, 35, 40, 50, 60, 80, 100, 150};
inline constexpr int kStarHigh[8] = {15, 10, 200, 70, 5, 20, 100, 120};
inline constexpr int kCourseCalories = 4445;
inline constexpr const char* kBestKey[8] = {"GAME_ROPESKIP_BESTSCORE", "GAME_BARBELL_BESTSCORE",
                                            "GAME_RIDEBIKE_BESTSCORE", "GAME_TRAMPOLINE_BESTSCORE",
                                            "GAME_DUMBBELL_BESTSCORE", "GAME_YOGA_BESTSCORE",
                                            "GAME_CHINNING_BESTSCORE", "GAME_BOXING_BESTSCORE"};
inline constexpr const char* kMapStem[8] = {"tiaosheng", "gangling", "zixingche", "bengchuang",
                                            "yaling",    "yujia",    "dangang",   "quanji"};
inline constexpr const char* kStationName[8] = {"rope skipping", "barbell",  "riding bike",
                                                "trampoline",    "dumbbell", "yoga",
                                                "chin-ups",      "boxing"};

/// What one round did to the game, as the bot saw it.
struct RoundRecord {
    int station = -1;
    int score = 0;     // the round's result as the result scene shows it (seconds for times)
    int calories = 0;  // the store's total after minus before
    std::uint64_t frames = 0;  // from the tap on the map to the map again
    double seconds = 0;        // wall time of the round
    int levelBefore = 0;
    int levelAfter = 0;
    bool success = false;               // the success scene came up after this round
    std::int64_t liveObjects = 0;       // on the map after the round
    std::vector<std::string> problems;  // checks against the progression rule that failed
};

struct CourseRecord {
    std::string failure;  // why the bot gave up, if it did
    int exitCode = -1;
    std::vector<RoundRecord> rounds;
    int successScenes = 0;
    json finalMap;                    // the map at the end
    std::vector<json> finalMapLater;  // the same map a little later (for blinking)
    std::uint64_t frames = 0;
    double seconds = 0;
    int dumps = 0;
};

class CourseBot {
public:
    /// `playable`: station indexes whose games this build has.
    CourseBot(std::filesystem::path runner, std::filesystem::path resources,
              std::vector<int> playable)
        : m_runner(std::move(runner)),
          m_resources(std::move(resources)),
          m_playable(std::move(playable)) {}

    /// Plays from the store in `dir`/data (fresh when absent) to the success scene and
    /// back to the map.
    CourseRecord play(const std::filesystem::path& dir, int maxRounds = 200);

private:
    using Clock = std::chrono::steady_clock;

    /// The state at the start of `frame` (which becomes the bot's present).
    bool look(std::uint64_t frame);
    void send(std::uint64_t frame, const std::string& what);
    void tap(std::uint64_t frame, const json& node);
    bool fail(const std::string& why);

    bool toMap();
    bool playRound(RoundRecord& r);
    bool startStation(int station);
    bool waitForPlay();
    bool finishRound(RoundRecord& r);

    bool playRope();
    bool playBarbell();
    bool playBike();
    bool playTrampoline();
    bool playDumbbell();
    bool playYoga();
    bool playChinUps();
    bool playBoxing();
    /// After the game's own end: dumps now and then until the game-over panel shows.
    bool waitForGameOver(std::uint64_t step);

    [[nodiscard]] bool gameOver() const;
    [[nodiscard]] std::string topScene() const;
    [[nodiscard]] int stored(const char* key) const;

    std::filesystem::path m_runner;
    std::filesystem::path m_resources;
    std::vector<int> m_playable;
    PipedRunner m_run;
    json m_d;               // the newest dump
    std::uint64_t m_f = 0;  // the frame of the newest dump or line
    int m_dumps = 0;
    std::string m_failure;
    int m_successScenes = 0;
};

}  // namespace test::course
