/*
 * Steps the director frame by frame and compares the frame numbers on which callbacks ran with the
 * expected ones. The expected values rest on 60 frames to the second, and on an interval being
 * rounded up to whole frames and counted afresh after each firing. A node under test records frame
 * numbers itself, and must sit in a running scene before it is scheduled.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Director.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/Scene.hpp"
#include "support/SceneHarness.hpp"

namespace {

class Ticker : public engine::Node {
public:
    std::vector<std::uint64_t> fired;
    std::vector<std::uint64_t> updated;
    bool renewEachUpdate = false;
    float interval = 0;

    void tick(float) { fired.push_back(engine::Director::getInstance()->getTotalFrames()); }
    // Records first, then removes its own schedule while the scheduler is still inside the call.
    void tickOnceThenStop(float) {
        tick(0);
        unschedule(schedule_selector(Ticker::tickOnceThenStop));
    }
    void update(float) override {
        updated.push_back(engine::Director::getInstance()->getTotalFrames());
        // Runs on each update, so it often asks again while the earlier request is still pending.
        if (renewEachUpdate) scheduleOnce(schedule_selector(Ticker::tick), interval);
    }
};

// The scene owns the ticker once the creation reference is released, so the returned pointer is
// borrowed. Running the scene uses up no counted frame: the first step afterwards is frame 1.
Ticker* addTicker(test::SceneHarness& h) {
    auto* scene = engine::Scene::create();
    auto* t = new Ticker();
    scene->addChild(t);
    t->release();
    h.run(scene);
    return t;
}

struct IntervalCase {
    float interval;
    std::vector<std::uint64_t> firstFires;  // frames, scheduled before frame 1
};

class SchedulerInterval : public ::testing::TestWithParam<IntervalCase> {};

TEST_P(SchedulerInterval, RepeatingScheduleFiresOnTheseFrames) {
    test::SceneHarness h;
    Ticker* t = addTicker(h);
    t->schedule(schedule_selector(Ticker::tick), GetParam().interval);
    // Steps exactly to the last expected frame, so the list must not be empty. Comparing whole
    // lists also catches a firing too many in between.
    h.step(static_cast<int>(GetParam().firstFires.back()));
    EXPECT_EQ(t->fired, GetParam().firstFires);
}

// An interval of 0.02 s is 1.2 frames and so takes 2, firing on 2, 4, 6, 8; the spare 0.8 is not
// carried over. 0.05 s is 3 frames, and anything up to one frame fires on each.
INSTANTIATE_TEST_SUITE_P(
    Cases, SchedulerInterval,
    ::testing::Values(IntervalCase{0.0f, {1, 2, 3, 4}}, IntervalCase{0.001f, {1, 2, 3}},
                      IntervalCase{0.00001f, {1, 2, 3}}, IntervalCase{1.0f / 60.0f, {1, 2, 3}},
                      IntervalCase{0.02f, {2, 4, 6, 8}}, IntervalCase{0.05f, {3, 6, 9}},
                      IntervalCase{1.0f, {60, 120}}));

TEST(Scheduler, ThirtySixStepsOfTwoHundredthsTakeOnePointTwoSeconds) {
    test::SceneHarness h;
    Ticker* t = addTicker(h);
    t->schedule(schedule_selector(Ticker::tick), 0.02f);
    h.step(72);
    // 36 firings of 2 frames each make 72 frames, or 1.2 s. The size check is fatal because back()
    // needs an element.
    ASSERT_EQ(t->fired.size(), 36u);
    EXPECT_EQ(t->fired.back(), 72u);
}

TEST(Scheduler, OneShotRenewedEveryFrameWhilePendingFiresEveryThirdFrame) {
    test::SceneHarness h;
    Ticker* t = addTicker(h);
    t->interval = 0.02f;
    t->renewEachUpdate = true;
    t->scheduleUpdate();
    h.step(12);
    // Requested in the update of frame 1, fires on 3; requested again on 4, fires on 6 ...
    EXPECT_EQ(t->fired, (std::vector<std::uint64_t>{3, 6, 9, 12}));
}

TEST(Scheduler, OneSecondOneShotFiresSixtyFramesAfterTheRequest) {
    test::SceneHarness h;
    Ticker* t = addTicker(h);
    h.step(5);
    // Asked for after frame 5, so it is due on 5 + 60 = 65. The steps run on to frame 205 to show
    // that it does not repeat.
    t->scheduleOnce(schedule_selector(Ticker::tick), 1.0f);
    h.step(200);
    EXPECT_EQ(t->fired, (std::vector<std::uint64_t>{65}));
}

TEST(Scheduler, RenewingKeepsTheCountGoing) {
    test::SceneHarness h;
    Ticker* t = addTicker(h);
    t->schedule(schedule_selector(Ticker::tick), 0.1f);  // 6 frames
    h.step(3);
    // Three of the six frames have been counted. The same callback with the same interval keeps
    // that count, so it fires on 6, where a restart would give 9.
    t->schedule(schedule_selector(Ticker::tick), 0.1f);
    h.step(3);
    EXPECT_EQ(t->fired, (std::vector<std::uint64_t>{6}));
}

TEST(Scheduler, UnschedulingFromInsideTheCallbackIsSafe) {
    test::SceneHarness h;
    Ticker* t = addTicker(h);
    t->schedule(schedule_selector(Ticker::tickOnceThenStop), 0.0f);
    h.step(5);
    EXPECT_EQ(t->fired, (std::vector<std::uint64_t>{1}));
    EXPECT_FALSE(t->isScheduled(schedule_selector(Ticker::tickOnceThenStop)));
}

TEST(Scheduler, CoveredSceneStopsAndContinuesUnchanged) {
    test::SceneHarness h;
    Ticker* t = addTicker(h);
    t->scheduleUpdate();
    t->schedule(schedule_selector(Ticker::tick), 0.1f);
    h.step(3);
    h.director()->pushScene(engine::Scene::create());
    h.step(1);  // frame 4 still runs the covered scene; the switch happens at its end
    h.step(50);
    // Updates ran on frames 1 to 4, while frames 5 to 54 belonged to the pushed scene.
    EXPECT_EQ(t->updated.size(), 4u);
    h.director()->popScene();
    h.step(1);  // frame 55: the pop happens at the end of it
    h.step(2);  // frames 56, 57: the timer counted 4 frames before, 2 more make 6
    EXPECT_EQ(t->fired, (std::vector<std::uint64_t>{57}));
    EXPECT_EQ(t->updated.size(), 6u);
}

}  // namespace
