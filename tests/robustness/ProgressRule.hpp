#pragma once

// The progression rule over snapshots of the store, and the rule that progress never goes
// down: what the monkey and the crash torture check whatever happened to the game.

#include <map>
#include <string>

namespace test {

class ProgressRule {
public:
    using Values = std::map<std::string, int>;

    /// What breaks the progression rule in one snapshot, or empty: a level beyond the
    /// course, states that no write makes, a newest station beyond the level, fewer calories
    /// than the levels passed need, a completed course below the last level.
    [[nodiscard]] static std::string check(const Values& store);
    /// What went down from `before` to `after`, or empty: the level, the course state, the
    /// calorie total, and every best (a best time only ever gets shorter).
    [[nodiscard]] static std::string lost(const Values& before, const Values& after);
};

}  // namespace test
