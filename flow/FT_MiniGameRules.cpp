/*
 * Decides whether a round's result replaces the stored best, following the row's bestRule.
 */
#include "flow/FT_MiniGameRules.hpp"

bool FT_MiniGameRules::isNewBest(int result, int best) const {
    if (bestRule == FT_BestRule::LowerOrEqualOrUnset) return best == 0 || result <= best;
    return result >= best;
}
