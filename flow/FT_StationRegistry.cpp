/*
 * Builds the station table on first use: FT_registerStations fills it, and a check for empty slots
 * aborts before a lookup could dereference null. Later calls read the finished table.
 */
#include "flow/FT_StationRegistry.hpp"

#include <cstdlib>

#include "engine/core/Log.hpp"

namespace {

[[noreturn]] void buildMistake(const char* what, int gameId) {
    engine::log("FT_StationRegistry: %s (game id %d)", what, gameId);
    std::abort();
}

}  // namespace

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

// Keeps only the row's address, so the row must outlive the registry, as a function-local static
// does.
void FT_StationRegistry::install(const FT_StationDef& row) {
    const int i = row.id.index();
    if (m_rows[i]) buildMistake("two station folders fill in the same row", i + 1);
    m_rows[i] = &row;
}

const FT_StationDef& FT_StationRegistry::station(FT_StationId id) {
    return *shared().m_rows[id.index()];
}

const FT_StationRegistry::Rows& FT_StationRegistry::all() { return shared().m_rows; }
