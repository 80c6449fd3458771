/*
 * Samples pass in order through a RopeJumpRecogniser, and the moments at which it reports a jump
 * are scored against the recording's "jump" events. The first test varies speed, distance, noise,
 * picture rate and bystanders and accepts neither a missed nor an extra jump; the second accepts
 * no jump at all from other movements.
 */
#include <gtest/gtest.h>

#include "games/rope_skipping/RopeJumpRecogniser.hpp"
#include "tests/games/RecogniserTestSupport.hpp"

namespace {

std::vector<test::Detection> jumpsIn(const engine::KeypointRecording& r) {
    RopeJumpRecogniser rec;
    std::vector<test::Detection> found;
    for (const engine::BodySample& s : test::samplesOf(r)) {
        // The time stored is that of the sample on which feed answered, not of the push-off, so a
        // slow answer shows up as a late detection.
        if (rec.feed(s)) found.push_back({s.timestamp, "jump"});
    }
    return found;
}

// Pairs a recording with a label, so that a failed check in the shared loop tells which condition
// broke.
struct Case {
    const char* what;
    engine::KeypointRecording recording;
};

// Every jump once, soon after the push-off: the man must be up when the rope comes.
TEST(RopeJumpRecogniser, CountsEveryJumpOnceSoonAfterThePushOff) {
    KeypointSynth::Options fast = test::noisy(3);
    fast.period = 0.5;
    KeypointSynth::Options far = test::noisy(4);
    far.place.height = 0.35f;
    far.place.centreX = 0.35f;
    KeypointSynth::Options shaky = test::noisy(5, 0.008f);
    shaky.dropout = 0.05f;
    KeypointSynth::Options slowCamera = test::noisy(6);
    slowCamera.fps = 15;
    KeypointSynth::Options crowd = test::noisy(7);
    crowd.bystander = true;
    const Case cases[] = {
        {"the recorded file", test::recording("rope_jumps.ftkp")},
        {"quick jumps", test::synth("jumps", fast)},
        {"a child far away to one side", test::synth("jumps", far)},
        {"a shaky model losing points", test::synth("jumps", shaky)},
        {"a camera at 15 pictures a second", test::synth("jumps", slowCamera)},
        {"a bystander waving at the edge", test::synth("jumps", crowd)},
    };
    for (const Case& c : cases) {
        const auto truth = test::eventsNamed(c.recording, {"jump"});
        // Without a minimum, a recording with no jumps would pass as 0 hits of 0 events. Being an
        // ASSERT, it ends the test at the first recording that is too short.
        ASSERT_GE(truth.size(), 8u) << c.what;
        const test::Score s = test::score(truth, jumpsIn(c.recording), 0.0, 0.3);
        EXPECT_EQ(s.hits, s.events) << c.what;
        EXPECT_EQ(s.falseAlarms, 0) << c.what;
    }
}

TEST(RopeJumpRecogniser, NoJumpFromStandingSquattingWavingLeaningOrWalking) {
    for (const char* gesture : {"stand", "squats", "arms", "lean", "walk", "knees", "leave"}) {
        // Two seeds for each of the seven gestures give 14 recordings, so the result does not hang
        // on a single noise sequence.
        for (std::uint32_t seed : {1u, 2u}) {
            EXPECT_TRUE(jumpsIn(test::synth(gesture, test::noisy(seed, 0.006f))).empty())
                << gesture << " seed " << seed;
        }
    }
}

}  // namespace
