#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "flow/FT_RoundRecord.hpp"

/// Every round played, per child, in a table of its own (`rounds`) in the store's file.
/// A round is written in the same transaction as its progress (the result scene's calorie
/// write), so a crash keeps both or neither. A history that cannot be read or written is
/// reported, never stops the game.
class FT_RoundHistory {
public:
    FT_RoundHistory() = delete;

    /// Queues the round for the store's next flush. A table under the history's name that
    /// is not the history's (another layout) is renamed aside first, once per run.
    static void record(const FT_RoundRecord& round);
    /// The round as it ends now, played by the child playing now: the time and the local
    /// offset filled in.
    static FT_RoundRecord now(int station, bool resultIsScore, int result, int stars, int calories,
                              int activeSeconds);

    struct Rounds {
        bool readable = true;  // false: the history could not be read (rounds is empty)
        std::vector<FT_RoundRecord> rounds;
    };
    /// A child's rounds that ended at or after `since` (seconds since 1970), newest first,
    /// at most `limit`.
    [[nodiscard]] static Rounds of(int child, std::int64_t since = 0, int limit = 1 << 30);
    /// Every child's rounds, oldest first.
    [[nodiscard]] static Rounds all();

    /// The whole history as CSV (a header line, then one line a round, oldest first),
    /// with each child's name as the family has it.
    [[nodiscard]] static std::string csv();
    /// Writes csv() to `file` (replacing it through a temporary file). False on failure.
    static bool exportCsv(const std::filesystem::path& file);

    /// Seconds since 1970 and the local offset; a test may fix them (null: the clock).
    using Clock = std::int64_t (*)();
    static void setClock(Clock clock, int utcOffsetMinutes = 0);
};
