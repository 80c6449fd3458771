// Seeded monkey runs of the whole game: from the title, random taps (mostly on the buttons
// shown), drags, keys, tilts, trips to the background and lost surfaces, across every
// scene, a bounded number of frames per seed. Each seed plays in a child process, so a crash
// or a sanitizer report is pinned to its seed; the progression rule and the never-go-down
// rule are checked as it plays. A failing seed is printed; replay it, or run longer, with
//   FT_MONKEY_SEEDS=17 (or 1-200) FT_MONKEY_FRAMES=20000 robustness_tests --gtest_filter=Monkey*

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "GameChild.hpp"
#include "Monkey.hpp"
#include "ProgressRule.hpp"
#include "engine/core/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/storage/KeyValueStore.hpp"
#include "flow/FT_StationRegistry.hpp"

namespace fs = std::filesystem;
using test::ProgressRule;

namespace {

constexpr int kDefaultFrames = 8000;
constexpr std::uint64_t kDefaultFirstSeed = 1;
constexpr std::uint64_t kDefaultSeeds = 8;
constexpr int kCheckEvery = 30;        // frames
constexpr std::size_t kMaxStack = 24;  // scenes kept below the running one
constexpr int kChildrenAtOnce = 4;

struct Screen {
    int width;
    int height;
};
constexpr Screen kScreens[] = {{480, 800}, {768, 1024}, {320, 480}, {1080, 1920}};

// Where the player stands when the seed starts: a fresh install (one seed in eight), one
// calorie short of the end of the course (every station open, and the first scoring round
// completes it), or the course completed.
ProgressRule::Values profileFor(std::uint64_t seed) {
    if (seed % 8 == 0) return {};
    if ((seed / 8 + seed) % 2 == 1) {
        return {{"BLINKID", 7},     {"ISBLINK", 10},        {"CURSTAGEID", 7},
                {"GAMEPLAYED", 10}, {"GAME_CALORIE", 4444}, {"PLAY_GAME_ID", 7}};
    }
    return {{"BLINKID", 8},     {"ISBLINK", 10},        {"CURSTAGEID", 7},
            {"GAMEPLAYED", 20}, {"GAME_CALORIE", 4445}, {"PLAY_GAME_ID", 3}};
}

std::uint64_t envNumber(const char* name, std::uint64_t fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtoull(v, nullptr, 10) : fallback;
}

// FT_MONKEY_SEEDS: "N" or "A-B".
std::vector<std::uint64_t> seeds() {
    std::vector<std::uint64_t> out;
    const char* v = std::getenv("FT_MONKEY_SEEDS");
    std::uint64_t first = kDefaultFirstSeed;
    std::uint64_t last = kDefaultFirstSeed + kDefaultSeeds - 1;
    if (v && *v) {
        char* end = nullptr;
        first = last = std::strtoull(v, &end, 10);
        if (end && *end == '-') last = std::strtoull(end + 1, nullptr, 10);
    }
    for (std::uint64_t s = first; s <= last; ++s) out.push_back(s);
    return out;
}

std::string snapshotFailure(const ProgressRule::Values& before, const ProgressRule::Values& now) {
    if (std::string why = ProgressRule::check(now); !why.empty()) return why;
    if (std::string why = ProgressRule::lost(before, now); !why.empty()) return why;
    if (engine::Director::getInstance()->getRunningScene() == nullptr) return "no running scene";
    if (engine::Director::getInstance()->sceneStack().size() > kMaxStack) {
        return "the scene stack holds " +
               std::to_string(engine::Director::getInstance()->sceneStack().size()) + " scenes";
    }
    return {};
}

// The child's whole life: returns its exit code, having written what it saw to `report`.
int playSeed(std::uint64_t seed, int frames, const fs::path& dir, const fs::path& report) {
    const Screen screen = kScreens[seed % std::size(kScreens)];
    const ProgressRule::Values profile = profileFor(seed);
    {
        engine::KeyValueStore seeded(dir / "store.sqlite");
        for (const auto& [k, v] : profile) seeded.setIntegerForKey(k, v);
        if (!seeded.flush()) return 3;
    }
    test::GameChild::startGame(screen.width, screen.height, dir.string(),
                               static_cast<std::uint32_t>(seed));
    // With only station 0 open, the monkey heads there.
    const int favourite = profile.empty() ? 0 : static_cast<int>(seed % 8);
    test::Monkey monkey(seed, favourite, screen.width, screen.height);
    ProgressRule::Values last = engine::KeyValueStore::shared().snapshot();
    int ran = 0;
    int sinceCheck = 0;
    while (ran < frames) {
        const int n = monkey.act();
        ran += n;
        sinceCheck += n;
        if (sinceCheck < kCheckEvery && ran < frames) continue;
        sinceCheck = 0;
        const ProgressRule::Values now = engine::KeyValueStore::shared().snapshot();
        if (std::string why = snapshotFailure(last, now); !why.empty()) {
            std::fprintf(stderr, "monkey seed %llu, frame %d: %s\nlast actions:\n%s",
                         static_cast<unsigned long long>(seed), ran, why.c_str(),
                         monkey.recentActions().c_str());
            return 1;
        }
        last = now;
    }
    std::ofstream out(report);
    out << ran << "\n";
    for (const auto& s : monkey.seen()) out << s << "\n";
    return out ? 0 : 4;
}

}  // namespace

