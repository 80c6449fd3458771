#pragma once

#include <algorithm>

/// One station, whichever numbering a caller speaks: the index 0..7 of the map, the
/// progress tables and `goGameId`, or the game id 1..8 (index + 1) of the reminder and the
/// games. Made only through the two named constructors, so the two numberings cannot be
/// mixed up; both clamp to the eight stations, so a damaged store or a stray id can never
/// index a table out of range.
class FT_StationId {
public:
    static constexpr int kCount = 8;

    [[nodiscard]] static constexpr FT_StationId fromIndex(int index) {
        return FT_StationId(std::clamp(index, 0, kCount - 1));
    }
    [[nodiscard]] static constexpr FT_StationId fromGameId(int gameId) {
        return FT_StationId(std::clamp(gameId, 1, kCount) - 1);
    }

    [[nodiscard]] constexpr int index() const { return m_index; }
    [[nodiscard]] constexpr int gameId() const { return m_index + 1; }

    constexpr bool operator==(const FT_StationId&) const = default;

private:
    constexpr explicit FT_StationId(int index) : m_index(index) {}
    int m_index;
};
