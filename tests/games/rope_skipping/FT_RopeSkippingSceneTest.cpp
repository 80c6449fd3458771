#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.hpp"
#include "games/rope_skipping/FT_RopeSkippingScene.hpp"
#include "games/rope_skipping/FatManTag.hpp"
#include "games/rope_skipping/RopeTag.hpp"
#include "support/SceneHarness.hpp"
#include "tests/games/FT_MiniGameTestSupport.hpp"

namespace {

// Frames counted from the frame on which the countdown starts play (frame 0). The rope
// steps every second frame from frame 2; its counter starts at 20, so 36 steps (frame 72)
// bring it to the feet frame, which the man sees on the next two frames. Without a trip
// the feet frame comes back every 37 steps (74 frames).
constexpr int kFirstFeetFrame = 73;
constexpr int kPassPeriod = 74;
// A trip stops the rope for 60 frames (the trip frame counts) and skips one rope frame, so
// a man who never presses trips every 130 frames.
constexpr int kTripPeriod = 130;
constexpr int kRoundFrames = 1800;
// A jump pressed on frame P takes its steps on P+2, P+5, ..., P+17; the man checks the rope
// before the step of his frame, so he counts as in the air on frames P+3 to P+14.
constexpr int kAirFrom = 3;
constexpr int kAirTo = 14;

class RopeSkippingRound : public ::testing::Test {
protected:
    void SetUp() override {
        h.run(FT_RopeSkippingScene::scene());
        h.step();
        auto found = test::SceneHarness::findByClass(h.running(), "FT_RopeSkippingScene");
        ASSERT_EQ(found.size(), 1u);
        game = dynamic_cast<FT_RopeSkippingScene*>(found[0]);
        man = game->getMan();
        rope = game->getRope();
    }

    void startPlay() {
        for (int i = 0; i < 300 && game->getPhase() == FT_RopeSkippingScene::Phase::Waiting; ++i) {
            h.step();
        }
        ASSERT_EQ(game->getPhase(), FT_RopeSkippingScene::Phase::Playing);
        clock.markStart();
    }

    /// A tap on the jump button whose release, and so the press, falls on frame k.
    void pressAt(int k) {
        clock.runTo(k - 2);
        const engine::Vec2 at = jumpButton();
        h.down(at.x, at.y);
        h.up(at.x, at.y);
    }

    /// Presses so that the man is in the air over every feet frame before `until`.
    void jumpOverEveryPassBefore(int until) {
        for (int feet = kFirstFeetFrame; feet < until; feet += kPassPeriod) pressAt(feet - 8);
    }

    engine::Vec2 jumpButton() {
        auto items = test::SceneHarness::findByImage(h.running(), "jump1.png");
        EXPECT_FALSE(items.empty());
        return items.empty() ? engine::Vec2{} : test::SceneHarness::centreOf(items[0]);
    }

    int effects(const std::string& file) const {
        const auto calls = h.audioCalls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), "playEffect " + file));
    }
    static std::string lastPart(const std::string& name) {
        return name.substr(name.rfind('/') + 1);
    }
    std::string manImage() const { return lastPart(man->resourceName()); }
    std::string ropeImage() const { return lastPart(rope->resourceName()); }

    test::SceneHarness h{480, 800};
    test::RoundClock clock{h};
    FT_RopeSkippingScene* game = nullptr;
    FatManTag* man = nullptr;
    RopeTag* rope = nullptr;
};

