/*
 * Checks snapshots of the store, as maps from key to number, against the game's progression. One
 * method judges a single snapshot and the other compares an earlier one with a later one. Both
 * read values through one lookup and return text on the first broken rule, or an empty string when
 * none is broken. Neither keeps state.
 */
#include "ProgressRule.hpp"

#include "flow/FT_GameConfig.hpp"
#include "flow/FT_StationRegistry.hpp"

namespace test {

namespace {

// A missing key reads as 0, so an empty store passes as a game not yet begun.
int get(const ProgressRule::Values& v, const std::string& key) {
    const auto it = v.find(key);
    return it == v.end() ? 0 : it->second;
}

std::string said(const std::string& key, int value) { return key + " = " + std::to_string(value); }

}  // namespace

std::string ProgressRule::check(const Values& store) {
    const int level = get(store, "BLINKID");
    const int blink = get(store, "ISBLINK");
    const int course = get(store, "GAMEPLAYED");
    const int newest = get(store, "CURSTAGEID");
    const int chosen = get(store, "PLAY_GAME_ID");
    const int calories = get(store, "GAME_CALORIE");
    if (level < 0 || level > ft::kMaxLevelIndex) return said("BLINKID", level);
    if (blink != 0 && blink != 10) return said("ISBLINK", blink);
    if (course != 0 && course != 10 && course != 20) return said("GAMEPLAYED", course);
    if (newest < 0 || newest > level) return said("CURSTAGEID", newest) + " beyond the level";
    // The choice is held to both the level and the last station: at level 3, index 4 is refused.
    if (chosen < 0 || chosen > std::min(level, FT_StationId::kCount - 1)) {
        return said("PLAY_GAME_ID", chosen) + ", a closed station";
    }
    // The visit is one group, and a level comes from a game, which comes after a visit.
    if ((blink == 10 || level > 0) && course == 0) return "a visit or a level but no course";
    if (course == 20 && level != ft::kMaxLevelIndex) return "the course completed below level 8";
    // The calories are stored before the level they pass is raised.
    int needed = 0;
    // Level 2 needs entries 0 and 1 added together. The range check on the level comes first
    // because it also bounds this index.
    for (int k = 0; k < level; ++k) needed += needLevelCalorie[k];
    if (calories < needed) {
        return said("GAME_CALORIE", calories) + ", level " + std::to_string(level) + " needs " +
               std::to_string(needed);
    }
    return {};
}

std::string ProgressRule::lost(const Values& before, const Values& after) {
    for (const char* key : {"BLINKID", "GAMEPLAYED", "GAME_CALORIE"}) {
        if (get(after, key) < get(before, key)) {
            return std::string(key) + " went down from " + std::to_string(get(before, key)) +
                   " to " + std::to_string(get(after, key));
        }
    }
    for (const FT_StationDef* row : FT_StationRegistry::all()) {
        const std::string key = row->bestKey();
        const int was = get(before, key);
        const int is = get(after, key);
        // For a best time 0 means unset: 30 to 0 or 30 to 31 is worse, while 0 to 30 or 30 to 25
        // is not. Other bests must just not fall.
        const bool worse = row->rules.bestRule == FT_BestRule::LowerOrEqualOrUnset
                               ? was != 0 && (is == 0 || is > was)
                               : is < was;
        if (worse) {
            return key + " got worse, from " + std::to_string(was) + " to " + std::to_string(is);
        }
    }
    return {};
}

}  // namespace test
