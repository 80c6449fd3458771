// The dumbbell station, played by the real runner headless from a script
// (dumbbell_round.script) on progress where it has just opened: the title, the map, the
// reminder, a round failed by a 44th lift, the failed scene and its replay, a round of
// exactly 43 lifts confirmed with done, the game-over panel, the result and the map again.
// The same script runs on a phone and on a tablet screen; the checks read the state dumps
// it writes, and its screenshots stay in FT_ROUND_RUN_DIR/<size>/shots.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/ScriptedRound.hpp"

namespace fs = std::filesystem;
using namespace test::e2e;

namespace {

// Progress as the first four stations left it: level index 4, the dumbbells open and not
// yet visited, with exactly the calories of the four levels below.
const std::pair<const char*, int> kStoredProgress[] = {
    {"BLINKID", 4}, {"ISBLINK", 0}, {"GAMEPLAYED", 10}, {"CURSTAGEID", 3}, {"GAME_CALORIE", 395},
};
// The finished round: 442 frames on the clock at done (7.3 s): two stars and
// 60 - 3 x (7 - 5) = 54 calories.
constexpr int kTime = 442;
constexpr int kGain = 54;
const char* const kSizes[] = {"480x800", "768x1024", "1920x1080"};

/// The lift buttons: 6000 left, 6001 right.
std::vector<ButtonView> lifts(const json& tree) { return buttonsByTag(tree, 6000, 2); }

std::vector<std::string> sceneClasses(const json& d) {
    std::vector<std::string> out;
    for (const json& scene : d["scenes"]) {
        std::string classes;
        for (const json& c : scene) classes += c.get<std::string>() + " ";
        out.push_back(classes);
    }
    return out;
}

class DumbbellRound : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() {
        exitCodes() = playAtSizes(FT_ROUND_RUN_DIR, kSizes,
                                  {.script = FT_ROUND_SCRIPT, .progress = kStoredProgress});
    }
    static std::vector<int>& exitCodes() {
        static std::vector<int> codes;
        return codes;
    }

    fs::path dir() const { return fs::path(FT_ROUND_RUN_DIR) / GetParam(); }
    json dump(const std::string& name) const { return readDump(dir(), name); }
};

TEST_P(DumbbellRound, RunsToTheEndOfTheScript) {
    ASSERT_EQ(exitCodes().size(), std::size(kSizes));
    for (int code : exitCodes()) EXPECT_EQ(code, 0) << (dir() / "err.txt");
}

TEST_P(DumbbellRound, TheReminderOfTheStationStartsARoundWithTheHintOnTheLeftButton) {
    const json d = dump("play_start.json");
    EXPECT_NE(topScene(d).find("FT_DumbbellScene"), std::string::npos) << topScene(d);
    EXPECT_EQ(d["store"].value("ISBLINK", -1), 10) << "the visit is recorded";
    EXPECT_EQ(visibleShowing(d["tree"], "dongzuo1.png").size(), 1u);
    EXPECT_EQ(showing(d["tree"], "scoreNum_1.png").size(), 1u);
    EXPECT_TRUE(visibleShowing(d["tree"], "scoreNum_1.png").empty()) << "the counter is hidden";
    EXPECT_EQ(digits(d["tree"], "timeNum_"), "000");
}

TEST_P(DumbbellRound, LiftsAlternateAndTheCounterCountsThem) {
    const json first = dump("first_lift.json");
    EXPECT_EQ(visibleShowing(first["tree"], "dongzuo2.png").size(), 1u) << "right arm up";
    EXPECT_EQ(visibleShowing(first["tree"], "scoreNum_1.png").size(), 1u);
    auto b = lifts(first["tree"]);
    EXPECT_TRUE(b[0].enabled);
    EXPECT_FALSE(b[1].enabled);
    EXPECT_EQ(b[1].shown, "anniur2.png");

    const json second = dump("second_lift.json");
    EXPECT_EQ(visibleShowing(second["tree"], "dongzuo3.png").size(), 1u) << "left arm up";
    EXPECT_EQ(visibleShowing(second["tree"], "scoreNum_2.png").size(), 1u);
    b = lifts(second["tree"]);
    EXPECT_FALSE(b[0].enabled);
    EXPECT_TRUE(b[1].enabled);
    EXPECT_EQ(b[1].shown, "anniur1.png");
    EXPECT_TRUE(visibleShowing(second["tree"], "shou1.png").empty() &&
                visibleShowing(second["tree"], "shou2.png").empty())
        << "the hint left with the first lift";
}

