// One whole round of rope skipping, played by the real runner headless from a script
// (rope_round.script): the title, the map, the reminder, 30 seconds of play with 13
// jumps timed to the rope, the game-over panel, the result and the map again. The checks
// read the state dumps the script writes; its screenshots stay in FT_ROPE_RUN_DIR/shots
// for people to look at.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kJumps = 13;

std::string lastPart(const std::string& name) { return name.substr(name.rfind('/') + 1); }

void walk(const json& node, const std::function<void(const json&)>& f) {
    f(node);
    if (const auto c = node.find("children"); c != node.end()) {
        for (const json& child : *c) walk(child, f);
    }
}

/// Nodes of a dump's tree that show `image` (compared by its last path part).
std::vector<const json*> showing(const json& tree, const std::string& image) {
    std::vector<const json*> out;
    walk(tree, [&](const json& n) {
        if (n.contains("image") && lastPart(n["image"].get<std::string>()) == image) {
            out.push_back(&n);
        }
    });
    return out;
}

/// The first node of a class, depth first.
const json* firstOf(const json& tree, const std::string& cls) {
    const json* found = nullptr;
    walk(tree, [&](const json& n) {
        if (!found && n.value("class", "") == cls) found = &n;
    });
    return found;
}

/// Text of the digit labels below `node` whose glyphs are `prefix` + digit + ".png".
std::string digits(const json& node, const std::string& prefix) {
    std::string text;
    walk(node, [&](const json& n) {
        if (!n.contains("image")) return;
        const std::string name = lastPart(n["image"].get<std::string>());
        if (name.size() == prefix.size() + 5 && name.starts_with(prefix))
            text += name[prefix.size()];
    });
    return text;
}

class RopeRound : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = FT_ROPE_RUN_DIR;
        fs::remove_all(dir);
        fs::create_directories(dir / "shots");
        const std::string cmd =
            "cd '" + dir.string() +
            "' && '" FT_GAME_RUNNER "' --headless --mute --resources '" FT_RESOURCES_DIR
            "' --data-dir data --script '" FT_ROPE_SCRIPT "' >out.txt 2>err.txt";
        const int status = std::system(cmd.c_str());
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    static json dump(const std::string& name) {
        std::ifstream in(dir / name);
        const std::string text(std::istreambuf_iterator<char>(in), {});
        EXPECT_FALSE(text.empty()) << name << " was not written; see " << (dir / "err.txt");
        return text.empty() ? json::object() : json::parse(text);
    }
    static std::string topScene(const json& d) {
        return d["scenes"].empty() ? "" : d["scenes"].back().dump();
    }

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
        const json* barbell = nullptr;
        walk(d["tree"], [&](const json& n) {
            if (n.value("class", "") != "MenuItemImage") return;
            for (const json& c : n["children"]) {
                if (lastPart(c.value("image", "")) == "gangling1.png") barbell = &n;
            }
        });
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
