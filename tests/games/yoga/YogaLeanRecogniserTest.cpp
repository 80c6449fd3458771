/*
 * Checks the static tiltFor in two ways: against a recorded lean whose labelled events carry side
 * and size, and against synthetic moves that should barely tilt. Both feed it one BodySample at a
 * time, so no state passes between samples.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "games/yoga/YogaLeanRecogniser.hpp"
#include "tests/games/RecogniserTestSupport.hpp"

namespace {

TEST(YogaLeanRecogniser, TheLeanIsTheTiltLevelWhileUpright) {
    const engine::KeypointRecording r = test::recording("lean.ftkp");
    const auto samples = test::samplesOf(r);
    const auto truth = test::eventsNamed(r, {"left", "right"});
    ASSERT_GE(truth.size(), 4u);
    for (const auto& e : truth) {
        // The middle of the hold: the lean's start plus half the period (1.5 s).
        for (const auto& s : samples) {
            if (std::abs(s.timestamp - (e.seconds + 0.6)) > 0.02) continue;
            const float tilt = YogaLeanRecogniser::tiltFor(s);
            // Two units come off the event's value towards zero and the rest is divided by 23: a
            // value of 25 expects (25 - 2) / 23 = 1.0, and -13.5 expects -0.5, each within 0.12.
            EXPECT_NEAR(tilt, (e.value - 2.0 * (e.value > 0 ? 1 : -1)) / 23.0, 0.12) << e.seconds;
            EXPECT_EQ(tilt > 0, e.name == "right") << e.seconds;
        }
    }
}

struct Case {
    const char* gesture;
    float largest;  // the largest tilt it may give
};

TEST(YogaLeanRecogniser, OtherMovesTiltLittleAndNobodyLeavesThePhoneLevel) {
    const Case cases[] = {{"stand", 0.05f}, {"arms", 0.1f}, {"squats", 0.1f},
                          {"jumps", 0.1f},  {"walk", 0.1f}, {"leave", 0.05f}};
    for (const Case& c : cases) {
        float largest = 0;
        for (const auto& s : test::samplesOf(test::synth(c.gesture, test::noisy(14)))) {
            largest = std::max(largest, std::abs(YogaLeanRecogniser::tiltFor(s)));
        }
        EXPECT_LE(largest, c.largest) << c.gesture;
    }
    // A default-built sample must give exactly 0, not merely a small tilt.
    engine::BodySample nobody;
    EXPECT_EQ(YogaLeanRecogniser::tiltFor(nobody), 0.0f);
}

}  // namespace