TEST_P(DumbbellRound, TheFortyFourthLiftFailsTheRoundTooManyAtOnce) {
    EXPECT_FALSE(hasClass(dump("lift_43.json")["tree"], "FT_FailedScene"));
    const json d = dump("failed.json");
    ASSERT_NE(topScene(d).find("FT_FailedScene"), std::string::npos) << topScene(d);
    EXPECT_EQ(visibleShowing(d["tree"], "lose1.png").size(), 1u);
    EXPECT_TRUE(showing(d["tree"], "lose2.png").empty());
    EXPECT_EQ(d["scenes"].size(), 3u) << "map, the failed round, the failed scene";
    EXPECT_FALSE(d["store"].contains("GAME_DUMBBELL_BESTSCORE"));
    EXPECT_EQ(d["store"].value("GAME_CALORIE", -1), 395);
}

TEST_P(DumbbellRound, ReplayStartsAFreshRoundAndDropsTheFailedOne) {
    const json d = dump("replay.json");
    const auto scenes = sceneClasses(d);
    ASSERT_EQ(scenes.size(), 2u) << "the failed scene and the new round";
    EXPECT_NE(scenes[0].find("FT_FailedScene"), std::string::npos);
    EXPECT_NE(scenes[1].find("FT_DumbbellScene"), std::string::npos);
    EXPECT_TRUE(hasClass(d["tree"], "FT_CountDownLayer"));
    EXPECT_EQ(digits(d["tree"], "timeNum_"), "000");
    EXPECT_TRUE(visibleShowing(d["tree"], "scoreNum_1.png").empty()) << "the counter is hidden";
    EXPECT_FALSE(visibleShowing(d["tree"], "shou1.png").empty() &&
                 visibleShowing(d["tree"], "shou2.png").empty())
        << "the hint is back";
    EXPECT_EQ(visibleShowing(d["tree"], "dongzuo1.png").size(), 1u);
}

TEST_P(DumbbellRound, FortyThreeLiftsAndDoneStopTheClockUnderTheGameOverPanel) {
    const json d = dump("finished.json");
    EXPECT_TRUE(hasClass(d["tree"], "FT_GameOver"));
    EXPECT_NE(topScene(d).find("FT_DumbbellScene"), std::string::npos) << topScene(d);
    EXPECT_EQ(digits(d["tree"], "timeNum_"), "073");
    EXPECT_FALSE(d["store"].contains("GAME_DUMBBELL_BESTSCORE")) << "stored only after OK";
}

TEST_P(DumbbellRound, TheResultShowsTheTimeItsStarsAndStoresTheBestAndTheCalories) {
    const json d = dump("result.json");
    EXPECT_NE(topScene(d).find("FT_Result"), std::string::npos) << topScene(d);
    EXPECT_EQ(showing(d["tree"], "star1.png").size(), 2u);
    EXPECT_EQ(showing(d["tree"], "time.png").size(), 1u);
    EXPECT_EQ(showing(d["tree"], "shortesttime.png").size(), 1u);
    EXPECT_EQ(digits(d["tree"], "ScoreNum_"), "073");
    EXPECT_EQ(digits(d["tree"], "bestScore_"), "073");
    EXPECT_EQ(digits(d["tree"], "calorieNum_"), std::to_string(kGain) + "400");
    EXPECT_EQ(d["store"].value("GAME_DUMBBELL_BESTSCORE", -1), kTime);
    EXPECT_EQ(d["store"].value("GAME_CALORIE", -1), 395 + kGain);
    EXPECT_EQ(d["store"].value("BLINKID", -1), 4) << "no level-up";
}

TEST_P(DumbbellRound, BackOnTheMapAlone) {
    const json d = dump("map_after.json");
    ASSERT_NE(topScene(d).find("FT_MapScene"), std::string::npos) << topScene(d);
    EXPECT_EQ(d["scenes"].size(), 1u);
    EXPECT_EQ(d["store"].value("PLAY_GAME_ID", -1), 4);
}

INSTANTIATE_TEST_SUITE_P(Screens, DumbbellRound, ::testing::ValuesIn(kSizes), sizeName);

}  // namespace