TEST_F(RopeSkippingRound, FirstPassAtTheFeetComes36StepsAfterTheStartAndTripsAManWhoNeverPresses) {
    EXPECT_EQ(ropeImage(), "ts_20.png");
    startPlay();
    for (int step = 1; step <= 36; ++step) {
        clock.runTo(2 * step);
        ASSERT_EQ(rope->getFrameCounter(), 20 + step) << "rope step " << step;
    }
    EXPECT_EQ(ropeImage(), "ts_18.png");
    EXPECT_EQ(game->getPhase(), FT_RopeSkippingScene::Phase::Playing);
    EXPECT_EQ(effects("impact.mp3"), 0);

    clock.runTo(kFirstFeetFrame);
    EXPECT_EQ(game->getPhase(), FT_RopeSkippingScene::Phase::Tripped);
    EXPECT_EQ(manImage(), "ren1_1.png");
    EXPECT_FALSE(rope->isTurning());
    EXPECT_EQ(effects("impact.mp3"), 1);

    // Down for 60 frames, the rope frozen at his feet; then one frame past them.
    clock.runTo(kFirstFeetFrame + 58);
    EXPECT_EQ(game->getPhase(), FT_RopeSkippingScene::Phase::Tripped);
    EXPECT_EQ(ropeImage(), "ts_18.png");
    EXPECT_EQ(manImage(), "ren1_1.png");
    clock.runTo(kFirstFeetFrame + 59);
    EXPECT_EQ(game->getPhase(), FT_RopeSkippingScene::Phase::Playing);
    EXPECT_EQ(manImage(), "ren1.png");
    EXPECT_EQ(ropeImage(), "ts_20.png");
    EXPECT_EQ(game->getScore(), 0);
    EXPECT_EQ(effects("impact.mp3"), 1);

    clock.runTo(kFirstFeetFrame + kTripPeriod - 1);
    EXPECT_EQ(game->getPhase(), FT_RopeSkippingScene::Phase::Playing);
    clock.runTo(kFirstFeetFrame + kTripPeriod);
    EXPECT_EQ(game->getPhase(), FT_RopeSkippingScene::Phase::Tripped);
    EXPECT_EQ(effects("impact.mp3"), 2);
}

TEST_F(RopeSkippingRound, TheTapHintTapsOnTheJumpButtonEveryQuarterSecond) {
    const engine::Sprite* hint = game->getTapHint().sprite();
    ASSERT_NE(hint, nullptr);
    const engine::Vec2 at = test::SceneHarness::centreOf(hint);
    EXPECT_NEAR(at.x, jumpButton().x, 0.5f);
    EXPECT_NEAR(at.y, jumpButton().y, 0.5f);

    // Pressed hand first, then the raised one, 15 frames each, for as long as nobody jumps.
    std::vector<std::string> shown;
    std::vector<int> changes;
    for (int frame = 0; frame < 125; ++frame) {
        const std::string image = lastPart(hint->resourceName());
        if (shown.empty() || shown.back() != image) {
            shown.push_back(image);
            changes.push_back(frame);
        }
        h.step();
    }
    ASSERT_GE(shown.size(), 8u);
    EXPECT_EQ(shown[0], "shou2.png");
    for (std::size_t i = 1; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i], i % 2 ? "shou1.png" : "shou2.png");
        if (i >= 2) {
            EXPECT_EQ(changes[i] - changes[i - 1], 15) << "change " << i;
        }
    }
}

TEST_F(RopeSkippingRound, PressesInTheAirOrWhileTrippedAreIgnoredWithoutSound) {
    startPlay();
    pressAt(kFirstFeetFrame + 7);  // tripped
    EXPECT_FALSE(man->isJumping());
    EXPECT_EQ(effects("jump.mp3"), 0);
    EXPECT_FALSE(game->getTapHint().isDismissed());
    EXPECT_TRUE(game->getTapHint().sprite()->isVisible());

    const int firstJump = kFirstFeetFrame + 70;  // after the trip
    pressAt(firstJump);
    EXPECT_TRUE(man->isJumping());
    EXPECT_EQ(effects("jump.mp3"), 1);
    EXPECT_TRUE(game->getTapHint().isDismissed());
    EXPECT_FALSE(game->getTapHint().sprite()->isVisible());

    pressAt(firstJump + 8);  // raised
    clock.runTo(firstJump + 17);
    EXPECT_EQ(effects("jump.mp3"), 1);
    EXPECT_EQ(man->getJumpStep(), 6) << "the ignored press must not add steps";
    EXPECT_FALSE(man->isJumping());

    pressAt(firstJump + 20);  // landed: a new jump
    EXPECT_EQ(effects("jump.mp3"), 2);
}

