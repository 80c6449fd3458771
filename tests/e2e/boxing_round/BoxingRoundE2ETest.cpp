// One whole round of boxing, played by the real runner headless with a bot on the other
// end of its script: the title, the map with the boxing station open, the reminder, 20
// seconds of punches, the game-over panel, the result and the map again. Before every
// punch the bot reads a state dump to see which sandbag is out and presses the button under
// it (every seventh punch it aims beside it, for a miss); a second dump on the frame of the
// punch tells it whether the sandbag was still there, so it knows the score to expect. The
// screenshots stay in FT_ROUND_RUN_DIR/shots for people to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/PipedRunner.hpp"
#include "tests/e2e/ScriptedRound.hpp"

namespace fs = std::filesystem;
using namespace test::e2e;

namespace {

// Progress as the previous seven stations left it: level index 7 (boxing open and not yet
// visited) with the calories of the levels below it, and a small earlier best.
const std::pair<const char*, int> kStoredProgress[] = {
    {"BLINKID", 7},    {"ISBLINK", 0},         {"GAMEPLAYED", 10},
    {"CURSTAGEID", 6}, {"GAME_CALORIE", 2445}, {"GAME_BOXING_BESTSCORE", 5},
};
constexpr int kPreviousBest = 5;
// The bot's pace: frames from one punch to the next dump, in turn (a child's three to
// four punches a second, a little uneven).
constexpr int kGaps[] = {6, 8, 10, 7, 9};
constexpr int kMissEvery = 7;

/// The place (1..3) of the sandbag that is out, from the sandbags' pictures "sdN_1.png"
/// and visibility; 0 when none or more than one is out.
int sandbagOut(const json& tree) {
    int place = 0;
    int shown = 0;
    walk(tree, [&](const json& n) {
        if (n.value("class", "") != "SandbagSprite" || !n.value("visible", false)) return;
        const std::string image = lastPart(n.value("image", ""));
        if (image.size() == 9 && image.starts_with("sd") && image.ends_with("_1.png")) {
            place = image[2] - '0';
            ++shown;
        }
    });
    return shown == 1 ? place : 0;
}

/// The punch buttons, by tag 6000 + place - 1.
std::vector<const json*> buttons(const json& tree) {
    std::vector<const json*> out(3, nullptr);
    walk(tree, [&](const json& n) {
        const int tag = n.value("tag", -1);
        if (n.value("class", "") == "SHMenuLockItemImage" && tag >= 6000 && tag <= 6002) {
            out[static_cast<std::size_t>(tag - 6000)] = &n;
        }
    });
    return out;
}

/// How often `file` was played from `fromFrame` on.
int effects(const json& dump, const std::string& file, std::uint64_t fromFrame) {
    const auto frames = effectFrames(dump, file);
    return static_cast<int>(std::ranges::count_if(frames, [&](int frame) {
        return frame >= 0 && static_cast<std::uint64_t>(frame) >= fromFrame;
    }));
}

/// What the bot saw and did in its one round.
struct Round {
    int exitCode = -1;
    std::string failure;  // why the bot gave up, if it did
    json playStart;
    json midRound;
    int hitsAtMid = 0;
    json over;
    std::vector<int> placesUnderOverlay;
    json result;
    json mapAfter;
    std::uint64_t playStartFrame = 0;
    int punches = 0;
    int hits = 0;
    int misses = 0;
    std::set<int> placesPunched;
};

Round play(const fs::path& dir) {
    Round r;
    test::PipedRunner runner;
    if (!runner.start(FT_GAME_RUNNER,
                      {"--headless", "--mute", "--seed", "8", "--resources", FT_RESOURCES_DIR,
                       "--data-dir", "data"},
                      dir, dir / "err.txt")) {
        r.failure = "the runner did not start";
        return r;
    }
    auto fail = [&](const std::string& why) {
        r.failure = why;
        r.exitCode = runner.finish();
        return r;
    };
    for (const char* line : {"30 tap-image start1.png", "80 screenshot shots/01_map.png",
                             "90 tap-image quanji1.png", "140 screenshot shots/02_reminder.png",
                             "150 tap-image next1.png", "200 screenshot shots/03_countdown.png"}) {
        runner.send(line);
    }

    std::uint64_t f = 250;
    std::optional<json> d;
    for (;; f += 5) {
        d = runner.dumpAt(f);
        if (!d) return fail("no dump at frame " + std::to_string(f));
        if (topScene(*d).find("FT_BoxingScene") != std::string::npos && sandbagOut((*d)["tree"]))
            break;
        if (f > 600) return fail("play did not start");
    }
    r.playStart = *d;
    r.playStartFrame = f;
    runner.send(std::to_string(f) + " screenshot shots/04_play_start.png");

    bool shotHit = false;
    bool shotMiss = false;
    for (int k = 0;; ++k) {
        if (hasClass((*d)["tree"], "FT_GameOver")) break;
        const int place = sandbagOut((*d)["tree"]);
        if (!place) return fail("no single sandbag out at frame " + std::to_string(f));
        const bool aimBeside = k % kMissEvery == kMissEvery - 1;
        const int aim = aimBeside ? place % 3 + 1 : place;
        const json* button = buttons((*d)["tree"])[static_cast<std::size_t>(aim - 1)];
        if (!button) return fail("no button for place " + std::to_string(aim));
        const json& box = (*button)["box"];
        runner.send(std::to_string(f + 1) + " tap " +
                    std::to_string(box["x"].get<double>() + 0.5 * box["width"].get<double>()) +
                    " " +
                    std::to_string(box["y"].get<double>() + 0.5 * box["height"].get<double>()));
        // The state on the frame of the punch, before it lands.
        const auto atPunch = runner.dumpAt(f + 2);
        if (!atPunch) return fail("no dump at the punch");
        f += 2;
        if (hasClass((*atPunch)["tree"], "FT_GameOver")) {
            d = atPunch;
            break;
        }
        ++r.punches;
        r.placesPunched.insert(aim);
        if (aim == sandbagOut((*atPunch)["tree"])) {
            ++r.hits;
        } else {
            ++r.misses;
        }
        if (!shotHit && r.hits == 3) {
            runner.send(std::to_string(f + 2) + " screenshot shots/05_hit.png");
            shotHit = true;
        }
        if (!shotMiss && aimBeside) {
            runner.send(std::to_string(f + 2) + " screenshot shots/06_miss.png");
            shotMiss = true;
        }
        f += static_cast<std::uint64_t>(kGaps[k % std::size(kGaps)]);
        d = runner.dumpAt(f);
        if (!d) return fail("no dump at frame " + std::to_string(f));
        if (k == 40) {
            r.midRound = *d;
            r.hitsAtMid = r.hits;
        }
    }
    r.over = *d;
    const std::uint64_t over = f;
    for (int i = 1; i <= 10; ++i) {
        const auto later = runner.dumpAt(over + 15 * static_cast<std::uint64_t>(i));
        if (!later) return fail("no dump under the overlay");
        r.placesUnderOverlay.push_back(sandbagOut((*later)["tree"]));
    }
    const auto at = [&](std::uint64_t after, const std::string& what) {
        runner.send(std::to_string(over + after) + " " + what);
    };
    at(160, "screenshot shots/07_game_over.png");
    at(165, "tap-image ok1.png");
    at(220, "screenshot shots/08_result_filling.png");
    at(470, "screenshot shots/09_result.png");
    const auto result = runner.dumpAt(over + 470);
    if (!result) return fail("no dump of the result");
    r.result = *result;
    at(480, "tap-image done1.png");
    at(510, "screenshot shots/10_map_after.png");
    const auto map = runner.dumpAt(over + 510);
    if (!map) return fail("no dump of the map");
    r.mapAfter = *map;
    r.exitCode = runner.finish();
    return r;
}

class BoxingRound : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const fs::path dir = FT_ROUND_RUN_DIR;
        fs::remove_all(dir);
        fs::create_directories(dir / "shots");
        ASSERT_TRUE(writeStore(dir / "data" / "store.sqlite", kStoredProgress));
        round = play(dir);
    }
    static inline Round round;
};

