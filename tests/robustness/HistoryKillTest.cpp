// Kills at a round's end: the game plays rounds (a monkey heading for the open stations),
// and as soon as a round's game-over overlay is up, the next store writes (the round's end:
// its best, calories and history row) kill it by SIGKILL at a random write. After every
// kill the history and the progress must agree, for each of the two children (the title
// asks who plays, and the monkey picks either): the calories a child's rounds earned are
// exactly what their total gained, and every best is the best of their rounds. For a longer run:
// FT_HISTORY_KILLS=200 robustness_tests
// --gtest_filter=HistoryKill*

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "GameChild.hpp"
#include "Monkey.hpp"
#include "engine/core/Director.hpp"
#include "engine/storage/KeyValueStore.hpp"
#include "flow/FT_Family.hpp"
#include "flow/FT_StationRegistry.hpp"
#include "support/SceneHarness.hpp"
#include "support/StoreWriteKiller.hpp"

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kDefaultKills = 12;
constexpr int kFramesPerRun = 24000;
constexpr int kMaxWriteToKill = 12;  // a round's end commit writes the files some ten times

struct Round {
    int station, result, calories;
};

/// Each child's progress (the key-value table's for the one playing, the parked table's for
/// the other) and rounds.
struct Seen {
    std::map<int, std::map<std::string, int>> progress;
    std::map<int, std::vector<Round>> rounds;
};

Seen read(const fs::path& file) {
    Seen seen;
    engine::KeyValueStore store(file);
    int active = 1;
    store.query("SELECT active FROM family_state", {}, [&](std::span<const engine::StoreCell> r) {
        active = static_cast<int>(std::get<std::int64_t>(r[0]));
    });
    for (const auto& [key, value] : store.snapshot()) {
        if (key != "FITNESS_GAME_LOAD_AD_TIMES") seen.progress[active][key] = value;
    }
    store.query("SELECT child, key, value FROM child_kv", {},
                [&](std::span<const engine::StoreCell> r) {
                    seen.progress[static_cast<int>(std::get<std::int64_t>(r[0]))]
                                 [std::get<std::string>(r[1])] =
                        static_cast<int>(std::get<std::int64_t>(r[2]));
                });
    const bool any = [&] {
        bool found = false;
        store.query("SELECT 1 FROM sqlite_master WHERE name = 'rounds'", {},
                    [&](std::span<const engine::StoreCell>) { found = true; });
        return found;
    }();
    if (any) {
        store.query("SELECT child, station, result, calories FROM rounds ORDER BY id", {},
                    [&](std::span<const engine::StoreCell> r) {
                        auto i = [&](int c) {
                            return static_cast<int>(std::get<std::int64_t>(r[c]));
                        };
                        seen.rounds[i(0)].push_back({i(1), i(2), i(3)});
                    });
    }
    return seen;
}

std::size_t roundCount(const Seen& seen) {
    std::size_t n = 0;
    for (const auto& [child, rounds] : seen.rounds) n += rounds.size();
    return n;
}

bool gameOverShown() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    return running && !test::SceneHarness::findByClass(running, "FT_GameOver").empty();
}

int play(std::uint64_t seed, const fs::path& dir, int killAtWrite, int killAtRound) {
    test::StoreWriteKiller::install();
    test::GameChild::startGame(480, 800, dir.string(), static_cast<std::uint32_t>(seed));
    test::Monkey monkey(seed, static_cast<int>(seed % 4), 480, 800);
    int roundEnds = 0;
    bool over = false;
    for (int ran = 0; ran < kFramesPerRun;) {
        ran += monkey.act();
        // The overlay's own write (the ads' counter) is done once it shows; the round's
        // end is the next commit. Earlier rounds of the run end whole.
        const bool now = gameOverShown();
        if (now && !over && ++roundEnds == killAtRound) {
            test::StoreWriteKiller::killAt(killAtWrite,
                                           test::StoreWriteKiller::Files::DatabaseAndJournal);
        }
        over = now;
    }
    return 0;
}

