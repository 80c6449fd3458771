/*
 * Knee raises are checked by side: each sample goes to a PedalRecogniser, and a left or right
 * result is stored under the name that the recording's events use. Hits must equal events at
 * differing speeds and picture rates, and gestures without a raise must give nothing.
 */
#include <gtest/gtest.h>

#include "games/riding_bike/PedalRecogniser.hpp"
#include "tests/games/RecogniserTestSupport.hpp"

namespace {

std::vector<test::Detection> pedalsIn(const engine::KeypointRecording& r) {
    PedalRecogniser rec;
    std::vector<test::Detection> found;
    for (const engine::BodySample& s : test::samplesOf(r)) {
        const auto p = rec.feed(s);
        // The result holds one value per sample, so at most one of these two lines adds a
        // detection, and other values add none.
        if (p == PedalRecogniser::Pedal::Left) found.push_back({s.timestamp, "left"});
        if (p == PedalRecogniser::Pedal::Right) found.push_back({s.timestamp, "right"});
    }
    return found;
}

TEST(PedalRecogniser, EachKneeRaiseIsItsSidesPedalOnce) {
    KeypointSynth::Options quick = test::noisy(15);
    quick.period = 0.35;
    KeypointSynth::Options slowCamera = test::noisy(16);
    slowCamera.fps = 15;
    slowCamera.period = 0.7;
    for (const auto& r : {test::recording("knees.ftkp"), test::synth("knees", quick),
                          test::synth("knees", slowCamera)}) {
        const test::Score s =
            test::score(test::eventsNamed(r, {"left", "right"}), pedalsIn(r), 0.05, 0.25);
        EXPECT_EQ(s.hits, s.events);
        EXPECT_EQ(s.falseAlarms, 0);
    }
}

TEST(PedalRecogniser, NoPedalFromJumpingSquattingOrTheArms) {
    for (const char* gesture : {"stand", "jumps", "squats", "arms", "lean", "walk", "curls"}) {
        // pedalsIn builds a new recogniser on each call, so one gesture cannot prepare or hide a
        // pedal in the next.
        EXPECT_TRUE(pedalsIn(test::synth(gesture, test::noisy(17, 0.006f))).empty()) << gesture;
    }
}

}  // namespace