TEST_F(BoxingRound, RunsToTheEndOfTheScript) {
    std::printf("%d punches: %d hits, %d misses\n", round.punches, round.hits, round.misses);
    EXPECT_EQ(round.failure, "");
    EXPECT_EQ(round.exitCode, 0) << "see " << FT_ROUND_RUN_DIR << "/err.txt";
}

TEST_F(BoxingRound, TheRoundStartsFromTheMapsBoxingStationWithTheFirstSandbagOut) {
    const json& d = round.playStart;
    ASSERT_FALSE(d.is_null());
    EXPECT_NE(topScene(d).find("FT_BoxingScene"), std::string::npos) << topScene(d);
    EXPECT_NE(d["scenes"][0].dump().find("FT_MapScene"), std::string::npos);
    EXPECT_EQ(sandbagOut(d["tree"]), 1);
    bool hand = false;
    walk(d["tree"], [&](const json& n) {
        const std::string image = lastPart(n.value("image", ""));
        hand |= image == "shou1.png" || image == "shou2.png";
    });
    EXPECT_TRUE(hand) << "the tapping hand shows the first button";
}

TEST_F(BoxingRound, PunchesUnderTheSandbagScoreAndPunchesBesideItMiss) {
    ASSERT_FALSE(round.over.is_null());
    EXPECT_GT(round.punches, 80) << "a punch about every ten frames for 20 seconds";
    EXPECT_GE(round.misses, round.punches / kMissEvery);
    EXPECT_GE(round.hits, round.punches * 3 / 4);
    EXPECT_EQ(round.placesPunched.size(), 3u) << "the sandbag was out at every place";
    EXPECT_EQ(round.hits + round.misses, round.punches);
    // Every hit and miss was heard: the punch sound for each hit, one of the three miss
    // sounds for each miss.
    const json& d = round.result;
    const std::uint64_t from = round.playStartFrame;
    EXPECT_EQ(effects(d, "shadai.mp3", from), round.hits);
    EXPECT_EQ(effects(d, "danche1.mp3", from) + effects(d, "danche2.mp3", from) +
                  effects(d, "danche3.mp3", from),
              round.misses);
    ASSERT_FALSE(round.midRound.is_null());
    EXPECT_EQ(digits(round.midRound["tree"], "scoreNum_"), std::to_string(round.hitsAtMid))
        << "the HUD counts the hits";
}

