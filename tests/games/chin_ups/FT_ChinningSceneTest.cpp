/*
 * Plays rounds of the chin-up game through queued touches and checks the handle, the score, the
 * pictures, the sounds and the pointer that shows the drag. The fixture starts the scene with a
 * fixed random seed and looks up the game layer and its handle; a test then runs the countdown
 * with startPlay, puts the finger down with grab and drags with moveBy. The finger position is
 * shared between those helpers, so a move continues from where the last one ended. The rule behind
 * most checks is that a pull up and a let-down take turns, and that reaching the top scores when a
 * pull is due.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Director.hpp"
#include "engine/core/Platform.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Scene.hpp"
#include "games/chin_ups/FT_ChinningScene.hpp"
#include "games/chin_ups/KZTouchableSprite.hpp"
#include "support/SceneHarness.hpp"
#include "tests/games/FT_MiniGameTestSupport.hpp"
#include "toolkit/FitnessUtil.hpp"

namespace {

using engine::TouchPhase;
using engine::Vec2;

// The round timer counts frames. At the 60 frames a second used by the timings below, 1200 frames
// are 20 seconds.
constexpr int kRoundFrames = 1200;

// A name without a slash comes back whole, since npos + 1 wraps round to 0.
std::string lastPart(const std::string& name) { return name.substr(name.rfind('/') + 1); }

class ChinningRound : public ::testing::Test {
protected:
    void SetUp() override {
        // Seeded before the scene is built, so random choices made during its construction repeat
        // from run to run as well.
        FitnessUtil::seedRandom(7);
        h.run(FT_ChinningScene::scene());
        h.step();
        auto found = test::SceneHarness::findByClass(h.running(), "FT_ChinningScene");
        ASSERT_EQ(found.size(), 1u);
        game = dynamic_cast<FT_ChinningScene*>(found[0]);
        handle = game->getHandle();
        bottom = game->handleBottom();
        top = game->handleTop();
    }

    /// Runs the countdown; frame 0 is the first frame of play.
    void startPlay() {
        // The limit of 400 steps turns a countdown that never ends into a failed assertion instead
        // of a hang. The loop leaves on the step that first lowers the timer, so that step is
        // already frame 0 and the timer reads 1199.
        for (int i = 0; i < 400 && game->getRoundTimer() == kRoundFrames; ++i) h.step();
        ASSERT_EQ(game->getRoundTimer(), kRoundFrames - 1);
        clock.markStart();
    }

    // Each touch costs one frame, which counts against the round once play has begun.
    void touch(TouchPhase phase, Vec2 at) {
        h.director()->queueTouch(phase, 0, at);
        h.step();
    }
    /// The finger goes down on the middle of the handle.
    void grab() {
        const engine::Rect box = handle->boundingBoxInWorld();
        finger = {box.origin.x + 0.5f * box.size.width, box.origin.y + 0.5f * box.size.height};
        touch(TouchPhase::Began, finger);
    }
    // The finger keeps its own position even while the handle is stopped at an end or held, so the
    // two can drift apart during a drag.
    void moveBy(float dx, float dy) {
        finger = finger + Vec2{dx, dy};
        touch(TouchPhase::Moved, finger);
    }
    void release() { touch(TouchPhase::Ended, finger); }
    /// One whole pull from wherever the handle is to beyond the top, in steps of 20.
    void pullToTheTop() {
        while (handle->getPositionY() < top) moveBy(0.0f, 20.0f);
    }
    // Needs a finger on the handle and a let-down that is due. Against the due way the handle
    // stays put, and the loop has no other exit than reaching the bottom.
    void letDownToTheBottom() {
        while (handle->getPositionY() > bottom) moveBy(0.0f, -20.0f);
    }

    float y() const { return handle->getPositionY(); }
    float centreX() const { return 0.5f * game->getBar()->getContentSize().width; }
    std::string manImage() const { return lastPart(game->getMan()->resourceName()); }
    // Counts from the start of the scene, so a test has to compare with an earlier count when
    // pulls have already happened. The part of the name between prefix and ending is left open.
    int pullSounds() const {
        const auto calls = h.audioCalls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const auto& c) {
            return c.starts_with("playEffect danche") && c.ends_with(".mp3");
        }));
    }

    test::SceneHarness h{480, 800};
    // Declared after h because it is built from it.
    test::RoundClock clock{h};
    FT_ChinningScene* game = nullptr;
    KZTouchableSprite* handle = nullptr;
    float bottom = 0.0f;
    float top = 0.0f;
    Vec2 finger;
};

TEST_F(ChinningRound, TheHandleStartsAtTheBottomOfItsTrackWithAPullUpDue) {
    const engine::Size bar = game->getBar()->getContentSize();
    EXPECT_FLOAT_EQ(bottom, 0.03f * bar.height);
    // The anchor is the middle of the handle's lower edge, so its height comes off the upper
    // limit: the handle's upper edge then stops at 97% of the bar.
    EXPECT_FLOAT_EQ(top, 0.97f * bar.height - handle->getContentSize().height);
    EXPECT_EQ(handle->getParent(), game->getBar());
    EXPECT_EQ(handle->getPosition(), Vec2(centreX(), bottom));
    EXPECT_EQ(handle->getAnchorPoint(), Vec2(0.5f, 0.0f));
    EXPECT_TRUE(game->getUpArrow()->isVisible());
    EXPECT_FALSE(game->getDownArrow()->isVisible());
    EXPECT_EQ(manImage(), "ren1.png");
    EXPECT_EQ(game->getBest(), 0);
}

TEST_F(ChinningRound, TheFirstChinUpNeedsAFullDragToTheTop) {
    startPlay();
    grab();
    moveBy(0.0f, -30.0f);
    EXPECT_EQ(y(), bottom) << "pushed below the track it stays at the bottom";
    EXPECT_EQ(pullSounds(), 0);
    moveBy(0.0f, 30.0f);
    EXPECT_EQ(y(), bottom + 30.0f) << "and rises with the finger at once";

    // Half a unit short of the top must not count as a pull; the 40 units that follow overshoot by
    // 39.5 and are cut back to the top.
    moveBy(0.0f, top - y() - 0.5f);
    EXPECT_LT(y(), top);
    EXPECT_EQ(game->getScore(), 0) << "half a unit short";
    EXPECT_EQ(manImage(), "ren1.png");
    EXPECT_EQ(game->getPlusEffect(), nullptr);

    moveBy(0.0f, 40.0f);
    EXPECT_EQ(y(), top);
    EXPECT_EQ(game->getScore(), 1);
    EXPECT_EQ(manImage(), "ren2.png");
    EXPECT_EQ(game->getMan()->getPosition(), Vec2(160.0f, 240.0f)) << "only the picture changes";
    EXPECT_FALSE(game->getUpArrow()->isVisible());
    EXPECT_TRUE(game->getDownArrow()->isVisible());
    EXPECT_EQ(pullSounds(), 1);

    // The "+1" rises from (160, 336) to (160, 403.2) and fades out over 0.3 s.
    engine::Sprite* plus = game->getPlusEffect();
    ASSERT_NE(plus, nullptr);
    EXPECT_EQ(plus->getParent(), game->getFigureLayer());
    EXPECT_EQ(lastPart(plus->resourceName()), "score_plus.png");
    ASSERT_EQ(plus->getChildren().size(), 1u);
    EXPECT_EQ(lastPart(plus->getChildren()[0]->resourceName()), "score_1.png");
    // 18 frames at 60 a second are the 0.3 s of the rise. The digit is a child of the plus sign
    // and its opacity is checked separately, since both have to fade.
    h.step(18);
    EXPECT_NEAR(plus->getPositionX(), 160.0f, 1e-3f);
    EXPECT_NEAR(plus->getPositionY(), 403.2f, 1e-3f);
    EXPECT_EQ(plus->getOpacity(), 0);
    EXPECT_EQ(plus->getChildren()[0]->getOpacity(), 0);
    h.step();
    EXPECT_EQ(test::shownLabel(h.running(), "scoreNum_"), "1") << "the HUD shows the score";
}

TEST_F(ChinningRound, SidewaysMovementOnlyMovesTheHandleAlongTheCentreLine) {
    startPlay();
    grab();
    moveBy(35.0f, 0.0f);
    EXPECT_EQ(handle->getPosition(), Vec2(centreX(), bottom));
    // The handle takes the 25 upwards from a slanted move and drops the 60 sideways.
    moveBy(-60.0f, 25.0f);
    EXPECT_EQ(handle->getPosition(), Vec2(centreX(), bottom + 25.0f));
    moveBy(0.0f, 10.0f);
    EXPECT_EQ(handle->getPosition(), Vec2(centreX(), bottom + 35.0f)) << "the x offsets are lost";
}

TEST_F(ChinningRound, AgainstTheDueWayInTheMiddleTheHandleWaitsAndThenGoesOnFromWhereItStopped) {
    startPlay();
    grab();
    moveBy(0.0f, 50.0f);
    moveBy(0.0f, -20.0f);
    EXPECT_EQ(y(), bottom + 50.0f);
    moveBy(0.0f, -5.0f);
    EXPECT_EQ(y(), bottom + 50.0f);
    // The finger went 50 up and 25 back, so after this step it is 55 above its start. The handle
    // adds the step of 30 to the 50 where it waited and stands at 80; following the finger's
    // absolute position would give 55.
    moveBy(0.0f, 30.0f);
    EXPECT_EQ(y(), bottom + 80.0f) << "up by the finger's step, not back under the finger";

    // The same on the way down.
    pullToTheTop();
    ASSERT_EQ(game->getScore(), 1);
    moveBy(0.0f, -40.0f);
    EXPECT_EQ(y(), top - 40.0f);
    // Now a let-down is due, so the move up by 15 is the one ignored, and the next 10 down start
    // from top - 40.
    moveBy(0.0f, 15.0f);
    EXPECT_EQ(y(), top - 40.0f);
    moveBy(0.0f, -10.0f);
    EXPECT_EQ(y(), top - 50.0f);
    EXPECT_EQ(game->getScore(), 1);

    // Let go in the middle: it stays there, and the next grab goes on from there.
    release();
    EXPECT_EQ(y(), top - 50.0f);
    grab();
    moveBy(0.0f, -10.0f);
    EXPECT_EQ(y(), top - 60.0f);
}

TEST_F(ChinningRound, TheTopReachedAgainWithoutTheBottomScoresOnce) {
    startPlay();
    grab();
    pullToTheTop();
    ASSERT_EQ(game->getScore(), 1);
    moveBy(0.0f, 30.0f);
    EXPECT_EQ(y(), top);
    moveBy(0.0f, -40.0f);
    moveBy(0.0f, 200.0f);  // one leap from the middle past the top
    // A short step against the due way is held, but one that would end beyond the top puts the
    // handle on the top. The let-down is still due there, so neither score nor sound is repeated.
    EXPECT_EQ(y(), top);
    EXPECT_EQ(game->getScore(), 1);
    EXPECT_EQ(pullSounds(), 1);

    letDownToTheBottom();
    EXPECT_EQ(y(), bottom);
    EXPECT_EQ(manImage(), "ren1.png");
    EXPECT_TRUE(game->getUpArrow()->isVisible());
    EXPECT_FALSE(game->getDownArrow()->isVisible());
    EXPECT_EQ(pullSounds(), 2) << "letting down has its sound";
    EXPECT_EQ(game->getScore(), 1) << "and no point";

    pullToTheTop();
    EXPECT_EQ(game->getScore(), 2);
    ASSERT_NE(game->getPlusEffect(), nullptr);
    // The check comes straight after the scoring touch, while the new sign is still at its
    // starting height.
    EXPECT_NEAR(game->getPlusEffect()->getPositionY(), 336.0f, 1e-3f) << "a new +1 rises";
    EXPECT_EQ(test::SceneHarness::findByImage(game->getFigureLayer(), "score_plus.png").size(), 1u)
        << "the new +1 replaces the old one";
}

TEST_F(ChinningRound, OnTheBottomLineTheHandleIsAtTheBottomAndMovingSidewaysThereScoresNothing) {
    startPlay();
    grab();
    pullToTheTop();
    // A step that ends exactly on the bottom line completes the let-down.
    moveBy(0.0f, -60.0f);
    // Placing the handle by hand and reporting the move directly makes its height equal to the
    // bottom exactly, which a sum of finger steps need not do. The step before it left the handle
    // 60 below the top with the let-down unfinished.
    handle->setPositionY(bottom);
    game->didMoveSprite(handle);
    ASSERT_TRUE(game->isPullUpDue());
    EXPECT_EQ(manImage(), "ren1.png");
    const int sounds = pullSounds();
    // The three steps add up to 0, and each is a reported move with the handle resting on the line
    // where a pull is due.
    for (float dx : {20.0f, -45.0f, 25.0f}) moveBy(dx, 0.0f);
    EXPECT_EQ(handle->getPosition(), Vec2(centreX(), bottom));
    EXPECT_EQ(game->getScore(), 1);
    EXPECT_EQ(pullSounds(), sounds);
    EXPECT_EQ(manImage(), "ren1.png");
}

TEST_F(ChinningRound, TimeRunningOutMidDragFreezesTheHandle) {
    startPlay();
    grab();
    moveBy(0.0f, 60.0f);
    // After frame n the timer reads 1199 - n, so frame 1198 shows 1 and frame 1199 ends the round.
    // Frames spent on the touches above are included, as the clock counts from the start of play.
    clock.runTo(kRoundFrames - 2);
    EXPECT_EQ(game->getRoundTimer(), 1);
    EXPECT_TRUE(test::SceneHarness::findByClass(h.running(), "FT_GameOver").empty());
    clock.runTo(kRoundFrames - 1);
    EXPECT_FALSE(test::SceneHarness::findByClass(h.running(), "FT_GameOver").empty());
    EXPECT_FALSE(handle->isTouchEnabled());

    const float frozen = y();
    moveBy(0.0f, 300.0f);
    EXPECT_EQ(y(), frozen);
    EXPECT_EQ(game->getScore(), 0);
    EXPECT_EQ(manImage(), "ren1.png");
    // Lifting the finger and grabbing again shows that the freeze covers new drags and not just
    // the one under way.
    release();
    grab();
    moveBy(0.0f, 300.0f);
    EXPECT_EQ(y(), frozen) << "nor does a new drag move it";
}

TEST_F(ChinningRound, ThePointerShowsThePullUntilTheFirstDragAndDragsDuringTheCountdownDoNothing) {
    engine::Sprite* hint = game->getDragHint();
    // The scene is laid out in units of 320 by 480 whatever the canvas, so the pointer's lowest
    // point is 57.6.
    const float from = 0.12f * 480.0f;
    const float to = 0.7f * game->getBar()->getContentSize().height + from;
    // Still at the bottom for 0.4 s, up over 0.2 s, still at the top for 0.2 s: a new
    // rise starts every 48 frames.
    // The countdown still takes every touch: neither the handle nor the pointer notices a
    // drag.
    grab();
    moveBy(0.0f, 80.0f);
    release();
    EXPECT_EQ(y(), bottom);
    EXPECT_FALSE(game->isDragHintDismissed());

    std::vector<int> reachedTop;
    // Remembers the previous frame so that an arrival is noted once; the pointer rests at the top
    // for about 12 frames, and each would be listed otherwise. 150 frames hold three full loops of
    // 48, enough for the two arrivals needed.
    bool atTop = false;
    for (int frame = 0; frame < 150; ++frame) {
        const float hy = hint->getPositionY();
        ASSERT_GE(hy, from - 1e-3f);
        ASSERT_LE(hy, to + 1e-3f);
        EXPECT_NEAR(hint->getPositionX(), 0.88f * 320.0f, 1e-3f);
        const bool nowAtTop = std::abs(hy - to) < 1e-3f;
        if (nowAtTop && !atTop) reachedTop.push_back(frame);
        atTop = nowAtTop;
        h.step();
    }
    ASSERT_GE(reachedTop.size(), 2u);
    for (std::size_t i = 1; i < reachedTop.size(); ++i) {
        EXPECT_EQ(reachedTop[i] - reachedTop[i - 1], 48);
    }

    ASSERT_LT(game->getRoundTimer(), kRoundFrames) << "playing by now";
    // Touching the handle is enough to dismiss the pointer; no movement is needed.
    grab();
    EXPECT_TRUE(game->isDragHintDismissed());
    EXPECT_FALSE(hint->isVisible());
    const Vec2 stopped = hint->getPosition();
    h.step(60);
    EXPECT_EQ(hint->getPosition(), stopped) << "its loop is stopped";
}

// The tablet's frame stands closer in and higher than the phone's; nothing else moves.
TEST(ChinningFrame, ThePostsStandWhereThePhoneOrTheTabletWantsThem) {
    // In units of 320 by 480 the phone's posts are at 8% and 92% of the width and 35% of the
    // height, the tablet's at 15%, 85% and 36%.
    const struct {
        int platform;
        Vec2 left;
        Vec2 right;
    } cases[] = {
        {engine::kTargetAndroid, {25.6f, 168.0f}, {294.4f, 168.0f}},
        {engine::kTargetIpad, {48.0f, 172.8f}, {272.0f, 172.8f}},
    };
    for (const auto& c : cases) {
        // A new harness per row, because the platform is handed over on construction and the scene
        // must be built under it.
        test::SceneHarness h(768, 1024, c.platform);
        h.run(FT_ChinningScene::scene());
        h.step();
        auto found = test::SceneHarness::findByClass(h.running(), "FT_ChinningScene");
        ASSERT_EQ(found.size(), 1u);
        auto* game = dynamic_cast<FT_ChinningScene*>(found[0]);
        EXPECT_NEAR(game->getLeftPost()->getPositionX(), c.left.x, 1e-3f) << c.platform;
        EXPECT_NEAR(game->getLeftPost()->getPositionY(), c.left.y, 1e-3f) << c.platform;
        EXPECT_NEAR(game->getRightPost()->getPositionX(), c.right.x, 1e-3f) << c.platform;
        EXPECT_NEAR(game->getRightPost()->getPositionY(), c.right.y, 1e-3f) << c.platform;
        EXPECT_EQ(game->getMan()->getPosition(), Vec2(160.0f, 240.0f));
        EXPECT_EQ(game->getBar()->getPosition(), Vec2(272.0f, 168.0f));
    }
}

}  // namespace
