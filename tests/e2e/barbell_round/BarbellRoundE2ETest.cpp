// One whole round of the barbell, played by the real runner headless from a script
// (barbell_round.script, with --seed 5), once on a 480x800 and once on a 768x1024 screen:
// the map with the barbell station open, the reminder, nearly 14 seconds of taps against
// his lean, the fall, the game-over panel, the result and the map again. The checks read
// the state dumps the script writes; the screenshots stay in FT_ROUND_RUN_DIR/<size>/shots
// for people to look at.
//
// The round's time follows from the seed's random draws (his drift steps and direction),
// which the script's comment lists. If the game comes to draw random numbers elsewhere
// before this round, the drift changes and so does the time: the first check says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/ScriptedRound.hpp"

namespace fs = std::filesystem;
using namespace test::e2e;

namespace {

// Progress as a first rope round leaves it: level index 1, the barbell open and not yet
// visited, 1 calorie into level 2; no barbell best yet.
const std::pair<const char*, int> kStoredProgress[] = {
    {"BLINKID", 1},    {"ISBLINK", 0},       {"GAMEPLAYED", 10},
    {"CURSTAGEID", 0}, {"GAME_CALORIE", 26}, {"GAME_ROPESKIP_BESTSCORE", 13},
};
// Frames he stays up, and the runner's frame of the fall (see the script).
constexpr int kTime = 826;
constexpr int kFallFrame = 1127;
const char* const kSizes[] = {"480x800", "768x1024", "1920x1080"};

class BarbellRound : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        exitCodes =
            playAtSizes(FT_ROUND_RUN_DIR, kSizes,
                        {.script = FT_ROUND_SCRIPT, .progress = kStoredProgress, .seed = "5"});
    }

    /// Runs `check` on the dump `name` of each screen size.
    static void eachRun(const std::string& name, const std::function<void(const json&)>& check) {
        for (const char* size : kSizes) {
            SCOPED_TRACE(size);
            const json d = readDump(fs::path(FT_ROUND_RUN_DIR) / size, name);
            if (!d.empty()) check(d);
        }
    }

    static inline std::vector<int> exitCodes;
};

TEST_F(BarbellRound, RunsToTheEndOfTheScriptOnEveryScreen) {
    ASSERT_EQ(exitCodes.size(), std::size(kSizes)) << "a store could not be written";
    for (int code : exitCodes) EXPECT_EQ(code, 0) << "see err.txt in " FT_ROUND_RUN_DIR;
}

TEST_F(BarbellRound, TheRoundStartsFromTheBarbellReminderWithTheSeedsFirstDrift) {
    eachRun("play_start.json", [](const json& d) {
        EXPECT_NE(topScene(d).find("FT_BarbellScene"), std::string::npos) << topScene(d);
        EXPECT_TRUE(showing(d["tree"], "ready.png").empty() && showing(d["tree"], "go.png").empty())
            << "the countdown is over";
        EXPECT_EQ(d["store"].value("CURSTAGEID", -1), 1) << "the visit is recorded";
        EXPECT_FALSE(d["store"].contains("GAME_BARBELL_BESTSCORE"));
        EXPECT_EQ(only(d["tree"], "body_1.png").value("rotation", 0.0), -0.0625)
            << "the seed's draws have changed: the script's taps no longer fit this round";
    });
}

// Both halves hang from the same point, his waist; only the upper body leans.
TEST_F(BarbellRound, JustBeforeTheFallHeLeans20DegreesFromHisWaistAndTheNeedleFollows) {
    eachRun("before_fall.json", [](const json& d) {
        const json& upper = only(d["tree"], "body_1.png");
        const json& lower = only(d["tree"], "body_2.png");
        EXPECT_EQ(upper.value("rotation", 0.0), -20.0);
        EXPECT_EQ(lower.value("rotation", 1.0), 0.0);
        EXPECT_EQ(upper["position"], lower["position"]);
        EXPECT_EQ(upper["anchor"], lower["anchor"]);
        EXPECT_EQ(only(d["tree"], "duichengbiao2.png").value("rotation", 0.0), -20.0);
        EXPECT_EQ(digits(d["tree"], "timeNum_"), "137");
        EXPECT_TRUE(effectFrames(d, "fall.mp3").empty());
        // The strained face: squeezed eyes, no eyeballs.
        const auto eyeballs = showing(d["tree"], "eyeball.png");
        ASSERT_EQ(eyeballs.size(), 2u);
        for (const json* e : eyeballs) EXPECT_FALSE((*e)["visible"].get<bool>());
        EXPECT_TRUE(showing(d["tree"], "eye_left_1.png").empty());
    });
}

TEST_F(BarbellRound, HeFallsOverToHisLeftAndThePanelComesOnHisSixtiethFrameDown) {
    eachRun("fallen.json", [](const json& d) {
        EXPECT_EQ(effectFrames(d, "fall.mp3"), std::vector<int>{kFallFrame + 1});
        EXPECT_LT(only(d["tree"], "body_1.png").value("rotation", 0.0), -20.0);
        EXPECT_FALSE(hasClass(d["tree"], "FT_GameOver"));
    });
    eachRun("not_over_yet.json", [](const json& d) {
        EXPECT_FALSE(hasClass(d["tree"], "FT_GameOver"));
        EXPECT_EQ(digits(d["tree"], "timeNum_"), "137") << "the clock stopped at the fall";
        EXPECT_LT(only(d["tree"], "body_2.png").value("rotation", 0.0), -80.0)
            << "his legs go over with him";
        for (const json* e : showing(d["tree"], "eyeball.png")) {
            EXPECT_TRUE((*e)["visible"].get<bool>()) << "the face is back to normal";
        }
        EXPECT_EQ(showing(d["tree"], "eye_left_1.png").size(), 1u);
    });
    eachRun("round_over.json", [](const json& d) {
        EXPECT_TRUE(hasClass(d["tree"], "FT_GameOver"));
        EXPECT_FALSE(d["store"].contains("GAME_BARBELL_BESTSCORE")) << "stored only after OK";
    });
}

// 13 whole seconds: three stars (10 or more) and the barbell's cap of 35 calories, which
// leave level 2 at 36 of its 50.
TEST_F(BarbellRound, TheResultShowsHisTimeThreeStarsAndTheCaloriesAndStoresTheBest) {
    eachRun("result.json", [](const json& d) {
        EXPECT_NE(topScene(d).find("FT_Result"), std::string::npos) << topScene(d);
        EXPECT_EQ(showing(d["tree"], "star1.png").size(), 3u);
        EXPECT_EQ(digits(d["tree"], "ScoreNum_"), "137");
        EXPECT_EQ(digits(d["tree"], "bestScore_"), "137");
        EXPECT_EQ(digits(d["tree"], "LvNum_"), "2");
        EXPECT_EQ(digits(d["tree"], "calorieNum_"), "3650");
        EXPECT_EQ(d["store"].value("GAME_BARBELL_BESTSCORE", -1), kTime);
        EXPECT_EQ(d["store"].value("GAME_CALORIE", -1), 26 + 35);
        EXPECT_EQ(d["store"].value("BLINKID", -1), 1) << "no level-up";
    });
}

TEST_F(BarbellRound, DoneLeadsBackToTheMap) {
    eachRun("map_after.json", [](const json& d) {
        EXPECT_NE(topScene(d).find("FT_MapScene"), std::string::npos) << topScene(d);
        EXPECT_EQ(d["scenes"].size(), 1u) << "the finished round is dropped below the new map";
        EXPECT_EQ(d["store"].value("GAME_BARBELL_BESTSCORE", -1), kTime);
    });
}

}  // namespace
