/*
 * Plays made-up pictures of people through the director and checks the samples a layer receives. A
 * picture is queued on the director, nothing arrives until the harness steps a frame, and the
 * layer then holds what was delivered, in order. Timestamps within one fixture have to grow,
 * because a picture no later than the last one is dropped. Smoothing also carries over from
 * picture to picture, so cases that must not influence each other build a fixture of their own.
 * Only the choice of the player is tested by a direct call, without a scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Director.hpp"
#include "engine/input/BodyDispatcher.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Scene.hpp"
#include "support/SceneHarness.hpp"

namespace {

using engine::BodyFrame;
using engine::BodyKeypoint;
using engine::BodyPart;
using engine::BodyPose;
using engine::BodySample;

// A person standing with its hips' middle at (cx, hipY), `h` tall (picture heights).
BodyPose standing(float cx, float hipY, float h = 0.5f, float conf = 0.9f) {
    BodyPose p;
    // Half the width of the shoulders. With the default h of 0.5 it is 0.1, so the shoulders of
    // standing(0.5f, 0.6f) lie at x 0.4 and 0.6, and the nose at y 0.6 - 0.275 = 0.325, since y
    // grows downwards.
    const float w = 0.2f * h;
    auto set = [&](BodyPart part, float x, float y) { p[part] = {cx + x, hipY + y, conf}; };
    set(BodyPart::Nose, 0, -0.55f * h);
    set(BodyPart::LeftShoulder, -w, -0.4f * h);
    set(BodyPart::RightShoulder, w, -0.4f * h);
    set(BodyPart::LeftElbow, -1.2f * w, -0.2f * h);
    set(BodyPart::RightElbow, 1.2f * w, -0.2f * h);
    set(BodyPart::LeftWrist, -1.2f * w, 0);
    set(BodyPart::RightWrist, 1.2f * w, 0);
    set(BodyPart::LeftHip, -0.6f * w, 0);
    set(BodyPart::RightHip, 0.6f * w, 0);
    set(BodyPart::LeftKnee, -0.6f * w, 0.22f * h);
    set(BodyPart::RightKnee, 0.6f * w, 0.22f * h);
    set(BodyPart::LeftAnkle, -0.6f * w, 0.44f * h);
    set(BodyPart::RightAnkle, 0.6f * w, 0.44f * h);
    return p;
}

// Keeps the order of `people`, so an index into the list is also the index in the frame. The copy
// is not bounded: the list has to fit into the frame's own array. Fields not set here, such as the
// aspect, keep their defaults.
BodyFrame frameOf(double t, std::vector<BodyPose> people) {
    BodyFrame f;
    f.timestamp = t;
    f.count = static_cast<int>(people.size());
    for (std::size_t i = 0; i < people.size(); ++i) f.people[i] = people[i];
    return f;
}

// Records pictures and tilts in one list, which makes their order relative to each other visible.
// A tilt is stored as a sample with the timestamp -1, a time that no picture in these tests has.
class BodyLayer : public engine::Layer {
public:
    BodyLayer() { init(); }
    void didSeeBody(const BodySample& s) override { seen.push_back(s); }
    void didAccelerate(engine::Acceleration*) override {
        BodySample s;
        s.timestamp = -1.0;
        seen.push_back(s);
    }
    std::vector<BodySample> seen;
};

// Runs a scene with one layer that listens to both kinds of input. The layer pointer is borrowed
// and is good only while the running scene holds the layer.
struct Fixture {
    test::SceneHarness h;
    BodyLayer* layer = nullptr;
    Fixture() {
        auto* scene = engine::Scene::create();
        layer = new BodyLayer();
        layer->setBodyEnabled(true);
        layer->setAccelerometerEnabled(true);
        scene->addChild(layer);
        // Gives up the reference that came with `new`; from here on the scene's own reference
        // keeps the layer alive.
        layer->release();
        h.run(scene);
    }
    void queue(const BodyFrame& f) { h.director()->queueBodyFrame(f); }
};

// The picture is queued before the tilt but delivered after it, so the order comes from the frame
// and not from the queueing.
TEST(BodyDispatcher, APictureReachesAnEnabledLayerOnTheNextFrameAfterTheOtherInput) {
    Fixture fx;
    fx.queue(frameOf(0.5, {standing(0.5f, 0.6f)}));
    fx.h.director()->queueAcceleration(0.1f, 0, 0, 0);
    EXPECT_TRUE(fx.layer->seen.empty());
    fx.h.step();
    ASSERT_EQ(fx.layer->seen.size(), 2u);
    EXPECT_EQ(fx.layer->seen[0].timestamp, -1.0);  // the tilt came first
    EXPECT_TRUE(fx.layer->seen[1].present);
    EXPECT_EQ(fx.layer->seen[1].timestamp, 0.5);
    EXPECT_EQ(fx.layer->seen[1].people, 1);
    // One queued picture is enough to count as a source; no separate registration is made.
    EXPECT_TRUE(fx.h.director()->getBodyDispatcher()->hasSource());

    fx.layer->setBodyEnabled(false);
    fx.queue(frameOf(0.6, {standing(0.5f, 0.6f)}));
    fx.h.step();
    EXPECT_EQ(fx.layer->seen.size(), 2u);
}

TEST(BodyDispatcher, WithoutASourceNothingIsDeliveredAndCameraPlayIsOff) {
    Fixture fx;
    // Frames without a picture must not produce samples, not even ones that say nobody is present.
    fx.h.step(5);
    EXPECT_TRUE(fx.layer->seen.empty());
    EXPECT_FALSE(fx.h.director()->getBodyDispatcher()->hasSource());
}

TEST(BodyDispatcher, PicturesQueuedFromAnotherThreadArriveInOrderKeepingTheNewest) {
    Fixture fx;
    std::thread camera([&] {
        for (int i = 1; i <= 20; ++i) fx.queue(frameOf(i / 30.0, {standing(0.5f, 0.6f)}));
    });
    // Joining before the step puts all 20 pictures in the queue before any is delivered, so what
    // overflows does not depend on thread timing.
    camera.join();
    fx.h.step();
    ASSERT_EQ(fx.layer->seen.size(),
              static_cast<std::size_t>(engine::BodyDispatcher::kPendingCapacity));
    // The oldest are the ones lost: pictures 13 to 20 remain, which is 8 of them. The 13 follows
    // from the capacity and has to change along with it.
    for (std::size_t i = 0; i < fx.layer->seen.size(); ++i) {
        EXPECT_DOUBLE_EQ(fx.layer->seen[i].timestamp, (13 + static_cast<int>(i)) / 30.0);
    }
}

TEST(BodyDispatcher, BadPicturesAreDroppedWholeAndBadPointsAreNotSeen) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        BodyKeypoint point;  // put on the nose
        bool kept;
    };
    const Case cases[] = {
        {"a good point", {0.5f, 0.2f, 0.8f}, true},
        {"x not a number", {nan, 0.2f, 0.8f}, false},
        {"y infinite", {0.5f, inf, 0.8f}, false},
        {"x right of the picture", {1.01f, 0.2f, 0.8f}, false},
        {"y above the picture", {0.5f, -0.01f, 0.8f}, false},
        {"confidence above 1", {0.5f, 0.2f, 1.5f}, false},
        {"confidence below 0", {0.5f, 0.2f, -0.1f}, false},
        {"confidence not a number", {0.5f, 0.2f, nan}, false},
        {"on the edges", {1.0f, 0.0f, 1.0f}, true},
    };
    for (const Case& c : cases) {
        // A fresh fixture for each case, since they all use the timestamp 1.0 and a second picture
        // with it would be dropped.
        Fixture fx;
        BodyPose p = standing(0.5f, 0.6f);
        p[BodyPart::Nose] = c.point;
        fx.queue(frameOf(1.0, {p}));
        fx.h.step();
        ASSERT_EQ(fx.layer->seen.size(), 1u) << c.what;
        const BodySample& s = fx.layer->seen[0];
        EXPECT_TRUE(s.present) << c.what;
        EXPECT_EQ(s.pose.seen(BodyPart::Nose), c.kept) << c.what;
        if (c.kept) {
            EXPECT_FLOAT_EQ(s.pose[BodyPart::Nose].x, c.point.x) << c.what;
        }
        // A bad nose costs only the nose; the other points of the same person still come through.
        EXPECT_FLOAT_EQ(s.pose[BodyPart::LeftHip].y, 0.6f) << c.what;
    }

    // Seven pictures are queued, few enough that none is pushed out. Three fall to their
    // timestamps, leaving those of 1.0, 1.1, 1.2 and 1.3 as samples 0 to 3.
    Fixture fx;
    fx.queue(frameOf(1.0, {standing(0.5f, 0.6f)}));
    fx.queue(frameOf(std::numeric_limits<double>::quiet_NaN(), {standing(0.5f, 0.6f)}));
    fx.queue(frameOf(1.0, {standing(0.5f, 0.6f)}));  // not after the last
    fx.queue(frameOf(0.9, {standing(0.5f, 0.6f)}));  // before it
    BodyFrame tooMany = frameOf(1.1, {standing(0.5f, 0.6f)});
    // A wrong count does not cost the picture: 99 is cut to the maximum and -3 below becomes 0,
    // which reads as nobody present.
    tooMany.count = 99;
    fx.queue(tooMany);
    BodyFrame negative = frameOf(1.2, {standing(0.5f, 0.6f)});
    negative.count = -3;
    fx.queue(negative);
    BodyFrame flat = frameOf(1.3, {standing(0.5f, 0.6f)});
    // An aspect that is not finite is replaced by 4:3, and the picture is kept.
    flat.aspect = std::numeric_limits<float>::infinity();
    fx.queue(flat);
    fx.h.step();
    ASSERT_EQ(fx.layer->seen.size(), 4u);
    EXPECT_FLOAT_EQ(fx.layer->seen[3].aspect, 4.0f / 3.0f);
    EXPECT_EQ(fx.layer->seen[1].people, BodyFrame::kMaxPeople);
    EXPECT_EQ(fx.layer->seen[2].people, 0);
    EXPECT_FALSE(fx.layer->seen[2].present);
}

TEST(BodyDispatcher, ThePlayerIsTheLargestMostCentralPersonInView) {
    // The largest person of all the cases, so only the unseen hips can keep this one from being
    // chosen.
    BodyPose noHips = standing(0.5f, 0.6f, 0.8f);
    noHips[BodyPart::LeftHip].confidence = 0.1f;
    noHips[BodyPart::RightHip].confidence = 0.1f;
    // One hip that is seen is enough to remain a candidate.
    BodyPose oneHipLost = standing(0.5f, 0.6f, 0.5f);
    oneHipLost[BodyPart::LeftHip].confidence = 0.1f;
    struct Case {
        const char* what;
        std::vector<BodyPose> people;
        int player;
    };
    const Case cases[] = {
        {"nobody", {}, -1},
        {"one child", {standing(0.3f, 0.6f)}, 0},
        {"the larger of two in the middle",
         {standing(0.45f, 0.6f, 0.3f), standing(0.55f, 0.6f, 0.5f)},
         1},
        {"the child in the middle, not the larger bystander at the edge",
         {standing(0.92f, 0.5f, 0.6f), standing(0.5f, 0.6f, 0.45f)},
         1},
        {"not one whose hips are not seen", {noHips, standing(0.3f, 0.6f, 0.3f)}, 1},
        {"nobody in view", {noHips}, -1},
        {"one with a hip lost for a picture", {oneHipLost}, 0},
    };
    // The result is an index into the frame's people, or -1 when nobody qualifies.
    for (const Case& c : cases) {
        EXPECT_EQ(engine::BodyDispatcher::choosePlayer(frameOf(0, c.people)), c.player) << c.what;
    }
}

// The hips' height as the game sees it, for a still child whose points shake.
TEST(BodyDispatcher, SmoothingCalmsAStillChildAndFollowsAMoveQuickly) {
    Fixture fx;
    std::vector<float> rawY;
    // A fixed seed gives the same shaking on every run. The unsigned product wraps around by
    // definition, and the shift leaves out the low bits, which vary least in such a generator. The
    // result lies between -0.01 and 0.01.
    unsigned seed = 12345;
    auto noise = [&] {
        seed = seed * 1103515245u + 12345u;
        return (static_cast<float>((seed >> 8) & 0xffff) / 65535.0f - 0.5f) * 0.02f;
    };
    for (int i = 1; i <= 90; ++i) {
        BodyPose p = standing(0.5f, 0.6f + noise());
        rawY.push_back(p[BodyPart::LeftHip].y);
        fx.queue(frameOf(i / 30.0, {p}));
        // The game steps twice for each picture, yet a picture is delivered once: 90 pictures make
        // 90 samples.
        fx.h.step(2);
    }
    // Jitter: the mean change from one picture to the next, once the filter has settled.
    auto jitter = [](auto begin, auto end, auto get) {
        // Needs at least two values, or the division below is by zero. The 60 values left after
        // the first 30 give 59 differences.
        float sum = 0;
        int n = 0;
        for (auto it = begin + 1; it != end; ++it, ++n) sum += std::abs(get(*it) - get(*(it - 1)));
        return sum / static_cast<float>(n);
    };
    const auto& seen = fx.layer->seen;
    ASSERT_EQ(seen.size(), 90u);
    const float rawJitter = jitter(rawY.begin() + 30, rawY.end(), [](float v) { return v; });
    const float smoothJitter = jitter(seen.begin() + 30, seen.end(), [](const BodySample& s) {
        return s.pose[BodyPart::LeftHip].y;
    });
    EXPECT_LT(smoothJitter, rawJitter / 3.0f);

    // A jump's rise of a tenth of the picture in 0.2 s: smoothed, it is most of the way up
    // within 0.1 s after the raw points get there.
    for (int i = 1; i <= 12; ++i) {
        // Falls from 0.6 to 0.5 by the sixth picture and stays there. The timestamps go on from
        // 3.0, the time of the last still picture.
        const float y = 0.6f - 0.1f * std::min(1.0f, i / 6.0f);
        fx.queue(frameOf(3.0 + i / 30.0, {standing(0.5f, y)}));
        fx.h.step(2);
    }
    // Sample 90 is the first of the jump, so 98 is its ninth picture, three pictures or 0.1 s
    // after the top. The hip must be above 0.52 by then, which is 80% of the rise.
    EXPECT_LT(fx.layer->seen[90 + 8].pose[BodyPart::LeftHip].y, 0.6f - 0.08f);
}

TEST(BodyDispatcher, TheSameRecordingGivesTheSameSamplesBitForBit) {
    std::vector<std::vector<float>> runs;
    for (int run = 0; run < 2; ++run) {
        Fixture fx;
        for (int i = 1; i <= 40; ++i) {
            // The positions change from picture to picture in a fixed pattern, so the smoothing
            // has something to work on.
            fx.queue(frameOf(i / 30.0, {standing(0.5f + 0.002f * static_cast<float>(i % 7),
                                                 0.6f - 0.003f * static_cast<float>(i % 5))}));
            fx.h.step();
        }
        std::vector<float> ys;
        for (const BodySample& s : fx.layer->seen) ys.push_back(s.pose[BodyPart::Nose].x);
        runs.push_back(ys);
    }
    // Compared exactly and without a tolerance, because a recording has to replay to identical
    // values.
    EXPECT_EQ(runs[0], runs[1]);
}

TEST(BodyDispatcher, AnotherPlayerOrOneBackInViewStartsTheSmoothingAfresh) {
    Fixture fx;
    for (int i = 1; i <= 10; ++i) {
        fx.queue(frameOf(i / 30.0, {standing(0.3f, 0.6f)}));
        fx.h.step();
    }
    fx.queue(frameOf(11 / 30.0, {standing(0.7f, 0.6f)}));
    fx.h.step();
    // Had the smoothing gone on from 0.3, the nose would lie somewhere between 0.3 and 0.7.
    EXPECT_FLOAT_EQ(fx.layer->seen.back().pose[BodyPart::Nose].x, 0.7f);

    // Missed for a picture, the child is still the same: the smoothing goes on.
    fx.queue(frameOf(12 / 30.0, {}));
    fx.h.step();
    EXPECT_FALSE(fx.layer->seen.back().present);
    fx.queue(frameOf(13 / 30.0, {standing(0.65f, 0.6f)}));
    fx.h.step();
    // Still pulled towards the earlier 0.7, which shows that the state outlived the empty picture.
    EXPECT_GT(fx.layer->seen.back().pose[BodyPart::Nose].x, 0.65f);
    // Away for a second, whoever comes back starts afresh.
    fx.queue(frameOf(14 / 30.0, {}));
    // Both pictures are delivered by the one step below, and the last sample is the one of the
    // return. The time away is judged by the timestamps, not by the frames stepped.
    fx.queue(frameOf(44 / 30.0, {standing(0.6f, 0.6f)}));
    fx.h.step();
    EXPECT_FLOAT_EQ(fx.layer->seen.back().pose[BodyPart::Nose].x, 0.6f);
}

TEST(BodyDispatcher, AStoppedGameDropsThePicturesOfItsPause) {
    Fixture fx;
    fx.h.director()->stopAnimation();
    fx.queue(frameOf(1.0, {standing(0.5f, 0.6f)}));
    fx.h.step();
    fx.h.director()->startAnimation();
    // The second step, taken after the restart, shows that the picture was dropped and not merely
    // held back until the game ran again.
    fx.h.step();
    EXPECT_TRUE(fx.layer->seen.empty());
}

}  // namespace