TEST_F(BoxingRound, AtTheEndTheButtonsAreOffAndTheSandbagGoesOnMovingUnderThePanel) {
    const json& d = round.over;
    ASSERT_FALSE(d.is_null());
    const auto items = buttons(d["tree"]);
    for (const json* b : items) {
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE((*b)["enabled"].get<bool>());
    }
    EXPECT_FALSE(d["store"].value("GAME_BOXING_BESTSCORE", -1) != kPreviousBest)
        << "the best is stored only after OK";
    const std::set<int> places(round.placesUnderOverlay.begin(), round.placesUnderOverlay.end());
    EXPECT_FALSE(places.count(0)) << "always one sandbag out";
    EXPECT_GE(places.size(), 2u) << "it keeps moving";
}

TEST_F(BoxingRound, TheResultShowsTheScoreAndTheStoredBestIsTheNewScore) {
    const json& d = round.result;
    ASSERT_FALSE(d.is_null());
    EXPECT_NE(topScene(d).find("FT_Result"), std::string::npos) << topScene(d);
    EXPECT_EQ(digits(d["tree"], "ScoreNum_"), std::to_string(round.hits));
    EXPECT_EQ(digits(d["tree"], "bestScore_"), std::to_string(round.hits));
    EXPECT_EQ(d["store"].value("GAME_BOXING_BESTSCORE", -1), round.hits);
    EXPECT_GT(d["store"].value("GAME_CALORIE", -1), 2445) << "the round burnt calories";
}

TEST_F(BoxingRound, DoneLeadsBackToTheMap) {
    const json& d = round.mapAfter;
    ASSERT_FALSE(d.is_null());
    EXPECT_NE(topScene(d).find("FT_MapScene"), std::string::npos) << topScene(d);
    EXPECT_EQ(d["scenes"].size(), 1u) << "the finished round is dropped below the new map";
}

}  // namespace
