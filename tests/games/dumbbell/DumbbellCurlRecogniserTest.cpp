/*
 * Recordings run through a DumbbellCurlRecogniser, whose presses become the names "left", "right"
 * and "done" so that they can be scored against events of the same names. The synthesised rounds
 * check the exact total and that "done" comes last, the recorded file checks the lifts, and the
 * final test checks that other gestures give no press of any kind.
 */
#include <gtest/gtest.h>

#include "games/dumbbell/DumbbellCurlRecogniser.hpp"
#include "tests/games/RecogniserTestSupport.hpp"

namespace {

std::vector<test::Detection> pressesIn(const engine::KeypointRecording& r) {
    // The recogniser lives for one recording, so no count or pose carries over into the next.
    DumbbellCurlRecogniser rec;
    std::vector<test::Detection> found;
    for (const engine::BodySample& s : test::samplesOf(r)) {
        switch (rec.feed(s)) {
            case DumbbellCurlRecogniser::Press::Left:
                found.push_back({s.timestamp, "left"});
                break;
            case DumbbellCurlRecogniser::Press::Right:
                found.push_back({s.timestamp, "right"});
                break;
            case DumbbellCurlRecogniser::Press::Done:
                found.push_back({s.timestamp, "done"});
                break;
            case DumbbellCurlRecogniser::Press::None:
                break;
        }
    }
    return found;
}

// One lift too many fails the round: the count must be exact, DONE once and last.
TEST(DumbbellCurlRecogniser, FortyThreeCurlsAndArmsUpAreFortyThreeLiftsThenDone) {
    KeypointSynth::Options quick = test::noisy(18);
    quick.period = 0.6;
    KeypointSynth::Options shaky = test::noisy(19, 0.007f);
    shaky.dropout = 0.04f;
    for (const auto& r : {test::synth("curls_done", test::noisy(20)),
                          test::synth("curls_done", quick), test::synth("curls_done", shaky)}) {
        const auto found = pressesIn(r);
        const test::Score s =
            test::score(test::eventsNamed(r, {"left", "right", "done"}), found, 0.2, 0.35);
        // 43 lifts plus one done make 44. Fixing the number also catches a recording with too few
        // events, which a comparison of hits with events would let through.
        EXPECT_EQ(s.events, 44);
        EXPECT_EQ(s.hits, 44);
        EXPECT_EQ(s.falseAlarms, 0);
        // back() on an empty vector is undefined, so this has to be an ASSERT. A failure leaves
        // the whole test, skipping the remaining recordings and the recorded curls below.
        ASSERT_FALSE(found.empty());
        EXPECT_EQ(found.back().name, "done");
    }
    const auto r = test::recording("curls.ftkp");
    const test::Score s =
        test::score(test::eventsNamed(r, {"left", "right"}), pressesIn(r), 0.2, 0.35);
    EXPECT_EQ(s.hits, s.events);
    EXPECT_EQ(s.falseAlarms, 0);
}

// Not the chin-ups' hanging: both hands held up for a second is this station's DONE.
TEST(DumbbellCurlRecogniser, NoLiftOrDoneFromTheOtherStationsGestures) {
    for (const char* gesture :
         {"stand", "jumps", "squats", "arms", "lean", "walk", "knees", "punches"}) {
        EXPECT_TRUE(pressesIn(test::synth(gesture, test::noisy(21, 0.006f))).empty()) << gesture;
    }
}

}  // namespace
