/*
 * Pulls are counted here from the per-sample value of ChinUpPullRecogniser::pullFor, which is
 * called without an object. The memory needed to turn those values into whole pulls is therefore
 * in the helper, and both tests rely on it.
 */
#include <gtest/gtest.h>

#include "games/chin_ups/ChinUpPullRecogniser.hpp"
#include "tests/games/RecogniserTestSupport.hpp"

namespace {

// Whole pulls as the game counts them: the handle at the top after being at the bottom.
std::vector<test::Detection> pullsIn(const engine::KeypointRecording& r) {
    std::vector<test::Detection> found;
    bool hanging = false;
    for (const engine::BodySample& s : test::samplesOf(r)) {
        const auto pull = ChinUpPullRecogniser::pullFor(s);
        // A sample without a value leaves hanging as it was, so a gap in the middle of a pull does
        // not lose it.
        if (!pull) continue;
        if (*pull <= 0.0f) hanging = true;
        // Clearing the flag makes a long hold at the top count once: 0, 0.5, 1, 1, 0.4, 1 gives
        // one pull, because 0.4 does not set hanging again.
        if (*pull >= 1.0f && hanging) {
            hanging = false;
            found.push_back({s.timestamp, "pull"});
        }
    }
    return found;
}

TEST(ChinUpPullRecogniser, HandsFromOverTheHeadToTheShouldersAreAWholePull) {
    KeypointSynth::Options quick = test::noisy(22);
    quick.period = 0.8;
    KeypointSynth::Options far = test::noisy(23);
    far.place.height = 0.4f;
    for (const auto& r :
         {test::recording("pulls.ftkp"), test::synth("pulls", quick), test::synth("pulls", far)}) {
        const test::Score s = test::score(test::eventsNamed(r, {"pull"}), pullsIn(r), 0.1, 0.3);
        EXPECT_EQ(s.hits, s.events);
        EXPECT_GE(s.events, 6);
        EXPECT_EQ(s.falseAlarms, 0);
    }
}

TEST(ChinUpPullRecogniser, NoPullWithoutTheHandsGoingOverTheHead) {
    for (const char* gesture : {"stand", "jumps", "squats", "lean", "walk", "knees", "curls"}) {
        EXPECT_TRUE(pullsIn(test::synth(gesture, test::noisy(24, 0.006f))).empty()) << gesture;
    }
    // A default sample must give no value, not 0, which pullsIn would take for hanging.
    EXPECT_FALSE(ChinUpPullRecogniser::pullFor(engine::BodySample{}).has_value());
}

}  // namespace
