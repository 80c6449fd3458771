/*
 * Plays lean recordings and other gestures through the dispatcher into the barbell lean
 * recogniser, and compares the presses it reports with the true leans.
 */
#include <gtest/gtest.h>

#include "games/barbell/BarbellLeanRecogniser.hpp"
#include "tests/games/RecogniserTestSupport.hpp"

namespace {

// Uses a new recogniser for each recording, so nothing carries over between them. Samples without
// a press are dropped, and the others keep their own timestamp.
std::vector<test::Detection> pressesIn(const engine::KeypointRecording& r) {
    BarbellLeanRecogniser rec;
    std::vector<test::Detection> found;
    for (const engine::BodySample& s : test::samplesOf(r)) {
        switch (rec.feed(s)) {
            case BarbellLeanRecogniser::Press::Left:
                found.push_back({s.timestamp, "left"});
                break;
            case BarbellLeanRecogniser::Press::Right:
                found.push_back({s.timestamp, "right"});
                break;
            case BarbellLeanRecogniser::Press::None:
                break;
        }
    }
    return found;
}

// A lean presses its side soon after it starts and keeps pressing while held; never the
// other side.
TEST(BarbellLeanRecogniser, ALeanPressesItsSideAndKeepsPressingWhileHeld) {
    // A second body set-up: a wide picture with the figure off centre.
    KeypointSynth::Options wide = test::noisy(12);
    wide.place.aspect = 16.0f / 9.0f;
    wide.place.centreX = 0.6f;
    for (const auto& r : {test::recording("lean.ftkp"), test::synth("lean", wide)}) {
        const auto truth = test::eventsNamed(r, {"left", "right"});
        const auto found = pressesIn(r);
        // Only the first press of each lean is matched, from its start to 0.35 s later. Repeats
        // during the hold count as false alarms here, so that number is left unchecked.
        const test::Score first = test::score(truth, found, 0.0, 0.35);
        EXPECT_EQ(first.hits, first.events);
        // The presses while held: each lean holds for about 0.6 s, so two or more more.
        EXPECT_GE(found.size(), 3 * truth.size());
        for (const test::Detection& d : found) {
            // Finds the latest lean begun by the time of the press; this relies on the events
            // being in time order.
            const engine::KeypointEvent* lean = nullptr;
            for (const auto& e : truth) {
                if (e.seconds <= d.seconds) lean = &e;
            }
            ASSERT_NE(lean, nullptr) << d.seconds;
            EXPECT_EQ(d.name, lean->name) << d.seconds;
            EXPECT_LT(d.seconds, lean->seconds + 1.5) << d.seconds;
        }
    }
}

TEST(BarbellLeanRecogniser, NoPressFromStandingJumpingSquattingOrWalking) {
    for (const char* gesture : {"stand", "jumps", "squats", "arms", "walk", "knees", "curls"}) {
        EXPECT_TRUE(pressesIn(test::synth(gesture, test::noisy(13, 0.006f))).empty()) << gesture;
    }
}

}  // namespace
