// One whole round on the trampoline, played by the real runner headless from a script
// (trampoline_round.script) on a 480x800 phone and a 768x1024 tablet screen: the title, the
// map with the first three stations done, the reminder, 20 seconds of play with perfect,
// weak and crashing jumps, the game-over panel, the result and the map again. The checks
// read the state dumps the script writes; its screenshots stay in each run's shots/ folder
// for people to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/ScriptedRound.hpp"

namespace fs = std::filesystem;
using namespace test::e2e;

namespace {

constexpr int kScore = 50;
const char* const kScreens[] = {"480x800", "768x1024"};

/// Nodes showing `image` that are drawn: they and all their parents are visible.
int drawn(const json& node, const std::string& image, bool parentsVisible = true) {
    const bool visible = parentsVisible && node.value("visible", true);
    int count =
        visible && node.contains("image") && lastPart(node["image"].get<std::string>()) == image;
    if (const auto c = node.find("children"); c != node.end()) {
        for (const json& child : *c) count += drawn(child, image, visible);
    }
    return count;
}

int countStartingWith(const json& tree, const std::string& prefix) {
    int count = 0;
    walk(tree, [&](const json& n) {
        if (n.contains("image") && lastPart(n["image"].get<std::string>()).starts_with(prefix)) {
            ++count;
        }
    });
    return count;
}

/// The store of a player who has finished the first three stations and not yet visited the
/// fourth: level index 3, its station blinking, 195 calories (the first three targets).
const std::pair<const char*, int> kStoredProgress[] = {
    {"BLINKID", 3},     {"ISBLINK", 0},        {"CURSTAGEID", 2},
    {"GAMEPLAYED", 10}, {"GAME_CALORIE", 195}, {"PLAY_GAME_ID", 2},
};

class TrampolineRound : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() {
        exitCodes() =
            playAtSizes(FT_ROUND_RUN_DIR, kScreens,
                        {.script = FT_ROUND_SCRIPT, .progress = kStoredProgress, .seed = "7"});
    }
    static std::vector<int>& exitCodes() {
        static std::vector<int> codes;
        return codes;
    }

    fs::path dir() const { return fs::path(FT_ROUND_RUN_DIR) / GetParam(); }
    json dump(const std::string& name) const { return readDump(dir(), name); }
};

TEST_P(TrampolineRound, RunsToTheEndOfTheScript) {
    const std::size_t i = std::string(GetParam()) == kScreens[0] ? 0 : 1;
    ASSERT_GT(exitCodes().size(), i);
    EXPECT_EQ(exitCodes()[i], 0) << (dir() / "err.txt");
}

TEST_P(TrampolineRound, TheRoundStartsFromTheReminderOfTheBlinkingFourthStation) {
    const json d = dump("play_start.json");
    EXPECT_NE(topScene(d).find("FT_TrampolineScene"), std::string::npos) << topScene(d);
    EXPECT_TRUE(showing(d["tree"], "ready.png").empty() && showing(d["tree"], "go.png").empty());
    EXPECT_FALSE(d["store"].contains("GAME_TRAMPOLINE_BESTSCORE"));
    EXPECT_EQ(d["store"].value("CURSTAGEID", -1), 3) << "the visit is recorded";
}

TEST_P(TrampolineRound, APerfectJumpBouncesAndIsRatedPerfect) {
    const json air = dump("jump_air.json");
    EXPECT_EQ(showing(air["tree"], "ren2.png").size(), 1u) << "in the air";
    EXPECT_EQ(digits(air["tree"], "score_"), "10") << "the popup";
    EXPECT_EQ(drawn(air["tree"], "jump1.png"), 0) << "the button is away";

    const json rated = dump("jump_rated.json");
    EXPECT_EQ(showing(rated["tree"], "ren1.png").size(), 1u) << "landed";
    EXPECT_EQ(showing(rated["tree"], "perfect.png").size(), 1u);
    EXPECT_EQ(digits(rated["tree"], "scoreNum_"), "10");
}

TEST_P(TrampolineRound, ACrashThrowsTheManIntoTheRoofRocksFallAndANewManStands) {
    const json crash = dump("crash.json");
    EXPECT_EQ(showing(crash["tree"], "ren3.png").size(), 1u);
    EXPECT_EQ(countStartingWith(crash["tree"], "rock"), 10);
    EXPECT_EQ(showing(crash["tree"], "bad.png").size(), 1u);
    EXPECT_EQ(digits(crash["tree"], "score_"), "0") << "a crash shows +0";

    const json after = dump("new_man.json");
    EXPECT_EQ(showing(after["tree"], "ren3.png").size(), 0u);
    EXPECT_EQ(showing(after["tree"], "ren1.png").size(), 1u);
    EXPECT_EQ(countStartingWith(after["tree"], "rock"), 10) << "the faded rocks stay";
    walk(after["tree"], [](const json& n) {
        if (n.contains("image") && lastPart(n["image"].get<std::string>()).starts_with("rock")) {
            EXPECT_EQ(n["opacity"].get<int>(), 0);
        }
    });
    EXPECT_EQ(drawn(after["tree"], "jump1.png"), 1) << "the button is back";
    EXPECT_EQ(digits(after["tree"], "scoreNum_"), "30");
}

TEST_P(TrampolineRound, TimeRunsOutDuringTheLastJumpWhichStillScores) {
    const json d = dump("round_over.json");
    EXPECT_NE(firstOf(d["tree"], "FT_GameOver"), nullptr);
    EXPECT_EQ(showing(d["tree"], "ren2.png").size(), 1u) << "still in the air";
    const json* bar = firstOf(d["tree"], "ProgressBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE((*bar)["visible"].get<bool>());
    EXPECT_EQ(digits(d["tree"], "scoreNum_"), std::to_string(kScore));
    EXPECT_FALSE(d["store"].contains("GAME_TRAMPOLINE_BESTSCORE")) << "stored only after OK";
}

// 50 points: one star of three (the station's thresholds are 60 and 70) and the 35
// calories the result scene's tables give for it, with the best stored.
TEST_P(TrampolineRound, TheResultShowsTheScoreAndStoresItAsTheBest) {
    const json pushed = dump("result_pushed.json");
    EXPECT_NE(topScene(pushed).find("FT_Result"), std::string::npos) << topScene(pushed);
    EXPECT_EQ(pushed["store"].value("GAME_TRAMPOLINE_BESTSCORE", -1), kScore);

    const json d = dump("result.json");
    EXPECT_EQ(digits(d["tree"], "ScoreNum_"), std::to_string(kScore));
    EXPECT_EQ(digits(d["tree"], "bestScore_"), std::to_string(kScore));
    EXPECT_EQ(showing(d["tree"], "star1.png").size(), 1u);
    EXPECT_EQ(d["store"].value("GAME_TRAMPOLINE_BESTSCORE", -1), kScore);
    EXPECT_EQ(d["store"].value("GAME_CALORIE", -1), 195 + 35);
}

TEST_P(TrampolineRound, BackOnTheMapTheFinishedRoundIsDropped) {
    const json d = dump("map_after.json");
    EXPECT_NE(topScene(d).find("FT_MapScene"), std::string::npos) << topScene(d);
    EXPECT_EQ(d["scenes"].size(), 1u);
    EXPECT_EQ(d["store"].value("GAME_TRAMPOLINE_BESTSCORE", -1), kScore);
}

INSTANTIATE_TEST_SUITE_P(Screens, TrampolineRound, ::testing::ValuesIn(kScreens),
                         [](const auto& param) {
                             return std::string(param.param) == kScreens[0] ? "Phone" : "Tablet";
                         });

}  // namespace
