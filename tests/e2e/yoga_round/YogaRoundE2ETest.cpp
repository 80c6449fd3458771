// One whole round of yoga, played by the real runner headless from a script
// (yoga_round.script) with --seed 7, once on a 480x800 phone and once on a 768x1024
// tablet: the title, the map with station 6 just opened, the reminder, 945 frames of
// balancing steered only by held arrow keys, the fall, the game-over panel, the result and
// the map again. The checks read the state dumps the script writes; its screenshots stay
// in FT_ROUND_RUN_DIR/<size>/shots for people to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/ScriptedRound.hpp"

namespace fs = std::filesystem;
using namespace test::e2e;

namespace {

// Balancing frames until the fall, with seed 7's drifts and the script's keys.
constexpr int kTime = 945;
const char* const kSizes[] = {"480x800", "768x1024"};
// Five levels done (their calories), station 6 open and not yet visited.
const std::pair<const char*, int> kStoredProgress[] = {
    {"BLINKID", 5}, {"CURSTAGEID", 5},  {"PLAY_GAME_ID", 4},
    {"ISBLINK", 0}, {"GAMEPLAYED", 10}, {"GAME_CALORIE", 25 + 50 + 120 + 200 + 400},
};

/// Text of the first digit label below `tree` with a glyph `prefix` + "_" + digit: its
/// glyphs in order, "..._7.png" as '7', "...ian.png" as '.', "...S.png" as 's'.
std::string label(const json& tree, const std::string& prefix) {
    std::string text;
    bool done = false;
    walk(tree, [&](const json& n) {
        if (done || !n.contains("children")) return;
        bool ours = false;
        for (const json& glyph : n["children"]) {
            ours |= lastPart(glyph.value("image", "")).starts_with(prefix + "_");
        }
        if (!ours) return;
        done = true;
        for (const json& glyph : n["children"]) {
            const std::string name = lastPart(glyph.value("image", ""));
            if (name.size() > 6 && name[name.size() - 6] == '_') {
                text += name[name.size() - 5];
            } else if (name.ends_with("ian.png")) {
                text += '.';
            } else if (name.ends_with("S.png")) {
                text += 's';
            }
        }
    });
    return text;
}

class YogaRound : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        fs::remove_all(FT_ROUND_RUN_DIR);
        exitCodes =
            playAtSizes(FT_ROUND_RUN_DIR, kSizes,
                        {.script = FT_ROUND_SCRIPT, .progress = kStoredProgress, .seed = "7"});
    }

    static json dump(const char* size, const std::string& name) {
        return readDump(fs::path(FT_ROUND_RUN_DIR) / size, name);
    }
    static float manLean(const json& d) {
        const json* man = firstShowing(d["tree"], "ren1.png");
        return man ? (*man)["rotation"].get<float>() : -1000.0f;
    }

    static inline std::vector<int> exitCodes;
};

TEST_F(YogaRound, RunsToTheEndOfTheScriptAtBothSizes) {
    ASSERT_EQ(exitCodes.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(exitCodes[i], 0) << kSizes[i];
}

TEST_F(YogaRound, TheReminderOfStation6StartsTheYogaRoundWithThePhoneRocking) {
    for (const char* size : kSizes) {
        const json waiting = dump(size, "play_start.json");
        EXPECT_NE(topScene(waiting).find("FT_YogaScene"), std::string::npos) << size;
        ASSERT_NE(firstShowing(waiting["tree"], "iphone.png"), nullptr) << size;
        EXPECT_FALSE((*firstShowing(waiting["tree"], "duichengbiao1.png"))["visible"].get<bool>());
        EXPECT_EQ(manLean(waiting), 0.0f) << size;
        EXPECT_FALSE(waiting["store"].contains("GAME_YOGA_BESTSCORE"));

        // The first balancing frame: seed 7's first drift, 0.6 degrees.
        const json first = dump(size, "play_1.json");
        EXPECT_EQ(firstShowing(first["tree"], "iphone.png"), nullptr) << size;
        EXPECT_TRUE((*firstShowing(first["tree"], "duichengbiao1.png"))["visible"].get<bool>());
        EXPECT_NEAR(manLean(first), 0.6f, 1e-4f) << size;
        EXPECT_EQ(label(first["tree"], "timeNum"), "00.0s") << size;
    }
}

// The drifts alone would have him over within the first seconds; the keys keep him up
// until the player lets go, and then he falls to the side he leans to.
TEST_F(YogaRound, HeldArrowsKeepHimUpUntilTheyStopAndHeFallsOnFrame945) {
    for (const char* size : kSizes) {
        const json up = dump(size, "last_upright.json");
        EXPECT_LE(std::abs(manLean(up)), 42.0f) << size;
        EXPECT_LT(manLean(up), -30.0f) << size << ": over to the left by now";
        EXPECT_TRUE(effectFrames(up, "fall.mp3").empty()) << size;
        EXPECT_EQ(label(up["tree"], "timeNum"), "15.7s") << size;

        const json fallen = dump(size, "fallen.json");
        EXPECT_FALSE(effectFrames(fallen, "fall.mp3").empty()) << size;
        EXPECT_EQ(manLean(fallen), manLean(up)) << size << ": his last lean on the fall frame";

        const json before = dump(size, "before_over.json");
        EXPECT_FALSE(hasClass(before["tree"], "FT_GameOver")) << size;
        const json over = dump(size, "round_over.json");
        EXPECT_TRUE(hasClass(over["tree"], "FT_GameOver")) << size << ": 60 frames after";
        EXPECT_EQ(manLean(over), -90.0f) << size;
        EXPECT_FALSE(over["store"].contains("GAME_YOGA_BESTSCORE")) << "stored only after OK";
    }
}

// 15.7 s: two stars and 60 calories; the best is the time in frames.
TEST_F(YogaRound, TheResultShowsTheTimeAndStoresItAsTheBest) {
    for (const char* size : kSizes) {
        const json d = dump(size, "result.json");
        EXPECT_NE(topScene(d).find("FT_Result"), std::string::npos) << topScene(d);
        EXPECT_EQ(label(d["tree"], "ScoreNum"), "15.7s") << size;
        EXPECT_EQ(label(d["tree"], "bestScore"), "15.7s") << size;
        EXPECT_EQ(showing(d["tree"], "star1.png").size(), 2u) << size;
        EXPECT_EQ(showing(d["tree"], "star2.png").size(), 3u) << size;
        EXPECT_EQ(d["store"].value("GAME_YOGA_BESTSCORE", -1), kTime) << size;
        EXPECT_EQ(d["store"].value("GAME_CALORIE", -1), 795 + 60) << size;
        EXPECT_EQ(d["store"].value("ISBLINK", -1), 10) << size << ": the visit was recorded";

        const json map = dump(size, "map_after.json");
        EXPECT_NE(topScene(map).find("FT_MapScene"), std::string::npos) << topScene(map);
        EXPECT_EQ(map["scenes"].size(), 1u) << size;
    }
}

}  // namespace
