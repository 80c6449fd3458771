#pragma once

/// One of the game's tables by station index, read from the station rows where the numbers
/// live: `table[i]` is what the table holds at i. An index past the stations reads the
/// nearest station's row, never past the rows.
class FT_StationColumn {
public:
    using Read = int (*)(int index);

    constexpr explicit FT_StationColumn(Read read) : m_read(read) {}

    [[nodiscard]] int operator[](int index) const { return m_read(index); }

private:
    Read m_read;
};
