// One whole round of the bike, played by the real runner headless from a script
// (bike_round.script) on progress where the bike station has just opened: the title, the
// map, the reminder, 20 seconds of strokes on alternating pedals, the game-over panel, the
// result and the map again. The same script runs on a phone and on a tablet screen; the
// checks read the state dumps it writes, and its screenshots stay in
// FT_ROUND_RUN_DIR/<size>/shots for people to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/ScriptedRound.hpp"

namespace fs = std::filesystem;
using namespace test::e2e;

namespace {

// Progress as the first two stations left it: level index 2, the bike open and not yet
// visited, with exactly the calories of the two levels below it.
const std::pair<const char*, int> kStoredProgress[] = {
    {"BLINKID", 2}, {"ISBLINK", 0}, {"GAMEPLAYED", 10}, {"CURSTAGEID", 1}, {"GAME_CALORIE", 75},
};
constexpr int kStrokes = 161;  // the first on the left pedal scores nothing
constexpr int kScore = kStrokes - 1;
const char* const kSizes[] = {"480x800", "768x1024", "1920x1080"};

/// The pedals: 6000 left, 6001 right.
std::vector<ButtonView> pedals(const json& tree) { return buttonsByTag(tree, 6000, 2); }

class BikeRound : public ::testing::TestWithParam<const char*> {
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

TEST_P(BikeRound, RunsToTheEndOfTheScript) {
    ASSERT_EQ(exitCodes().size(), std::size(kSizes));
    for (int code : exitCodes()) EXPECT_EQ(code, 0) << (dir() / "err.txt");
}

TEST_P(BikeRound, TheReminderOfTheBikeStationStartsTheRound) {
    const json d = dump("play_start.json");
    EXPECT_NE(topScene(d).find("FT_RidingBikeScene"), std::string::npos) << topScene(d);
    EXPECT_TRUE(showing(d["tree"], "ready.png").empty() && showing(d["tree"], "go.png").empty())
        << "the countdown is over";
    EXPECT_EQ(d["store"].value("ISBLINK", -1), 10) << "the visit is recorded";
    EXPECT_FALSE(d["store"].contains("GAME_RIDEBIKE_BESTSCORE"));
    const auto p = pedals(d["tree"]);
    EXPECT_TRUE(p[0].enabled && p[1].enabled);
    EXPECT_EQ(p[0].shown, "anniur1.png");
    EXPECT_EQ(p[1].shown, "anjiul1.png");
}

TEST_P(BikeRound, StrokesAlternateAndTheSamePedalTwiceCountsOnce) {
    const json first = dump("first_stroke.json");
    EXPECT_EQ(digits(first["tree"], "scoreNum_"), "0") << "a first stroke on the left";
    EXPECT_EQ(showing(first["tree"], "dongzuo1.png").size(), 1u);
    auto p = pedals(first["tree"]);
    EXPECT_FALSE(p[0].enabled);
    EXPECT_EQ(p[0].shown, "anniur2.png") << "held down";
    EXPECT_TRUE(p[1].enabled);

    const json second = dump("second_stroke.json");
    EXPECT_EQ(showing(second["tree"], "dongzuo2.png").size(), 1u);
    EXPECT_EQ(showing(second["tree"], "score_plus.png").size(), 1u) << "the first point's +1";
    p = pedals(second["tree"]);
    EXPECT_TRUE(p[0].enabled);
    EXPECT_EQ(p[0].shown, "anniur1.png");
    EXPECT_EQ(p[1].shown, "anjiul2.png");

    // Nine strokes by then, the first without a point; the left pedal again changes nothing.
    EXPECT_EQ(digits(dump("before_repeat.json")["tree"], "scoreNum_"), "8");
    EXPECT_EQ(digits(dump("after_repeat.json")["tree"], "scoreNum_"), "8");
}

TEST_P(BikeRound, TheRoundEndsAfterItsTwentySecondsWithBothPedalsDisabled) {
    const json last = dump("last_play_frame.json");
    EXPECT_FALSE(hasClass(last["tree"], "FT_GameOver"));
    EXPECT_EQ(digits(last["tree"], "blackNum_"), "000") << "0.0 s, the last value 1 frame";
    auto p = pedals(last["tree"]);
    EXPECT_TRUE(p[0].enabled || p[1].enabled);

    const json over = dump("round_over.json");
    EXPECT_TRUE(hasClass(over["tree"], "FT_GameOver"));
    p = pedals(over["tree"]);
    EXPECT_FALSE(p[0].enabled || p[1].enabled);
    EXPECT_EQ(p[0].shown, "anniur2.png");
    EXPECT_EQ(p[1].shown, "anjiul2.png");
    EXPECT_EQ(digits(over["tree"], "scoreNum_"), std::to_string(kScore));
    EXPECT_FALSE(over["store"].contains("GAME_RIDEBIKE_BESTSCORE")) << "stored only after OK";
}

// 160 strokes: two stars (160 to 199) and 160 x 40 / 200 = 32 calories, into level 3.
TEST_P(BikeRound, TheResultShowsStarsAndCaloriesAndStoresTheBestAndTheTotal) {
    const json d = dump("result.json");
    EXPECT_NE(topScene(d).find("FT_Result"), std::string::npos) << topScene(d);
    EXPECT_EQ(showing(d["tree"], "star1.png").size(), 2u);
    EXPECT_EQ(showing(d["tree"], "bestscore.png").size(), 1u);
    EXPECT_EQ(digits(d["tree"], "ScoreNum_"), std::to_string(kScore));
    EXPECT_EQ(digits(d["tree"], "bestScore_"), std::to_string(kScore));
    EXPECT_EQ(digits(d["tree"], "LvNum_"), "3");
    EXPECT_EQ(digits(d["tree"], "calorieNum_"), "32120");
    EXPECT_EQ(d["store"].value("GAME_RIDEBIKE_BESTSCORE", -1), kScore);
    EXPECT_EQ(d["store"].value("GAME_CALORIE", -1), 75 + 32);
    EXPECT_EQ(d["store"].value("BLINKID", -1), 2) << "no level-up";
}

TEST_P(BikeRound, BackOnTheMapAloneWithTheFigureAtTheBike) {
    const json d = dump("map_after.json");
    ASSERT_NE(topScene(d).find("FT_MapScene"), std::string::npos) << topScene(d);
    EXPECT_EQ(d["scenes"].size(), 1u) << "the finished round is dropped below the new map";
    EXPECT_EQ(d["store"].value("PLAY_GAME_ID", -1), 2);
    EXPECT_EQ(d["store"].value("CURSTAGEID", -1), 2);
}

INSTANTIATE_TEST_SUITE_P(Screens, BikeRound, ::testing::ValuesIn(kSizes), sizeName);

}  // namespace
