#pragma once

/// How a game's round timer runs: down from its round length, or up from 0 while playing.
enum class FT_RoundClock { CountDown, CountUp };

/// Which result replaces a stored best. Ties count as a new best in both rules, so a tie
/// writes the best again.
enum class FT_BestRule {
    /// Larger is better.
    HigherOrEqual,
    /// Smaller is better; a stored 0 means that no best exists yet.
    LowerOrEqualOrUnset,
};

/// The fixed facts that tie one mini-game into the round: its analytics event, its timer,
/// what the HUD shows, how its result is judged and stored, and how the result scene comes
/// in. Part of the station's row (FT_StationDef).
struct FT_MiniGameRules {
    const char* eventName;  // analytics event: the scene class name
    FT_RoundClock clock;
    int timerStart;       // frames
    bool resultIsScore;   // false: the round timer itself is the result
    const char* bestKey;  // store key of the best result
    FT_BestRule bestRule;
    float resultTransitionSeconds;

    [[nodiscard]] bool isNewBest(int result, int best) const;
    /// The HUD's count-up flag: 0 shows a count-down timer and a score.
    [[nodiscard]] int hudCountUpFlag() const { return clock == FT_RoundClock::CountUp ? 1 : 0; }
};
