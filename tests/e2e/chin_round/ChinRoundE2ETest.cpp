// One whole round of chin-ups, played by the real runner headless from a script
// (chin_round.script) with drags: the title, the map of a player who has just opened
// station 7, its reminder, 20 seconds of pulling the handle up and letting it down, the
// game-over panel, the result and the map again. The same script runs on a 480x800 phone
// and on a 768x1024 tablet-sized screen. The checks read the state dumps the script writes;
// its screenshots stay in FT_ROUND_RUN_DIR/<screen>/shots for people to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "tests/e2e/ScriptedRound.hpp"

namespace fs = std::filesystem;
using namespace test::e2e;

namespace {

// Six whole pulls; the seventh is cut short by the end of the round.
constexpr int kChinUps = 6;
constexpr int kStoredBest = 4;
// The calories of levels 1 to 6, so the player stands at the start of level 7.
constexpr int kCaloriesBefore = 25 + 50 + 120 + 200 + 400 + 650;
// The handle's y on its track: at the bottom, at the top, and where the seventh pull froze.
constexpr double kBottom = 7.2;
constexpr double kTop = 196.8;
constexpr double kFrozen = kBottom + 47.0;
// Levels 1 to 6 done, station 7 open and not visited yet, a best of 4 chin-ups.
const std::pair<const char*, int> kStoredProgress[] = {
    {"BLINKID", 6},
    {"ISBLINK", 0},
    {"CURSTAGEID", 5},
    {"PLAY_GAME_ID", 5},
    {"GAMEPLAYED", 10},
    {"GAME_CALORIE", kCaloriesBefore},
    {"GAME_CHINNING_BESTSCORE", kStoredBest},
};

const char* const kScreens[] = {"480x800", "768x1024"};

double handleY(const json& tree) { return only(tree, "anniu.png")["position"].value("y", -1.0); }

class ChinRound : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() {
        fs::remove_all(FT_ROUND_RUN_DIR);
        for (const char* screen : kScreens) {
            exitCodes()[screen] = playScript(
                fs::path(FT_ROUND_RUN_DIR) / screen,
                {.script = FT_ROUND_SCRIPT, .size = screen, .progress = kStoredProgress});
        }
    }

    static std::map<std::string, int>& exitCodes() {
        static std::map<std::string, int> codes;
        return codes;
    }
    static fs::path dir() { return fs::path(FT_ROUND_RUN_DIR) / GetParam(); }
    static json dump(const std::string& name) { return readDump(dir(), name); }
};

TEST_P(ChinRound, RunsToTheEndOfTheScript) {
    EXPECT_EQ(exitCodes()[GetParam()], 0) << (dir() / "err.txt");
}

TEST_P(ChinRound, TheRoundStartsFromTheReminderOfStationSevenWithTheHandleUntouched) {
    const json d = dump("play_start.json");
    EXPECT_NE(topScene(d).find("FT_ChinningScene"), std::string::npos) << topScene(d);
    EXPECT_TRUE(showing(d["tree"], "ready.png").empty() && showing(d["tree"], "go.png").empty())
        << "the countdown is over";
    EXPECT_EQ(d["store"].value("PLAY_GAME_ID", -1), 6) << "the visit is recorded";
    EXPECT_DOUBLE_EQ(handleY(d["tree"]), kBottom) << "the drag in the countdown moved nothing";
    EXPECT_TRUE(only(d["tree"], "zhizhen.png")["visible"].get<bool>()) << "the pointer still shows";
    EXPECT_TRUE(only(d["tree"], "up.png")["visible"].get<bool>());
    EXPECT_EQ(only(d["tree"], "ren1.png")["visible"], true);
}

TEST_P(ChinRound, EachPullToTheTopScoresOnceAndAWrongWayDragWaits) {
    // The second pull went down on its way up; it still ended at the top.
    const json wrong = dump("wrong_way.json");
    EXPECT_EQ(digits(wrong["tree"], "scoreNum_"), "2");
    EXPECT_DOUBLE_EQ(handleY(wrong["tree"]), kTop);
    EXPECT_EQ(showing(wrong["tree"], "ren2.png").size(), 1u) << "his chin over the bar";
    EXPECT_TRUE(only(wrong["tree"], "down.png")["visible"].get<bool>());
    EXPECT_FALSE(only(wrong["tree"], "zhizhen.png")["visible"].get<bool>());

    const json six = dump("six.json");
    EXPECT_EQ(digits(six["tree"], "scoreNum_"), std::to_string(kChinUps))
        << "nothing for the sideways drag on the bottom";
}

TEST_P(ChinRound, TheEndOfTheTimeFreezesTheHandleHalfWayUp) {
    const json before = dump("before_the_end.json");
    EXPECT_FALSE(hasClass(before["tree"], "FT_GameOver"));
    EXPECT_DOUBLE_EQ(handleY(before["tree"]), kFrozen);

    const json after = dump("after_the_end.json");
    EXPECT_TRUE(hasClass(after["tree"], "FT_GameOver"));
    EXPECT_DOUBLE_EQ(handleY(after["tree"]), kFrozen) << "the finger went on to the top";
    EXPECT_EQ(digits(after["tree"], "scoreNum_"), std::to_string(kChinUps));
    EXPECT_EQ(showing(after["tree"], "ren1.png").size(), 1u);
    EXPECT_EQ(after["store"].value("GAME_CHINNING_BESTSCORE", -1), kStoredBest)
        << "stored only after OK";
}

// 6 chin-ups: one star (two take 80) and 6 calories (one per chin-up up to 100).
TEST_P(ChinRound, TheResultShowsTheScoreAndStoresTheNewBestAndTheCalories) {
    const json d = dump("result.json");
    EXPECT_NE(topScene(d).find("FT_Result"), std::string::npos) << topScene(d);
    EXPECT_EQ(showing(d["tree"], "star1.png").size(), 1u);
    EXPECT_EQ(showing(d["tree"], "star2.png").size(), 3u) << "the three places";
    EXPECT_EQ(digits(d["tree"], "ScoreNum_"), std::to_string(kChinUps));
    EXPECT_EQ(digits(d["tree"], "bestScore_"), std::to_string(kChinUps));
    EXPECT_EQ(digits(d["tree"], "LvNum_"), "7");
    EXPECT_EQ(d["store"].value("GAME_CHINNING_BESTSCORE", -1), kChinUps);
    EXPECT_EQ(d["store"].value("GAME_CALORIE", -1), kCaloriesBefore + kChinUps);
    EXPECT_EQ(d["store"].value("BLINKID", -1), 6) << "no level-up";
}

TEST_P(ChinRound, BackOnTheMapTheManStandsAtTheChinUpFrame) {
    const json d = dump("map_after.json");
    ASSERT_NE(topScene(d).find("FT_MapScene"), std::string::npos) << topScene(d);
    EXPECT_EQ(d["scenes"].size(), 1u) << "the finished round is dropped below the new map";
    const json* frame = stationShowing(d["tree"], "dangang1.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(only(d["tree"], "xman.png")["position"], (*frame)["position"]);
    EXPECT_TRUE(showing(d["tree"], "dangang2.png").empty()) << "visited: it blinks no more";
}

std::string screenName(const ::testing::TestParamInfo<const char*>& screen) {
    return "Screen" + sizeName(screen);
}

INSTANTIATE_TEST_SUITE_P(Screens, ChinRound, ::testing::ValuesIn(kScreens), screenName);

}  // namespace
