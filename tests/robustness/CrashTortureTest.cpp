// Crash torture: the whole game plays rounds that write the store (a monkey heading for the
// open stations), and is killed by SIGKILL at random points, half of them at a random write
// of a commit. After every kill the store must open intact with no warning, follow the
// progression rule, and have lost nothing: the level, the course, the calorie total and
// every best never go down. Each run goes on from the store the last one left. For a longer
// run: FT_TORTURE_KILLS=500 robustness_tests --gtest_filter=CrashTorture*

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "GameChild.hpp"
#include "Monkey.hpp"
#include "ProgressRule.hpp"
#include "engine/core/Log.hpp"
#include "engine/storage/KeyValueStore.hpp"
#include "support/StoreWriteKiller.hpp"

namespace fs = std::filesystem;
using test::ProgressRule;

namespace {

constexpr std::uint64_t kDefaultKills = 10;
constexpr int kFramesPerRun = 12000;  // about four rounds, if nothing kills it first
constexpr int kMaxWriteToKill = 150;  // a round writes the store's files some thirty times
constexpr int kMaxDelayMs = 500;

std::string integrity(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW) {
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return verdict;
}

int play(std::uint64_t seed, const fs::path& dir, int killAtWrite) {
    test::StoreWriteKiller::install();
    const int level = [&] {
        engine::KeyValueStore s(dir / "store.sqlite");
        return s.getIntegerForKey("BLINKID");
    }();
    test::GameChild::startGame(480, 800, dir.string(), static_cast<std::uint32_t>(seed));
    test::StoreWriteKiller::killAt(killAtWrite, test::StoreWriteKiller::Files::DatabaseAndJournal);
    // Heads for an open station, so that rounds end in results that write the store.
    test::Monkey monkey(seed,
                        static_cast<int>(seed % static_cast<std::uint64_t>(std::min(level, 7) + 1)),
                        480, 800);
    for (int ran = 0; ran < kFramesPerRun;) ran += monkey.act();
    return 0;
}

}  // namespace

TEST(CrashTorture, KillsAtRandomPointsOfRoundsNeverDamageOrLoseProgress) {
    const char* env = std::getenv("FT_TORTURE_KILLS");
    const std::uint64_t kills = env && *env ? std::strtoull(env, nullptr, 10) : kDefaultKills;
    const fs::path dir = fs::temp_directory_path() / ("ft-torture-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "store.sqlite";
    const fs::path journal = dir / "store.sqlite-journal";
    {
        // Mid-course, the newest station not yet visited: rounds write visits, results,
        // bests and level-ups.
        engine::KeyValueStore start(file);
        for (const auto& [k, v] : ProgressRule::Values{
                 {"BLINKID", 3}, {"ISBLINK", 0}, {"CURSTAGEID", 2}, {"GAMEPLAYED", 10},
                 {"GAME_CALORIE", 195}, {"PLAY_GAME_ID", 2}}) {
            start.setIntegerForKey(k, v);
        }
        ASSERT_TRUE(start.flush());
    }

    std::vector<std::string> warnings;
    auto oldSink = engine::setLogSink([&](const std::string& line) {
        if (line.find("warning") != std::string::npos) warnings.push_back(line);
    });
    std::mt19937_64 random(2026);
    ProgressRule::Values last = engine::KeyValueStore(file).snapshot();
    std::uint64_t killed = 0, atWrite = 0, hotJournals = 0, finished = 0;
    for (std::uint64_t run = 0; run < kills; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const bool atAWrite = run % 2 == 0;
        const int nth = atAWrite ? 1 + static_cast<int>(random() % kMaxWriteToKill) : 0;
        test::GameChild child;
        ASSERT_TRUE(child.start([&] { return play(run + 1, dir, nth); }));
        if (!atAWrite) {
            std::this_thread::sleep_for(std::chrono::milliseconds(random() % kMaxDelayMs));
            ::kill(child.pid(), SIGKILL);
        }
        const std::string ended = child.wait();
        if (ended == "signal 9") {
            ++killed;
            atWrite += atAWrite ? 1 : 0;
        } else {
            ASSERT_EQ(ended, "") << "the game failed on its own in run " << run
                                 << "; replay it with FT_MONKEY_SEEDS=" << run + 1;
            ++finished;
        }

        if (fs::exists(journal) && fs::file_size(journal) > 0) ++hotJournals;
        ASSERT_EQ(integrity(file), "ok");
        engine::KeyValueStore store(file);
        EXPECT_TRUE(store.quarantinedFile().empty());
        const ProgressRule::Values now = store.snapshot();
        EXPECT_EQ(ProgressRule::check(now), "");
        EXPECT_EQ(ProgressRule::lost(last, now), "");
        last = now;
    }
    engine::setLogSink(oldSink);
    for (const auto& w : warnings) ADD_FAILURE() << w;
    std::string values;
    for (const auto& [k, v] : last) values += " " + k + "=" + std::to_string(v);
    std::printf(
        "torture: %llu runs, %llu killed (%llu at a store write), %llu ran out, %llu journals "
        "left to recover; store at the end:%s\n",
        static_cast<unsigned long long>(kills), static_cast<unsigned long long>(killed),
        static_cast<unsigned long long>(atWrite), static_cast<unsigned long long>(finished),
        static_cast<unsigned long long>(hotJournals), values.c_str());
    fs::remove_all(dir);
}
