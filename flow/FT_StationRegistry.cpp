#include "flow/FT_StationRegistry.hpp"

#include <array>
#include <cstdlib>

#include "engine/core/Log.hpp"

namespace {

// Stations whose folder under games/ has no row of its own yet. A station that gets its
// folder moves its row from here into the folder (its own block, so each move merges alone).
// None is left: every station has its folder.
const std::array<FT_StationDef, 0> kDataRows{};

[[noreturn]] void buildMistake(const char* what, int gameId) {
    engine::log("FT_StationRegistry: %s (game id %d)", what, gameId);
    std::abort();
}

}  // namespace

FT_StationRegistry::FT_StationRegistry() {
    for (const FT_StationDef& row : kDataRows) m_rows[row.id.index()] = &row;
}

FT_StationRegistry& FT_StationRegistry::shared() {
    static FT_StationRegistry registry = [] {
        FT_StationRegistry r;
        FT_registerStations(r);
        for (int i = 0; i < FT_StationId::kCount; ++i) {
            if (!r.m_rows[i]) buildMistake("no row for a station", i + 1);
        }
        return r;
    }();
    return registry;
}

void FT_StationRegistry::install(const FT_StationDef& row) {
    const int i = row.id.index();
    if (m_fromFolder[i]) buildMistake("two station folders fill in the same row", i + 1);
    if (m_rows[i]) buildMistake("a station folder's row still has a data row", i + 1);
    m_rows[i] = &row;
    m_fromFolder[i] = true;
}

const FT_StationDef& FT_StationRegistry::station(FT_StationId id) {
    return *shared().m_rows[id.index()];
}

const FT_StationRegistry::Rows& FT_StationRegistry::all() { return shared().m_rows; }
