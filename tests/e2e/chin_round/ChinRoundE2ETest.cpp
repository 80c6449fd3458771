// One whole round of chin-ups, played by the real runner headless from a script
// (chin_round.script) with drags: the title, the map of a player who has just opened
// station 7, its reminder, 20 seconds of pulling the handle up and letting it down, the
// game-over panel, the result and the map again. The same script runs on a 480x800 phone
// and on a 768x1024 tablet-sized screen. The checks read the state dumps the script writes;
// its screenshots stay in FT_CHIN_RUN_DIR/<screen>/shots for people to look at.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/storage/KeyValueStore.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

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

const char* const kScreens[] = {"480x800", "768x1024"};

std::string lastPart(const std::string& name) { return name.substr(name.rfind('/') + 1); }

void walk(const json& node, const std::function<void(const json&)>& f) {
    f(node);
    if (const auto c = node.find("children"); c != node.end()) {
        for (const json& child : *c) walk(child, f);
    }
}

/// Nodes of a dump's tree that show `image` (compared by its last path part), hidden or not.
std::vector<const json*> showing(const json& tree, const std::string& image) {
    std::vector<const json*> out;
    walk(tree, [&](const json& n) {
        if (n.contains("image") && lastPart(n["image"].get<std::string>()) == image) {
            out.push_back(&n);
        }
    });
    return out;
}

const json& only(const json& tree, const std::string& image) {
    static const json none = json::object();
    const auto found = showing(tree, image);
    EXPECT_EQ(found.size(), 1u) << image;
    return found.empty() ? none : *found[0];
}

bool hasClass(const json& tree, const std::string& cls) {
    bool found = false;
    walk(tree, [&](const json& n) { found = found || n.value("class", "") == cls; });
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

double handleY(const json& tree) { return only(tree, "anniu.png")["position"].value("y", -1.0); }

class ChinRound : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() {
        fs::remove_all(FT_CHIN_RUN_DIR);
        for (const char* screen : kScreens) {
            const fs::path dir = fs::path(FT_CHIN_RUN_DIR) / screen;
            fs::create_directories(dir / "shots");
            seedStore(dir / "data");
            const std::string cmd = "cd '" + dir.string() +
                                    "' && '" FT_GAME_RUNNER "' --headless --mute --size " + screen +
                                    " --resources '" FT_RESOURCES_DIR
                                    "' --data-dir data --script '" FT_CHIN_SCRIPT
                                    "' >out.txt 2>err.txt";
            const int status = std::system(cmd.c_str());
            exitCodes()[screen] = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
    }

    /// Levels 1 to 6 done, station 7 open and not visited yet, a best of 4 chin-ups.
    static void seedStore(const fs::path& data) {
        fs::create_directories(data);
        engine::KeyValueStore::setSharedDirectory(data);
        auto& store = engine::KeyValueStore::shared();
        store.setIntegerForKey("BLINKID", 6);
        store.setIntegerForKey("ISBLINK", 0);
        store.setIntegerForKey("CURSTAGEID", 5);
        store.setIntegerForKey("PLAY_GAME_ID", 5);
        store.setIntegerForKey("GAMEPLAYED", 10);
        store.setIntegerForKey("GAME_CALORIE", kCaloriesBefore);
        store.setIntegerForKey("GAME_CHINNING_BESTSCORE", kStoredBest);
        ASSERT_TRUE(store.flush());
        // Let go of the file before the runner opens it.
        engine::KeyValueStore::setSharedDirectory(data.parent_path() / "seeded");
    }

    static std::map<std::string, int>& exitCodes() {
        static std::map<std::string, int> codes;
        return codes;
    }
    static fs::path dir() { return fs::path(FT_CHIN_RUN_DIR) / GetParam(); }
    static json dump(const std::string& name) {
        std::ifstream in(dir() / name);
        const std::string text(std::istreambuf_iterator<char>(in), {});
        EXPECT_FALSE(text.empty()) << name << " was not written; see " << (dir() / "err.txt");
        return text.empty() ? json::object() : json::parse(text);
    }
    static std::string topScene(const json& d) {
        return d["scenes"].empty() ? "" : d["scenes"].back().dump();
    }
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
    const json* frame = nullptr;
    walk(d["tree"], [&](const json& n) {
        if (n.value("class", "") != "MenuItemImage") return;
        for (const json& c : n["children"]) {
            if (lastPart(c.value("image", "")) == "dangang1.png") frame = &n;
        }
    });
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(only(d["tree"], "xman.png")["position"], (*frame)["position"]);
    EXPECT_TRUE(showing(d["tree"], "dangang2.png").empty()) << "visited: it blinks no more";
}

std::string screenName(const ::testing::TestParamInfo<const char*>& screen) {
    std::string name = screen.param;
    for (char& c : name) {
        if (c == 'x') c = '_';
    }
    return "Screen" + name;
}

INSTANTIATE_TEST_SUITE_P(Screens, ChinRound, ::testing::ValuesIn(kScreens), screenName);

}  // namespace