TEST_F(RopeSkippingRound, AJumpStepsEveryThirdFrameAndRisesForTwoSteps) {
    startPlay();
    const int press = 10;
    pressAt(press);
    struct Seen {
        int frame;
        int jumpStep;
        const char* image;
        float y;
    };
    const Seen table[] = {
        {press + 1, 0, "ren1.png", 96},   {press + 2, 1, "ren1.png", 96},
        {press + 5, 2, "ren2.png", 96},   {press + 8, 3, "ren2.png", 116},
        {press + 11, 4, "ren2.png", 116}, {press + 14, 5, "ren2.png", 96},
        {press + 16, 5, "ren2.png", 96},  {press + 17, 6, "ren1.png", 96},
    };
    for (const Seen& s : table) {
        clock.runTo(s.frame);
        EXPECT_EQ(man->getJumpStep(), s.jumpStep) << "frame " << s.frame;
        EXPECT_EQ(manImage(), s.image) << "frame " << s.frame;
        EXPECT_FLOAT_EQ(man->getPositionY(), s.y) << "frame " << s.frame;
    }
    EXPECT_FALSE(man->isJumping());
}

TEST_F(RopeSkippingRound, AtMostOnePointPerJumpThoughBothFeetFramesFindHimInTheAir) {
    startPlay();
    const int press = kFirstFeetFrame - 8;
    ASSERT_LE(press + kAirFrom, kFirstFeetFrame);
    ASSERT_GE(press + kAirTo, kFirstFeetFrame + 1);
    pressAt(press);
    clock.runTo(kFirstFeetFrame);
    EXPECT_EQ(game->getScore(), 1);
    EXPECT_TRUE(man->hasScored());
    clock.runTo(press + 20);
    EXPECT_EQ(game->getScore(), 1);
    EXPECT_EQ(game->getPhase(), FT_RopeSkippingScene::Phase::Playing);
    EXPECT_FALSE(man->hasScored()) << "cleared at the landing for the next jump";
}

TEST_F(RopeSkippingRound, OnePassCanGiveAPointOnItsFirstFrameAndATripOnItsSecond) {
    startPlay();
    const int press = kFirstFeetFrame - kAirTo;  // still in the air on the first feet frame only
    pressAt(press);
    clock.runTo(kFirstFeetFrame);
    EXPECT_EQ(game->getScore(), 1);
    EXPECT_EQ(game->getPhase(), FT_RopeSkippingScene::Phase::Playing);
    clock.runTo(kFirstFeetFrame + 1);
    EXPECT_EQ(game->getScore(), 1);
    EXPECT_EQ(game->getPhase(), FT_RopeSkippingScene::Phase::Tripped);
    EXPECT_EQ(effects("impact.mp3"), 1);

    // The landing step was already asked for when he tripped: it still comes, during the
    // trip, and finishes the jump, so the next press after the trip is a whole jump.
    clock.runTo(press + 17);
    EXPECT_EQ(man->getJumpStep() % FatManTag::kStepsPerJump, 0);
    EXPECT_FALSE(man->isJumping());
    EXPECT_FALSE(man->hasScored());
    const int next = kFirstFeetFrame + 70;
    pressAt(next);
    clock.runTo(next + 8);
    EXPECT_FLOAT_EQ(man->getPositionY(), 116.0f);
}

class LateTakeOff : public RopeSkippingRound, public ::testing::WithParamInterface<int> {};

// A press 0 to 2 frames before the feet frame has not left the ground when the rope comes:
// he trips, and the jump is called off with the trip. If its first step still fired he
// would stand with the counter of a man in the air and the rope would go through him.
TEST_P(LateTakeOff, TripsAndCallsTheJumpOff) {
    startPlay();
    pressAt(GetParam());
    clock.runTo(kFirstFeetFrame);
    EXPECT_EQ(game->getPhase(), FT_RopeSkippingScene::Phase::Tripped);
    EXPECT_EQ(effects("jump.mp3"), 1);
    clock.runTo(kFirstFeetFrame + 10);
    EXPECT_EQ(man->getJumpStep(), 0);
    EXPECT_FLOAT_EQ(man->getPositionY(), 96.0f);
    EXPECT_EQ(manImage(), "ren1_1.png");

    clock.runTo(kFirstFeetFrame + kTripPeriod);
    EXPECT_EQ(game->getPhase(), FT_RopeSkippingScene::Phase::Tripped) << "the next pass trips him";
    EXPECT_EQ(game->getScore(), 0);
}