/// What the rounds say each child's progress must be, from where it started.
std::string disagreement(const Seen& start, const Seen& now) {
    auto value = [](const std::map<std::string, int>& kv, const std::string& key) {
        auto it = kv.find(key);
        return it == kv.end() ? 0 : it->second;
    };
    std::string out;
    for (int child : {1, 2}) {
        const std::string who = "child " + std::to_string(child) + ": ";
        const auto& was =
            start.progress.count(child) ? start.progress.at(child) : std::map<std::string, int>{};
        const auto& is =
            now.progress.count(child) ? now.progress.at(child) : std::map<std::string, int>{};
        const std::vector<Round> rounds =
            now.rounds.count(child) ? now.rounds.at(child) : std::vector<Round>{};
        int earned = 0;
        for (const Round& r : rounds) earned += r.calories;
        const int gained = value(is, "GAME_CALORIE") - value(was, "GAME_CALORIE");
        if (gained != earned) {
            out += who + "calories gained " + std::to_string(gained) + ", rounds earned " +
                   std::to_string(earned) + "; ";
        }
        for (const FT_StationDef* row : FT_StationRegistry::all()) {
            if (row->rules.bestRule != FT_BestRule::HigherOrEqual) continue;
            int best = value(was, row->bestKey());
            for (const Round& r : rounds) {
                if (r.station == row->id.index()) best = std::max(best, r.result);
            }
            if (value(is, row->bestKey()) != best) {
                out += who + row->bestKey() + " " + std::to_string(value(is, row->bestKey())) +
                       ", its rounds' best " + std::to_string(best) + "; ";
            }
        }
        if (value(is, "BLINKID") < value(was, "BLINKID")) out += who + "the level went down; ";
    }
    return out;
}

}  // namespace

TEST(HistoryKill, KillsAtARoundsEndNeverLeaveHistoryAndProgressApart) {
    const char* env = std::getenv("FT_HISTORY_KILLS");
    const std::uint64_t kills = env && *env ? std::strtoull(env, nullptr, 10) : kDefaultKills;
    const fs::path dir = fs::temp_directory_path() / ("ft-history-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "store.sqlite";
    {
        // The first child mid-course; the second, who plays, has stations 0 to 3 open.
        engine::KeyValueStore::setSharedDirectory(dir);
        auto& s = engine::KeyValueStore::shared();
        for (const auto& [k, v] : std::map<std::string, int>{
                 {"BLINKID", 5}, {"ISBLINK", 10}, {"GAME_CALORIE", 900}, {"GAMEPLAYED", 10}}) {
            s.setIntegerForKey(k, v);
        }
        ASSERT_TRUE(s.flush());
        const int second = FT_Family::addChild("second", 1);
        ASSERT_EQ(second, 2);
        ASSERT_TRUE(FT_Family::switchTo(second));
        for (const auto& [k, v] : std::map<std::string, int>{{"BLINKID", 3},
                                                             {"ISBLINK", 10},
                                                             {"CURSTAGEID", 3},
                                                             {"GAMEPLAYED", 10},
                                                             {"GAME_CALORIE", 400},
                                                             {"GAME_ROPESKIP_BESTSCORE", 3}}) {
            s.setIntegerForKey(k, v);
        }
        ASSERT_TRUE(s.flush());
        engine::KeyValueStore::setSharedDirectory(fs::temp_directory_path() / "ft-history-none");
    }
    const Seen start = read(file);
    std::mt19937_64 random(32);
    std::uint64_t killed = 0;
    std::size_t rounds = 0;
    for (std::uint64_t run = 0; run < kills; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const int nth = 1 + static_cast<int>(random() % kMaxWriteToKill);
        const int round = 1 + static_cast<int>(random() % 2);
        test::GameChild child;
        ASSERT_TRUE(child.start([&] { return play(run + 1, dir, nth, round); }));
        const std::string ended = child.wait();
        if (ended == "signal 9") {
            ++killed;
        } else {
            ASSERT_EQ(ended, "") << "the game failed on its own; seed " << run + 1;
        }
        const Seen now = read(file);
        EXPECT_EQ(disagreement(start, now), "");
        EXPECT_GE(roundCount(now), rounds) << "a round was lost";
        rounds = roundCount(now);
    }
    std::printf("history kills: %llu runs, %llu killed at a round's end, %zu rounds kept\n",
                static_cast<unsigned long long>(kills), static_cast<unsigned long long>(killed),
                rounds);
    // The runs are the same every time (seeded); some never reach a round's end (the monkey
    // wanders to the parent gate, or back to the title).
    EXPECT_GE(killed, kills / 4) << "the kills reached the rounds' ends";
    EXPECT_GT(rounds, 0u);
    fs::remove_all(dir);
}
