/*
 * Keeps played rounds in the SQLite table `rounds` of the shared store and turns them back into
 * records or CSV. now() builds a record and record() only queues it, so the row reaches the file
 * when the store is next flushed, together with the round's calories. The readers first check that
 * the table exists, because it is created with the first round, and they pass every row through
 * fromRow(), which forces the values into usable ranges.
 */
#include "flow/FT_RoundHistory.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <system_error>

#include "engine/core/Log.hpp"
#include "engine/storage/KeyValueStore.hpp"
#include "flow/FT_Family.hpp"
#include "flow/FT_StationRegistry.hpp"

namespace {

engine::KeyValueStore& store() { return engine::KeyValueStore::shared(); }

// kColumns, kInsert and kSelect repeat these columns and must change with them. Existing tables
// keep their old layout, so a changed kColumns makes setAsideForeignTable() rename them aside.
constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS rounds("
    "id INTEGER PRIMARY KEY, child INTEGER NOT NULL, played_at INTEGER NOT NULL, "
    "utc_offset INTEGER NOT NULL, station INTEGER NOT NULL, result_is_score INTEGER NOT NULL, "
    "result INTEGER NOT NULL, stars INTEGER NOT NULL, calories INTEGER NOT NULL, "
    "active_seconds INTEGER NOT NULL, input INTEGER NOT NULL)";
// The page reads one child's recent days; a year of daily play is a few thousand rows.
constexpr const char* kCreateIndex =
    "CREATE INDEX IF NOT EXISTS rounds_by_child ON rounds(child, played_at)";
// The numbered parameters follow the order of the values array in record().
constexpr const char* kInsert =
    "INSERT INTO rounds(child, played_at, utc_offset, station, result_is_score, result, stars, "
    "calories, active_seconds, input) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)";
// Ends in a comma because the layout check adds one after each name it reads. Only names and their
// order are compared, not types.
constexpr const char* kColumns =
    "id,child,played_at,utc_offset,station,result_is_score,result,stars,calories,"
    "active_seconds,input,";
// The id is left out, so fromRow() finds the child at index 0 and the input at index 9.
constexpr const char* kSelect =
    "SELECT child, played_at, utc_offset, station, result_is_score, result, stars, calories, "
    "active_seconds, input FROM rounds";

FT_RoundHistory::Clock g_clock = nullptr;
int g_fixedOffset = 0;

// A cell that holds no integer, such as a null or text, reads as 0.
std::int64_t asInt(const engine::StoreCell& cell) {
    if (const auto* v = std::get_if<std::int64_t>(&cell)) return *v;
    return 0;
}

// Clamping comes before narrowing: a stored 5000000000 becomes 2147483647 and does not wrap to an
// unrelated number.
int clampedInt(const engine::StoreCell& cell) {
    return static_cast<int>(std::clamp<std::int64_t>(asInt(cell), INT32_MIN, INT32_MAX));
}

// Stored values may be out of range, so those used as an index or a limited quantity are clamped:
// a station beyond the last becomes the last, and the offset stays within a day either way. An
// input other than 1 reads as touch.
FT_RoundRecord fromRow(std::span<const engine::StoreCell> row) {
    FT_RoundRecord r;
    r.child = clampedInt(row[0]);
    r.playedAt = asInt(row[1]);
    r.utcOffsetMinutes = std::clamp(clampedInt(row[2]), -24 * 60, 24 * 60);
    r.station = std::clamp(clampedInt(row[3]), 0, FT_StationId::kCount - 1);
    r.resultIsScore = asInt(row[4]) != 0;
    r.result = clampedInt(row[5]);
    r.stars = std::clamp(clampedInt(row[6]), 0, 3);
    r.calories = clampedInt(row[7]);
    r.activeSeconds = std::max(0, clampedInt(row[8]));
    r.input = asInt(row[9]) == 1 ? FT_RoundInput::Camera : FT_RoundInput::Touch;
    return r;
}

bool tableExists(const std::string& name) {
    bool found = false;
    // sqlite_master lists indexes and views as well as tables, so a name taken by one of those is
    // found too.
    store().query("SELECT 1 FROM sqlite_master WHERE name = ?1",
                  std::vector<engine::StoreParam>{std::string_view(name)},
                  [&](std::span<const engine::StoreCell>) { found = true; });
    return found;
}

/// A table called `rounds` with another layout (written by hand, or by something else)
/// would make every round's write fail: it is renamed aside, kept, and a fresh history
/// starts. Checked once per store file and run.
void setAsideForeignTable() {
    static std::filesystem::path checked;
    if (checked == store().file()) return;
    // Marked before the work is done, so a failed rename is not tried again in this run unless the
    // store's file changes.
    checked = store().file();
    if (!tableExists("rounds")) return;
    std::string columns;
    const bool read =
        store().query("PRAGMA table_info(rounds)", {}, [&](std::span<const engine::StoreCell> row) {
            // In a table_info row, index 1 is the column's name.
            if (const auto* n = std::get_if<std::string>(&row[1])) {
                columns += *n + ",";
            }
        });
    // A table whose layout could not be read is set aside as well.
    if (read && columns == kColumns) return;
    // Takes the first free number, so tables set aside earlier are kept. One rename is tried,
    // whether or not it succeeds.
    for (int n = 1; n < 1000; ++n) {
        // The name is made of our own digits, never of outside text.
        const std::string aside = "rounds_unreadable_" + std::to_string(n);
        if (tableExists(aside)) continue;
        const std::string sql = "ALTER TABLE rounds RENAME TO " + aside;
        const std::array<engine::StoreStatement, 1> rename{{{sql.c_str(), {}}}};
        if (store().runTransaction(rename)) {
            engine::log(
                "FT_RoundHistory warning: the table rounds in %s is not a history; "
                "kept it as %s and started a fresh one",
                store().file().c_str(), aside.c_str());
        }
        return;
    }
}

int localOffsetMinutes(std::time_t t) {
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    // tm_gmtoff is in seconds east of UTC and includes daylight saving at that moment: 19800 gives
    // 330 minutes.
    return static_cast<int>(local.tm_gmtoff / 60);
}

// Makes one CSV field. Text with a comma, quote or line break is wrapped in quotes and its inner
// quotes are doubled: a,"b" becomes "a,""b""". The formula check runs first, so its added quote
// ends up inside the wrapping.
std::string csvField(std::string text) {
    // A spreadsheet would run a name starting like a formula; a quote first keeps it text.
    if (!text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@')) {
        text.insert(text.begin(), '\'');
    }
    if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string localTime(std::int64_t playedAt, int offsetMinutes) {
    // The stored offset is added and the sum formatted as UTC, so a round shows the local time
    // where it was played, whatever zone the device is in now. Time 0 with offset 330 gives
    // 1970-01-01 05:30:00.
    const std::time_t t = static_cast<std::time_t>(playedAt + std::int64_t{offsetMinutes} * 60);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

}  // namespace

void FT_RoundHistory::setClock(Clock clock, int utcOffsetMinutes) {
    g_clock = clock;
    g_fixedOffset = utcOffsetMinutes;
}

FT_RoundRecord FT_RoundHistory::now(int station, bool resultIsScore, int result, int stars,
                                    int calories, int activeSeconds) {
    FT_RoundRecord r;
    // The fixed offset counts only together with a fixed clock. Otherwise the offset is worked out
    // for the same instant as the time.
    if (g_clock) {
        r.playedAt = g_clock();
        r.utcOffsetMinutes = g_fixedOffset;
    } else {
        const std::time_t t = std::time(nullptr);
        r.playedAt = static_cast<std::int64_t>(t);
        r.utcOffsetMinutes = localOffsetMinutes(t);
    }
    r.child = FT_Family::activeChildId();
    r.station = station;
    r.resultIsScore = resultIsScore;
    r.result = result;
    r.stars = stars;
    r.calories = calories;
    r.activeSeconds = activeSeconds;
    r.input = FT_RoundInput::Touch;
    return r;
}

void FT_RoundHistory::record(const FT_RoundRecord& r) {
    // Must come before the statements below: with a foreign table in place, IF NOT EXISTS would
    // leave it there and the insert would not fit it.
    setAsideForeignTable();
    // The table comes with the first round, in its transaction, so a store that never saw
    // a round is the file it was.
    store().queueRow(kCreate, {});
    store().queueRow(kCreateIndex, {});
    const std::array<std::int64_t, 10> values{r.child,
                                              r.playedAt,
                                              r.utcOffsetMinutes,
                                              r.station,
                                              r.resultIsScore ? 1 : 0,
                                              r.result,
                                              r.stars,
                                              r.calories,
                                              r.activeSeconds,
                                              static_cast<std::int64_t>(r.input)};
    store().queueRow(kInsert, values);
}

FT_RoundHistory::Rounds FT_RoundHistory::of(int child, std::int64_t since, int limit) {
    Rounds out;
    // No table means no round has been stored yet, so the result is empty but still readable.
    if (!tableExists("rounds")) return out;
    // The id settles the order of rounds that ended in the same second.
    const std::string sql = std::string(kSelect) +
                            " WHERE child = ?1 AND played_at >= ?2 "
                            "ORDER BY played_at DESC, id DESC LIMIT ?3";
    out.readable = store().query(
        sql.c_str(),
        std::vector<engine::StoreParam>{std::int64_t{child}, since, std::int64_t{limit}},
        [&](std::span<const engine::StoreCell> row) { out.rounds.push_back(fromRow(row)); });
    // Rows read before a failure are dropped, so a partial history is not taken for a whole one.
    if (!out.readable) out.rounds.clear();
    return out;
}

FT_RoundHistory::Rounds FT_RoundHistory::all() {
    Rounds out;
    if (!tableExists("rounds")) return out;
    const std::string sql = std::string(kSelect) + " ORDER BY played_at, id";
    out.readable = store().query(sql.c_str(), {}, [&](std::span<const engine::StoreCell> row) {
        out.rounds.push_back(fromRow(row));
    });
    if (!out.readable) out.rounds.clear();
    return out;
}

std::string FT_RoundHistory::csv() {
    std::map<int, std::string> names;
    for (const FT_Child& c : FT_Family::children()) names[c.id] = c.name;
    std::string out =
        "child,name,played_at_local,utc_offset_minutes,station,exercise,result,result_kind,"
        "stars,calories,active_seconds,input\n";
    // An unreadable history gives no rounds, so the text is then just the header.
    for (const FT_RoundRecord& r : all().rounds) {
        const FT_StationDef& row = FT_StationRegistry::station(FT_StationId::fromIndex(r.station));
        // A child no longer in the family gets an empty name, because the map's [] adds a blank
        // entry. Stations are written counting from 1.
        out += std::to_string(r.child) + "," + csvField(names[r.child]) + "," +
               localTime(r.playedAt, r.utcOffsetMinutes) + "," +
               std::to_string(r.utcOffsetMinutes) + "," + std::to_string(r.station + 1) + "," +
               row.resourceFolder + "," + std::to_string(r.result) + "," +
               (r.resultIsScore ? "score" : "frames") + "," + std::to_string(r.stars) + "," +
               std::to_string(r.calories) + "," + std::to_string(r.activeSeconds) + "," +
               (r.input == FT_RoundInput::Camera ? "camera" : "touch") + "\n";
    }
    return out;
}

bool FT_RoundHistory::exportCsv(const std::filesystem::path& file) {
    const std::string text = csv();
    std::filesystem::path temp = file;
    // The temporary file lies beside the target, so the rename stays within one folder and an
    // existing export is untouched until the new text is complete.
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text;
        out.flush();
        // Checked after the flush, since buffered text may fail only when it is written out. The
        // block's end closes the file before it is renamed.
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (!ec) return true;
    // With an error code passed in, a failed removal does not throw, and the caller still gets
    // false.
    std::filesystem::remove(temp, ec);
    return false;
}
