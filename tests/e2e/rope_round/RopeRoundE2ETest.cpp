// One whole round of rope skipping, played by the real runner headless from a script
// (rope_round.script): the title, the map, the reminder, 30 seconds of play with 13
// jumps timed to the rope, the game-over panel, the result and the map again. The checks
// read the state dumps the script writes; its screenshots stay in FT_ROUND_RUN_DIR/shots
// for people to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/ScriptedRound.hpp"

namespace fs = std::filesystem;
using namespace test::e2e;

namespace {

constexpr int kJumps = 13;

class RopeRound : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = FT_ROUND_RUN_DIR;
        exitCode = playScript(dir, {.script = FT_ROUND_SCRIPT});
    }

    static json dump(const std::string& name) { return readDump(dir, name); }

    static inline fs::path dir;
    static inline int exitCode = -1;
};

TEST_F(RopeRound, RunsToTheEndOfTheScript) { EXPECT_EQ(exitCode, 0) << (dir / "err.txt"); }

TEST_F(RopeRound, TheRoundStartsFromTheReminderOfTheFirstStation) {
    const json d = dump("play_start.json");
    EXPECT_NE(topScene(d).find("FT_RopeSkippingScene"), std::string::npos) << topScene(d);
    EXPECT_TRUE(showing(d["tree"], "ready.png").empty() && showing(d["tree"], "go.png").empty())
        << "the countdown is over";
    EXPECT_FALSE(d["store"].contains("GAME_ROPESKIP_BESTSCORE"));
}

TEST_F(RopeRound, JumpsTimedToTheRopeScoreAndTheManTripsWhenHeStops) {
    const json trip = dump("trip.json");
    EXPECT_EQ(digits(trip["tree"], "scoreNum_"), std::to_string(kJumps));
    EXPECT_EQ(showing(trip["tree"], "ren1_1.png").size(), 1u) << "down after a missed pass";

    const json over = dump("round_over.json");
    EXPECT_EQ(digits(over["tree"], "scoreNum_"), std::to_string(kJumps));
    EXPECT_NE(firstOf(over["tree"], "FT_GameOver"), nullptr);
    EXPECT_EQ(showing(over["tree"], "ren1.png").size(), 1u);
    EXPECT_EQ(showing(over["tree"], "ts_20.png").size(), 1u);
    EXPECT_FALSE(over["store"].contains("GAME_ROPESKIP_BESTSCORE")) << "stored only after OK";
}

// 13 skips: 2 stars and 26 calories, one more than level 1 takes, so the barbell opens.
TEST_F(RopeRound, TheResultShowsStarsAndCaloriesAndStoresTheBestAndTheTotal) {
    const json d = dump("result.json");
    EXPECT_NE(topScene(d).find("FT_Result"), std::string::npos) << topScene(d);
    EXPECT_EQ(showing(d["tree"], "star1.png").size(), 2u);
    EXPECT_EQ(showing(d["tree"], "star2.png").size(), 3u);
    EXPECT_EQ(digits(d["tree"], "ScoreNum_"), std::to_string(kJumps));
    EXPECT_EQ(digits(d["tree"], "bestScore_"), std::to_string(kJumps));
    EXPECT_EQ(digits(d["tree"], "LvNum_"), "2") << "level 2 reached";
    EXPECT_EQ(digits(d["tree"], "calorieNum_"), "150") << "1 of 50 into level 2";
    EXPECT_EQ(d["store"].value("GAME_ROPESKIP_BESTSCORE", -1), kJumps);
    EXPECT_EQ(d["store"].value("GAME_CALORIE", -1), 26);
    EXPECT_EQ(d["store"].value("BLINKID", -1), 1);
    EXPECT_EQ(d["store"].value("ISBLINK", -1), 0);
}

TEST_F(RopeRound, BackOnTheMapTheBarbellStationIsOpenAndBlinking) {
    bool seenShown = false;
    bool seenHidden = false;
    for (int i = 0; i < 4; ++i) {
        const json d = dump("map_after_" + std::to_string(i) + ".json");
        ASSERT_NE(topScene(d).find("FT_MapScene"), std::string::npos) << topScene(d);
        EXPECT_EQ(d["scenes"].size(), 1u) << "the finished round is dropped below the new map";
        const json* barbell = stationShowing(d["tree"], "gangling1.png");
        ASSERT_NE(barbell, nullptr);
        EXPECT_TRUE((*barbell)["enabled"].get<bool>());
        EXPECT_EQ(showing(d["tree"], "anniu2.png").size(), 2u) << "two stations open";
        // The blink marker is found whatever its visibility: the dump lists hidden nodes.
        std::vector<const json*> markers = showing(d["tree"], "gangling2.png");
        ASSERT_EQ(markers.size(), 1u);
        ((*markers[0])["visible"].get<bool>() ? seenShown : seenHidden) = true;
    }
    EXPECT_TRUE(seenShown && seenHidden) << "the marker blinks";
}

}  // namespace