INSTANTIATE_TEST_SUITE_P(PressFrames, LateTakeOff,
                         ::testing::Values(kFirstFeetFrame - 2, kFirstFeetFrame - 1,
                                           kFirstFeetFrame));

TEST_F(RopeSkippingRound, TimeRunningOutDuringATripEndsTheRoundAtOnce) {
    startPlay();
    const int lastTrip = kFirstFeetFrame + 13 * kTripPeriod;
    const int end = kRoundFrames - 1;  // the frame on which the timer reaches 0
    ASSERT_LT(lastTrip, end);
    ASSERT_GT(lastTrip + 59, end);
    clock.runTo(end - 1);
    EXPECT_EQ(game->getPhase(), FT_RopeSkippingScene::Phase::Tripped);
    EXPECT_EQ(game->getRoundTimer(), 1);
    EXPECT_TRUE(test::SceneHarness::findByClass(h.running(), "FT_GameOver").empty());

    clock.runTo(end);
    EXPECT_EQ(game->getPhase(), FT_RopeSkippingScene::Phase::Over);
    EXPECT_EQ(game->getRoundTimer(), 0);
    EXPECT_EQ(test::SceneHarness::findByClass(h.running(), "FT_GameOver").size(), 1u);
    EXPECT_EQ(manImage(), "ren1.png");
    EXPECT_EQ(ropeImage(), "ts_20.png");
    EXPECT_EQ(game->getScore(), 0);

    clock.runTo(end + 200);
    EXPECT_EQ(game->getPhase(), FT_RopeSkippingScene::Phase::Over);
    EXPECT_EQ(manImage(), "ren1.png");
    EXPECT_EQ(ropeImage(), "ts_20.png");
    EXPECT_EQ(effects("impact.mp3"), 14);
}

// A round that ends in the middle of a jump leaves the man standing on the ground, not
// frozen in the air in the jumping pose by a step that was still pending.
TEST_F(RopeSkippingRound, ARoundEndingMidJumpLeavesTheRopeOnFrame20AndTheManStanding) {
    startPlay();
    jumpOverEveryPassBefore(kRoundFrames);
    const int end = kRoundFrames - 1;
    pressAt(end - 9);
    clock.runTo(end - 1);
    ASSERT_FLOAT_EQ(man->getPositionY(), 116.0f) << "raised when the time runs out";
    clock.runTo(end + 30);
    EXPECT_EQ(game->getPhase(), FT_RopeSkippingScene::Phase::Over);
    EXPECT_EQ(game->getScore(), 24);
    EXPECT_EQ(effects("impact.mp3"), 0);
    EXPECT_EQ(manImage(), "ren1.png");
    EXPECT_FLOAT_EQ(man->getPositionY(), 96.0f);
    EXPECT_EQ(ropeImage(), "ts_20.png");
    EXPECT_FALSE(rope->isScheduled(schedule_selector(RopeTag::RopeAction)));
}

// The rope changes sides where its turn passes the man: behind him from frame 20, in
// front of him from frame 0, drawn after him whenever it is in front.
TEST_F(RopeSkippingRound, TheRopeIsDrawnBehindTheManOnFrames20To36AndInFrontOn0To19) {
    auto drawnAfterMan = [&] {
        const auto& children = game->getChildren();
        const auto manAt = std::find(children.begin(), children.end(), man);
        const auto ropeAt = std::find(children.begin(), children.end(), rope);
        return ropeAt > manAt;
    };
    EXPECT_TRUE(drawnAfterMan()) << "before the first step";
    startPlay();
    // 36 steps run through every frame once, up to the feet frame, where he trips.
    for (int step = 1; step <= 36; ++step) {
        clock.runTo(2 * step);
        const int shown = (19 + step) % RopeTag::kFrameCount;
        ASSERT_EQ(ropeImage(), "ts_" + std::to_string(shown) + ".png");
        EXPECT_EQ(drawnAfterMan(), shown < 20) << "frame " << shown;
    }
}

}  // namespace
