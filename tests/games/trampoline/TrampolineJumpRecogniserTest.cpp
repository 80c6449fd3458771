#include <gtest/gtest.h>

#include <algorithm>

#include "games/trampoline/TrampolineJumpRecogniser.hpp"
#include "tests/games/RecogniserTestSupport.hpp"

namespace {

struct Found {
    std::vector<test::Detection> jumps;
    std::vector<double> pushOffs;  // when each jump says its push-off was, on the samples' clock
};

Found jumpsIn(const engine::KeypointRecording& r) {
    TrampolineJumpRecogniser rec;
    Found f;
    for (const engine::BodySample& s : test::samplesOf(r)) {
        const auto j = rec.feed(s);
        if (!j.jumped) continue;
        f.jumps.push_back({s.timestamp, "jump"});
        f.pushOffs.push_back(s.timestamp -
                             (j.lateSeconds - TrampolineJumpRecogniser::kCameraDelaySeconds));
    }
    return f;
}

// The arrow is read where it was at the push-off, so the lateness a jump reports must
// lead back to the push-off the recording knows.
TEST(TrampolineJumpRecogniser, EachJumpOnceWithItsPushOffTimeWithinTwoPictures) {
    KeypointSynth::Options slow = test::noisy(8);
    slow.period = 1.5;
    KeypointSynth::Options slowCamera = test::noisy(9);
    slowCamera.fps = 15;
    for (const auto& r : {test::recording("rope_jumps.ftkp"), test::synth("jumps", slow),
                          test::synth("jumps", slowCamera)}) {
        const auto truth = test::eventsNamed(r, {"jump"});
        const Found f = jumpsIn(r);
        const test::Score s = test::score(truth, f.jumps, 0.0, 0.3);
        EXPECT_EQ(s.hits, s.events);
        EXPECT_EQ(s.falseAlarms, 0);
        ASSERT_EQ(f.pushOffs.size(), truth.size());
        for (std::size_t i = 0; i < truth.size(); ++i) {
            // Within about two pictures: 0.1 s at 30 a second, 0.15 s at 15.
            const double picture = r.frames[1].timestamp - r.frames[0].timestamp;
            EXPECT_NEAR(f.pushOffs[i], truth[i].seconds, std::max(0.1, 2.2 * picture))
                << "jump " << i;
        }
    }
}

TEST(TrampolineJumpRecogniser, NoJumpFromTheOtherStationsGestures) {
    for (const char* gesture : {"stand", "squats", "arms", "lean", "walk", "knees", "punches"}) {
        EXPECT_TRUE(jumpsIn(test::synth(gesture, test::noisy(11, 0.006f))).jumps.empty())
            << gesture;
    }
}

}  // namespace
