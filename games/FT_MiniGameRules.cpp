/*
 * Holds the fixed rules of the eight mini-games and decides whether a result replaces the stored
 * best.
 */
#include "games/FT_MiniGameRules.hpp"

#include <algorithm>
#include <array>

#include "flow/FT_GameConfig.hpp"

namespace {

using enum FT_RoundClock;
using enum FT_BestRule;

// Rows stay in game id order, because forGameId() finds them by position.
const std::array<FT_MiniGameRules, 8> kRules{{
    {1, "FT_RopeSkippingScene", CountDown, 1800, true, kKeyBestRopeSkip, HigherOrEqual, 0.2f},
    {2, "FT_BarbellScene", CountUp, 0, false, kKeyBestBarbell, HigherOrEqual, 0.5f},
    {3, "FT_RidingBikeScene", CountDown, 1200, true, kKeyBestRideBike, HigherOrEqual, 0.2f},
    {4, "FT_TrampolineScene", CountDown, 1200, true, kKeyBestTrampoline, HigherOrEqual, 0.2f},
    {5, "FT_DumbbellScene", CountUp, 0, false, kKeyBestDumbbell, LowerOrEqualOrUnset, 0.2f},
    {6, "FT_YogaScene", CountUp, 0, false, kKeyBestYoga, HigherOrEqual, 0.2f},
    {7, "FT_ChinningScene", CountDown, 1200, true, kKeyBestChinning, HigherOrEqual, 0.2f},
    {8, "FT_BoxingScene", CountDown, 1200, true, kKeyBestBoxing, HigherOrEqual, 0.2f},
}};

}  // namespace

const FT_MiniGameRules& FT_MiniGameRules::forGameId(int gameId) {
    // Ids outside the table fall to its ends: 0 gives the first row, 9 the eighth.
    return kRules[static_cast<std::size_t>(std::clamp(gameId, 1, 8) - 1)];
}

bool FT_MiniGameRules::isNewBest(int result, int best) const {
    // Here smaller wins and 0 means no best yet: against 300, 280 is a new best and 320 is not.
    if (bestRule == LowerOrEqualOrUnset) return best == 0 || result <= best;
    return result >= best;
}
