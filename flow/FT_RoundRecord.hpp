#pragma once

#include <cstdint>

/// How a round was played.
enum class FT_RoundInput { Touch = 0, Camera = 1 };

/// One round as the history keeps it.
struct FT_RoundRecord {
    std::int64_t playedAt = 0;  // seconds since 1970 (UTC) when the round ended
    int utcOffsetMinutes = 0;   // the device's local offset then, for the day it counts to
    int child = 0;              // FT_Child::id
    int station = 0;            // station index 0..7
    bool resultIsScore = true;  // result is a count; false: a time in frames
    int result = 0;
    int stars = 0;
    int calories = 0;
    int activeSeconds = 0;  // the round's own playing time
    FT_RoundInput input = FT_RoundInput::Touch;
};
