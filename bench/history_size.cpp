// A year of daily play in the history: 365 days of ten rounds each, every round flushed
// with its calories as the game does, for two children. Prints the store's size and how
// long the parent's page takes to read a week, a year and the CSV export.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/storage/KeyValueStore.hpp"
#include "flow/FT_Family.hpp"
#include "flow/FT_Progress.hpp"
#include "flow/FT_RoundHistory.hpp"

namespace fs = std::filesystem;

namespace {

// Points the shared key-value store at a throwaway directory, so the FT_ calls reach it through
// global state and not through an argument. Order matters: the directory is set before the store
// is first used, the file is measured before and after the writes, and the directory is set again
// before the reads. Each stage keeps a steady-clock start and hands it to this helper, which
// returns fractional milliseconds. Printing waits until the last measurement is done.
double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

}  // namespace

int main() {
    // The process id keeps two runs at the same time out of each other's store.
    const fs::path dir =
        fs::temp_directory_path() / ("ft-history-bench-" + std::to_string(getpid()));
    fs::remove_all(dir);
    engine::KeyValueStore::setSharedDirectory(dir);
    auto& store = engine::KeyValueStore::shared();
    store.setIntegerForKey("BLINKID", 3);
    store.flush();
    // Measured after a flush, because file_size throws if the file does not exist yet.
    const auto emptySize = fs::file_size(dir / "store.sqlite");
    const int second = FT_Family::addChild("second", 2);

    constexpr int kDays = 365;
    constexpr int kRoundsADay = 10;
    constexpr std::int64_t kStart = 1'767'225'600;  // 2026-01-01 00:00 UTC
    const auto writing = std::chrono::steady_clock::now();
    for (int day = 0; day < kDays; ++day) {
        for (int r = 0; r < kRoundsADay; ++r) {
            // Rounds start 90 seconds apart from 16:00 UTC, so r = 9 falls at 16:13:30. Even r
            // goes to the first child and odd r to the second, five a day each.
            FT_RoundRecord round{.playedAt = kStart + day * 86400 + 16 * 3600 + r * 90,
                                 .utcOffsetMinutes = 60,
                                 .child = r % 2 == 0 ? FT_Family::kFirstChildId : second,
                                 .station = r % 8,
                                 .resultIsScore = true,
                                 .result = 12 + r,
                                 .stars = 2,
                                 .calories = 24,
                                 .activeSeconds = 30};
            FT_RoundHistory::record(round);
            FT_Progress::addCalories(24);
        }
    }
    // Taken before the flush below, which therefore stays out of the writing figure.
    const double writeMs = msSince(writing);
    store.flush();
    const auto yearSize = fs::file_size(dir / "store.sqlite");

    engine::KeyValueStore::setSharedDirectory(dir);  // read as a fresh start does
    auto reading = std::chrono::steady_clock::now();
    // The cut is midnight UTC at the start of day 358, so days 358 to 364 lie after it: 7 x 5 = 35
    // of this child's rounds.
    const auto week = FT_RoundHistory::of(second, kStart + (kDays - 7) * 86400);
    const double weekMs = msSince(reading);
    reading = std::chrono::steady_clock::now();
    const auto year = FT_RoundHistory::of(second);
    const double yearMs = msSince(reading);
    reading = std::chrono::steady_clock::now();
    const std::string csv = FT_RoundHistory::csv();
    const double csvMs = msSince(reading);

    std::printf("history: %d rounds (%d days x %d), one flush each\n", kDays * kRoundsADay, kDays,
                kRoundsADay);
    std::printf("  store: %ju bytes before, %ju bytes after (%.1f bytes a round)\n",
                static_cast<std::uintmax_t>(emptySize), static_cast<std::uintmax_t>(yearSize),
                static_cast<double>(yearSize - emptySize) / (kDays * kRoundsADay));
    std::printf("  writing all rounds: %.0f ms (%.2f ms a round, synchronous=FULL)\n", writeMs,
                writeMs / (kDays * kRoundsADay));
    std::printf("  one child's last week: %zu rounds in %.2f ms\n", week.rounds.size(), weekMs);
    std::printf("  one child's year: %zu rounds in %.2f ms\n", year.rounds.size(), yearMs);
    std::printf("  CSV of everything: %zu bytes in %.2f ms\n", csv.size(), csvMs);
    // Points the store elsewhere before its directory is deleted.
    engine::KeyValueStore::setSharedDirectory(fs::temp_directory_path());
    fs::remove_all(dir);
    return 0;
}
