/*
 * Each recording is played sample by sample into its own PunchRecogniser, and what comes out is
 * scored against the "punch" events the recording itself carries. One test needs a hit for each
 * event and no false alarm, the other needs silence on gestures that hold no punch.
 */
#include <gtest/gtest.h>

#include "games/boxing/PunchRecogniser.hpp"
#include "tests/games/RecogniserTestSupport.hpp"

namespace {

std::vector<test::Detection> punchesIn(const engine::KeypointRecording& r) {
    PunchRecogniser rec;
    std::vector<test::Detection> found;
    for (const engine::BodySample& s : test::samplesOf(r)) {
        // Zero from feed means no punch on this sample; other results are the place. The
        // multiplication makes it a double, since braces refuse an implicit int to double
        // conversion.
        if (const int place = rec.feed(s)) found.push_back({s.timestamp, "punch", 1.0 * place});
    }
    return found;
}

TEST(PunchRecogniser, EachPunchIsThePlaceItWentToOnce) {
    KeypointSynth::Options quick = test::noisy(25);
    quick.period = 0.5;
    KeypointSynth::Options far = test::noisy(26);
    far.place.height = 0.4f;
    far.place.centreX = 0.4f;
    KeypointSynth::Options crowd = test::noisy(27);
    crowd.bystander = true;
    for (const auto& r : {test::recording("punches.ftkp"), test::synth("punches", quick),
                          test::synth("punches", far), test::synth("punches", crowd)}) {
        const auto truth = test::eventsNamed(r, {"punch"});
        const test::Score s = test::score(truth, punchesIn(r), 0.05, 0.3, true);
        EXPECT_EQ(s.hits, s.events);
        EXPECT_EQ(s.falseAlarms, 0);
        int places[4] = {};
        for (const auto& e : truth) ++places[static_cast<int>(e.value)];
        // One zero count makes the product zero: 4, 3 and 0 punches fail. It also rejects an empty
        // truth, which would pass the checks above as 0 == 0.
        EXPECT_GT(places[1] * places[2] * places[3], 0) << "every place punched";
    }
}

TEST(PunchRecogniser, NoPunchFromJumpingWalkingOrTheOtherStationsGestures) {
    for (const char* gesture : {"stand", "jumps", "squats", "lean", "walk", "knees"}) {
        EXPECT_TRUE(punchesIn(test::synth(gesture, test::noisy(28, 0.006f))).empty()) << gesture;
    }
}

}  // namespace