TEST(Monkey, SeededRandomPlayKeepsTheGameAliveAndItsProgressSound) {
    const int frames = static_cast<int>(envNumber("FT_MONKEY_FRAMES", kDefaultFrames));
    const std::vector<std::uint64_t> all = seeds();
    const fs::path root = fs::temp_directory_path() / ("ft-monkey-" + std::to_string(::getpid()));
    fs::remove_all(root);

    std::set<std::string> seen;
    std::uint64_t totalFrames = 0;
    std::vector<std::uint64_t> failed;
    for (std::size_t at = 0; at < all.size(); at += kChildrenAtOnce) {
        std::vector<std::pair<std::uint64_t, test::GameChild>> running;
        for (std::size_t i = at; i < all.size() && i < at + kChildrenAtOnce; ++i) {
            const std::uint64_t seed = all[i];
            const fs::path dir = root / std::to_string(seed);
            fs::create_directories(dir);
            test::GameChild child;
            ASSERT_TRUE(child.start([&] { return playSeed(seed, frames, dir, dir / "seen"); }));
            running.emplace_back(seed, child);
        }
        for (auto& [seed, child] : running) {
            const std::string ended = child.wait();
            std::ifstream in(root / std::to_string(seed) / "seen");
            std::uint64_t ran = 0;
            if (ended.empty() && (in >> ran)) {
                totalFrames += ran;
                for (std::string line; std::getline(in >> std::ws, line);) seen.insert(line);
                continue;
            }
            failed.push_back(seed);
            ADD_FAILURE() << "monkey seed " << seed << " failed (" << ended
                          << "); replay it with FT_MONKEY_SEEDS=" << seed
                          << " FT_MONKEY_FRAMES=" << frames;
        }
    }
    fs::remove_all(root);

    std::string names;
    for (const auto& s : seen) names += " " + s;
    std::printf("monkey: %zu seeds, %llu frames, %zu failed; seen:%s\n", all.size(),
                static_cast<unsigned long long>(totalFrames), failed.size(), names.c_str());

    // The runs must get where the faults would be: every station's round and the flow's
    // scenes around it.
    std::vector<std::string> expected = {"StartScene", "FT_MapScene", "FT_Reminder",
                                         "FT_Pause",   "FT_GameOver", "FT_Result"};
    for (const FT_StationDef* row : FT_StationRegistry::all())
        expected.push_back(row->rules.eventName);
    if (all.size() >= kDefaultSeeds) {
        for (const auto& e : expected) EXPECT_TRUE(seen.count(e)) << "no run reached " << e;
    }
}
