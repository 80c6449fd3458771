// The dumbbell round frame by frame: lifts in turn, the counter that fades out, the
// count-up clock that "done" stops, the two ways to fail into the failed scene, the best
// time and what the result makes of it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/core/Ref.hpp"
#include "engine/scene/MenuItemImage.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/TransitionScene.hpp"
#include "flow/FT_MapScene.hpp"
#include "flow/FT_Progress.hpp"
#include "games/dumbbell/FT_DumbbellScene.hpp"
#include "support/SceneHarness.hpp"
#include "tests/games/FT_MiniGameTestSupport.hpp"
#include "toolkit/SHMenuLockItemImage.hpp"

namespace {

using test::SceneHarness;

// Works for a name without a slash too: rfind then gives npos, adding 1 wraps to 0, and the whole
// name comes back.
std::string lastPart(const std::string& name) { return name.substr(name.rfind('/') + 1); }

// Names the two lift buttons, so that tests can take the side as a parameter and item() can turn
// it into the button.
enum class Side { Left, Right };

// Builds the scene in a harness of its own for each test and runs a single frame. Time then moves
// only through the harness, so a test can count frames: step runs the number it is given and a tap
// runs two.
class DumbbellRound : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the scene is built, because the scene reads the stored best at that
        // moment. A fixture that needs a stored value overrides this hook.
        prepareStore();
        h.run(FT_DumbbellScene::scene());
        h.step();
        game = gameIn(h.running());
        // A fatal failure in SetUp keeps the test body from running, so the bodies can use game
        // without checking it.
        ASSERT_NE(game, nullptr);
    }
    /// What the store holds when the scene is built.
    virtual void prepareStore() {}

    // Takes the last match under the given root, or null when there is none. It is also the way to
    // find the new scene after a replay, when the old pointer no longer means the round being
    // played.
    static FT_DumbbellScene* gameIn(engine::Node* root) {
        auto found = SceneHarness::findByClass(root, "FT_DumbbellScene");
        return found.empty() ? nullptr : dynamic_cast<FT_DumbbellScene*>(found.back());
    }

    /// Runs the countdown; returns with the first frame of play just run.
    void startPlay() {
        // The clock stays at 0 through the countdown, so leaving 0 marks the first frame of play.
        // The limit of 300 frames turns a countdown that doesn't end into a failure instead of a
        // hang.
        for (int i = 0; i < 300 && game->getRoundTimer() == 0; ++i) h.step();
        ASSERT_EQ(game->getRoundTimer(), 1);
    }

    // Reads the button from the current game on each call, so it follows game when a test points
    // it at a new scene.
    SHMenuLockItemImage* item(Side s) const {
        return s == Side::Left ? game->getLeftButton() : game->getRightButton();
    }
    /// A finger on the button for one frame; the press counts on the second, when it lifts.
    void press(const engine::Node* button) {
        const engine::Vec2 at = SceneHarness::centreOf(button);
        h.tap(at.x, at.y);
    }
    // One lift costs two frames: 43 of them after startPlay take the clock from 1 to 87.
    void lift(Side s) { press(item(s)); }
    /// n lifts in turn, starting on the right.
    void lifts(int n) {
        // Even steps go right and odd ones left, because a button that was just pressed takes no
        // second lift. An odd n therefore ends on the right, and the next lift that counts is on
        // the left.
        for (int i = 0; i < n; ++i) lift(i % 2 ? Side::Left : Side::Right);
    }
    /// Done, released on the frame the clock shows `frames` (the press counts before that
    /// frame's tick, so the clock stops at it).
    void doneAt(int frames) {
        // Fails if the clock is already too far on to stop at the wanted time. After startPlay and
        // 43 lifts it shows 87, so the earliest time that can be asked for is 88.
        ASSERT_LE(game->getRoundTimer(), frames - 1);
        while (game->getRoundTimer() < frames - 1) h.step();
        // For 200 the loop leaves the clock at 199. The frame with the finger down ticks it to
        // 200, and the release on the next frame stops it there.
        press(game->getDoneButton());
    }

    // Counts over the whole log since the harness was made, so a test that wants the sounds of one
    // action compares the count before and after. The prefix may be the start of a file name:
    // "danche" matches each sound whose name begins that way.
    int sounds(const std::string& prefix) const {
        int n = 0;
        for (const std::string& call : h.audioCalls())
            n += call.starts_with("playEffect " + prefix);
        // The comparison's bool adds 1 for a match and 0 otherwise.
        return n;
    }
    std::string figureImage() const { return lastPart(game->getFigure()->resourceName()); }
    // Wants both the failed scene and exactly one copy of the message picture, so a failed scene
    // with the wrong reason doesn't pass.
    bool failedOnTop(const char* message) const {
        return !SceneHarness::findByClass(h.running(), "FT_FailedScene").empty() &&
               SceneHarness::findByImage(h.running(), message).size() == 1;
    }
    int gameOverOverlays() const {
        return static_cast<int>(SceneHarness::findByClass(h.running(), "FT_GameOver").size());
    }

    SceneHarness h{480, 800};
    // A plain pointer into the scene tree, not an owner. A replay builds a new scene, and the test
    // must then look the pointer up again before using the helpers.
    FT_DumbbellScene* game = nullptr;
};

TEST_F(DumbbellRound, TheSceneStacksGameBackgroundThreeLayersHudAndCountdownInThatOrder) {
    struct Child {
        const char* cls;
        int z;
    };
    // Listed in child order with each z. The HUD at 3 and the countdown at 10 lie above the layers
    // at 0, which among themselves depend on their order.
    const Child expected[] = {{"FT_DumbbellScene", 0}, {"SHBgLayer", 0},
                              {"engine::Layer", 0},    {"engine::Layer", 0},
                              {"engine::Layer", 0},    {"FT_CommonBgLayer", 3},
                              {"engine::Scene", 10}};
    const auto& children = h.running()->getChildren();
    // Fatal on purpose: the loop below indexes expected by the child's position and would run past
    // its end if there were more children.
    ASSERT_EQ(children.size(), std::size(expected));
    for (std::size_t i = 0; i < children.size(); ++i) {
        EXPECT_EQ(SceneHarness::className(children[i]), expected[i].cls) << i;
        EXPECT_EQ(children[i]->getZOrder(), expected[i].z) << i;
    }
    EXPECT_TRUE(game->getChildren().empty()) << "the game layer under the background is empty";
    EXPECT_EQ(children[2], game->getFigureLayer());
    EXPECT_EQ(children[3], game->getControlLayer());
    EXPECT_TRUE(children[4]->getChildren().empty()) << "the spare layer";
    EXPECT_EQ(SceneHarness::findByClass(children[6], "FT_CountDownLayer").size(), 1u);

    struct Placed {
        const engine::Node* node;
        engine::Vec2 at;
    };
    // The positions are fractions of a 320 by 480 layout, although the harness is made with 480
    // and 800: 80 is a quarter of 320 and 38.4 is 0.08 of 480. Such products aren't exact in
    // float, hence the small tolerance.
    for (const Placed& p :
         {Placed{item(Side::Left), {80.0f, 38.4f}}, Placed{item(Side::Right), {240.0f, 38.4f}},
          Placed{game->getDoneButton(), {160.0f, 105.6f}},
          Placed{game->getFigure(), {160.0f, 206.4f}},
          Placed{game->getCounter(), {268.8f, 103.2f}}}) {
        EXPECT_NEAR(p.node->getPositionX(), p.at.x, 1e-3f);
        EXPECT_NEAR(p.node->getPositionY(), p.at.y, 1e-3f);
    }
    EXPECT_EQ(item(Side::Left)->getTag(), FT_DumbbellScene::kLeftButtonTag);
    EXPECT_EQ(item(Side::Right)->getTag(), FT_DumbbellScene::kRightButtonTag);
    EXPECT_FALSE(game->getCounter()->isVisible());
    EXPECT_EQ(figureImage(), "dongzuo1.png");
    EXPECT_TRUE(game->isRunning());
    EXPECT_EQ(test::shownLabel(h.running(), "timeNum_"), "00.0s");
}

TEST_F(DumbbellRound, TheClockCountsUpEveryFrameFromTheStart) {
    startPlay();
    // startPlay has already run the first frame of play, so 59 more make 60, one second.
    h.step(59);
    EXPECT_EQ(game->getRoundTimer(), 60);
    // The HUD draws what it was handed on its own next update.
    h.step();
    EXPECT_EQ(test::shownLabel(h.running(), "timeNum_"), "01.0s");
    // The HUD runs one frame behind the clock. After these six frames the clock is at 67 but the
    // label shows the 66 it was handed before, and 66 / 60 is 1.1 s.
    h.step(6);
    EXPECT_EQ(test::shownLabel(h.running(), "timeNum_"), "01.1s");
}

struct FirstLiftCase {
    Side first;
    // The figure's picture after a first lift on that side.
    const char* pose;
};

// The parameter comes in through WithParamInterface because DumbbellRound already derives from
// testing::Test. TestWithParam would bring in that base a second time.
class FirstLift : public DumbbellRound, public ::testing::WithParamInterface<FirstLiftCase> {};

TEST_P(FirstLift, MayBeOnEitherButtonThenThePressedOneIsIgnoredUntilTheOther) {
    const FirstLiftCase c = GetParam();
    const Side other = c.first == Side::Left ? Side::Right : Side::Left;
    startPlay();
    EXPECT_TRUE(item(Side::Left)->isEnabled());
    EXPECT_TRUE(item(Side::Right)->isEnabled());
    lift(c.first);
    EXPECT_EQ(game->getLiftCount(), 1);
    EXPECT_EQ(figureImage(), c.pose);
    EXPECT_EQ(game->getLastPressed(), item(c.first));
    // This state is what makes the lifts alternate: the pressed button is disabled while the other
    // one is enabled and unselected, ready for the next lift.
    EXPECT_FALSE(item(c.first)->isEnabled());
    EXPECT_TRUE(item(other)->isEnabled());
    EXPECT_FALSE(item(other)->isSelected());
    EXPECT_EQ(sounds("danche"), 1);

    // Two further taps on the same button, to show that repeating the press doesn't wear the lock
    // down: neither the count nor the sounds move.
    lift(c.first);
    lift(c.first);
    EXPECT_EQ(game->getLiftCount(), 1) << "the button just pressed takes no lift";
    EXPECT_EQ(sounds("danche"), 1);

    // The other button's lift swaps the two states, so the button that was locked can be used
    // again.
    lift(other);
    EXPECT_EQ(game->getLiftCount(), 2);
    EXPECT_NE(figureImage(), c.pose);
    EXPECT_TRUE(item(c.first)->isEnabled());
    EXPECT_FALSE(item(other)->isEnabled());
    EXPECT_EQ(sounds("danche"), 2);
    EXPECT_TRUE(game->getTapHint().isDismissed());
    EXPECT_FALSE(game->getTapHint().sprite()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Sides, FirstLift,
                         ::testing::Values(FirstLiftCase{Side::Left, "dongzuo3.png"},
                                           FirstLiftCase{Side::Right, "dongzuo2.png"}));

// Counted from the frame the scene was built (its first frame run is frame 1): the hint
// starts on the left button, is put there again at 0.2 s, then see-saws every 12 frames.
TEST_F(DumbbellRound, TheTapHintSeeSawsBetweenTheLiftButtonsForTheLifeOfTheScene) {
    const engine::Sprite* hint = game->getTapHint().sprite();
    ASSERT_NE(hint, nullptr);
    // The hint's place beside a button: a quarter of the width to the right of the button's
    // position and 0.3 of its height below it. The test compares the result exactly, without a
    // tolerance.
    auto spotOf = [](const engine::Node* button) {
        const engine::Size size = button->getContentSize();
        return engine::Vec2{button->getPositionX() + 0.25f * size.width,
                            button->getPositionY() - 0.3f * size.height};
    };
    const engine::Vec2 left = spotOf(item(Side::Left));
    const engine::Vec2 right = spotOf(item(Side::Right));
    // If both places were equal, no hop could be seen and the checks below would mean nothing.
    ASSERT_NE(left, right);
    EXPECT_EQ(hint->getParent(), game->getControlLayer());
    EXPECT_EQ(hint->getZOrder(), 5);

    std::vector<int> hops;
    // Begins with the starting place, so spots has one entry more than hops and spots[i + 1] is
    // where hop i went.
    std::vector<engine::Vec2> spots{hint->getPosition()};
    // SetUp ran frame 1, so the loop goes on from 2. Each pass runs exactly one frame, whether
    // through step, down or up; a tap here would run two and put the frame numbers out.
    for (int frame = 2; frame <= 400; ++frame) {
        const engine::Vec2 at = SceneHarness::centreOf(item(Side::Right));
        // Play has to have begun by now, or the press would not count as a lift. It is spread over
        // frames 300 and 301 so that hops on either frame are still recorded.
        if (frame == 300) {
            ASSERT_TRUE(game->isPlaying());
            h.down(at.x, at.y);
        } else if (frame == 301) {
            h.up(at.x, at.y);
        } else {
            h.step();
        }
        // Only a change of place counts as a hop. Being put on the left button again at 0.2 s
        // changes nothing, which is why the first hop is recorded at frame 24 and not at 12.
        if (hint->getPosition() != spots.back()) {
            spots.push_back(hint->getPosition());
            hops.push_back(frame);
        }
    }
    EXPECT_EQ(spots[0], left);
    // at() throws when nothing was recorded, which fails the test instead of reading an empty
    // vector.
    EXPECT_EQ(hops.at(0), 24) << "first to the right at 0.4 s";
    ASSERT_GE(hops.size(), 25u);
    for (std::size_t i = 0; i < hops.size(); ++i) {
        EXPECT_EQ(spots[i + 1], i % 2 == 0 ? right : left) << "hop " << i;
        if (i > 0) {
            EXPECT_EQ(hops[i] - hops[i - 1], 12) << "hop " << i;
        }
    }
    EXPECT_EQ(game->getLiftCount(), 1);
    EXPECT_FALSE(hint->isVisible());
    // From frame 24 in steps of 12 the last hop within 400 frames falls on 396. A hint that
    // stopped moving when the lift at 301 hid it would end far below 380.
    EXPECT_GT(hops.back(), 380) << "still moving, unseen, after the first lift";
}

TEST_F(DumbbellRound, TheCounterShowsTheFirstNineLiftsFadingAndIsClearFromTheTenth) {
    struct Shown {
        const char* image;
        int opacity;
    };
    // Row i belongs to lift i + 1. The opacities are fifths of 255, with 51 as one fifth. From the
    // tenth lift on the picture stays at nine and the opacity at 0.
    const Shown table[] = {
        {"scoreNum_1.png", 255}, {"scoreNum_2.png", 204}, {"scoreNum_3.png", 204},
        {"scoreNum_4.png", 204}, {"scoreNum_5.png", 255}, {"scoreNum_6.png", 204},
        {"scoreNum_7.png", 153}, {"scoreNum_8.png", 102}, {"scoreNum_9.png", 51},
        {"scoreNum_9.png", 0},   {"scoreNum_9.png", 0},
    };
    const engine::Sprite* counter = game->getCounter();
    startPlay();
    for (std::size_t i = 0; i < std::size(table); ++i) {
        lift(i % 2 ? Side::Left : Side::Right);
        ASSERT_EQ(game->getLiftCount(), static_cast<int>(i) + 1);
        // Holds for the clear rows as well: the counter disappears through its opacity and stays a
        // visible node.
        EXPECT_TRUE(counter->isVisible()) << "lift " << i + 1;
        EXPECT_EQ(lastPart(counter->resourceName()), table[i].image) << "lift " << i + 1;
        EXPECT_NE(counter->resourceName().find("UICommon/"), std::string::npos);
        EXPECT_EQ(counter->getOpacity(), table[i].opacity) << "lift " << i + 1;
    }
}

TEST_F(DumbbellRound, EachLiftRisesAPlusOneThatTheNextReplaces) {
    startPlay();
    lift(Side::Left);
    // The Ref keeps the sprite alive after the scene lets go of it, so that its parent can still
    // be read after the next lift.
    engine::Ref<engine::Sprite> first = game->getScorePopup();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getParent(), game->getFigureLayer());
    EXPECT_EQ(lastPart(first->resourceName()), "score_plus.png");
    // Four frames and the two of the next tap leave the first rise, 18 frames long, unfinished.
    // The popup is thus replaced in mid-flight.
    h.step(4);
    lift(Side::Right);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(SceneHarness::findByImage(game->getFigureLayer(), "score_plus.png").size(), 1u);
    // The lift counted on the frame just run, and 18 more frames bring the new popup to the end of
    // its rise, transparent at 403.2.
    h.step(18);
    EXPECT_FLOAT_EQ(game->getScorePopup()->getPositionY(), 403.2f);
    EXPECT_EQ(game->getScorePopup()->getOpacity(), 0);
}

TEST_F(DumbbellRound, FortyThreeLiftsThenDoneStopTheClockForTheGameOverAndTheResultShowsTheTime) {
    startPlay();
    // Exactly 43 lifts finish the round: done after 42 fails as too few, and the 44th lift fails
    // as too many.
    lifts(43);
    h.step(10);
    // Of the two frames of the press, the one with the finger down still ticks. The release stops
    // the clock before its own frame's tick, so only 1 is added.
    const int stopped = game->getRoundTimer() + 1;
    press(game->getDoneButton());
    EXPECT_EQ(game->getRoundTimer(), stopped) << "done counts before the frame's tick";
    EXPECT_FALSE(game->isRunning());
    EXPECT_EQ(gameOverOverlays(), 1);
    EXPECT_TRUE(SceneHarness::findByClass(h.running(), "FT_FailedScene").empty());
    EXPECT_EQ(sounds("main_button.wav"), 1);
    // The HUD needs one more frame to draw the final time. Reading the label earlier would catch
    // the previous one and make the comparison below fail for the wrong reason.
    h.step();
    const std::string shown = test::shownLabel(h.running(), "timeNum_");
    h.step(89);
    EXPECT_EQ(game->getRoundTimer(), stopped);
    EXPECT_EQ(test::shownLabel(h.running(), "timeNum_"), shown) << "the HUD stands still";

    h.tapImage("ok1.png");
    // The best is stored in frames, the unit of the round clock, and not in seconds.
    EXPECT_EQ(h.store().getIntegerForKey("GAME_DUMBBELL_BESTSCORE", 0), stopped);
    auto* slide = dynamic_cast<engine::TransitionScene*>(h.running());
    ASSERT_NE(slide, nullptr);
    EXPECT_FLOAT_EQ(slide->getDuration(), 0.2f);
    // The slide takes 0.2 s, which is 12 frames, so 15 carry the test past its end.
    h.step(15);
    ASSERT_EQ(SceneHarness::findByClass(h.running(), "FT_Result").size(), 1u);
    EXPECT_EQ(SceneHarness::findByImage(h.running(), "time.png").size(), 1u);
    EXPECT_EQ(SceneHarness::findByImage(h.running(), "shortesttime.png").size(), 1u);
}

class DoneTooEarly : public DumbbellRound, public ::testing::WithParamInterface<int> {};

TEST_P(DoneTooEarly, FailsTooFewWithTheClockStoppedAndTheBestUntouched) {
    // Written after the scene was built, so it doesn't act as the round's own best. It is there to
    // show that a failed round leaves the stored value alone.
    h.store().setIntegerForKey("GAME_DUMBBELL_BESTSCORE", 4321);
    startPlay();
    lifts(GetParam());
    h.step(3);
    const int stopped = game->getRoundTimer() + 1;
    press(game->getDoneButton());
    EXPECT_FALSE(game->isRunning());
    EXPECT_EQ(game->getRoundTimer(), stopped);
    // On this path the failed scene is looked for one frame after the release.
    h.step();
    EXPECT_TRUE(failedOnTop("lose2.png"));
    EXPECT_TRUE(SceneHarness::findByImage(h.running(), "lose1.png").empty());
    EXPECT_EQ(gameOverOverlays(), 0);
    EXPECT_EQ(sounds("main_button.wav"), 1);
    h.step(60);
    EXPECT_EQ(game->getRoundTimer(), stopped);
    EXPECT_EQ(h.store().getIntegerForKey("GAME_DUMBBELL_BESTSCORE", 0), 4321);
    EXPECT_EQ(h.director()->sceneStack().size(), 2u) << "pushed over the failed round";
}

// No lift at all, a single one, and 42, one short of the 43 that finish the round.
INSTANTIATE_TEST_SUITE_P(Counts, DoneTooEarly, ::testing::Values(0, 1, 42));

TEST_F(DumbbellRound, TheFortyFourthLiftFailsTooManyAtOnceAfterItsSoundAndPlusOne) {
    startPlay();
    lifts(43);
    EXPECT_TRUE(SceneHarness::findByClass(h.running(), "FT_FailedScene").empty());
    // Taken after the 43 lifts so that the check below measures the last lift alone.
    const int soundsBefore = sounds("danche");
    lift(Side::Left);  // the 43rd was on the right
    EXPECT_EQ(game->getLiftCount(), 44);
    EXPECT_EQ(sounds("danche"), soundsBefore + 1);
    ASSERT_NE(game->getScorePopup(), nullptr);
    EXPECT_EQ(game->getScorePopup()->getParent(), game->getFigureLayer());
    EXPECT_GT(game->getScorePopup()->numberOfRunningActions(), 0) << "its rise has started";
    // Checked without a further step, so the scene has to be up by the end of the frame on which
    // the lift counted.
    EXPECT_TRUE(failedOnTop("lose1.png")) << "on the frame of the lift";
    EXPECT_TRUE(SceneHarness::findByImage(h.running(), "lose2.png").empty());
    // The default of -1 comes back only if the key was not written, or was written as -1, which no
    // round time can be.
    EXPECT_EQ(h.store().getIntegerForKey("GAME_DUMBBELL_BESTSCORE", -1), -1);
}

// The stored best is read when the scene is built; the test then plants a marker to see
// whether the round writes.
struct BestCase {
    // In frames; 0 stands for no stored best.
    int storedBest;
    int offset;  // the round's time minus the stored best (ignored when none is stored)
    bool written;
};

class DumbbellBest : public DumbbellRound, public ::testing::WithParamInterface<BestCase> {
protected:
    // Runs inside SetUp ahead of the scene's construction, so the scene starts out with this
    // case's best.
    void prepareStore() override {
        h.store().setIntegerForKey("GAME_DUMBBELL_BESTSCORE", GetParam().storedBest);
    }
};

TEST_P(DumbbellBest, IsWrittenForAnEqualOrShorterTimeOrWhenNoneIsStored) {
    const BestCase c = GetParam();
    ASSERT_EQ(game->getBest(), c.storedBest);
    // No round time is negative, so finding -7 afterwards proves that the round wrote nothing.
    // Comparing with the old best could not tell an equal time written again from no write.
    constexpr int kMarker = -7;
    h.store().setIntegerForKey("GAME_DUMBBELL_BESTSCORE", kMarker);

    startPlay();
    lifts(43);
    // Without a stored best any time the clock can still reach will do; 200 lies well past the 87
    // shown after the lifts. With 300 stored, the offsets give 299, 300 and 301.
    const int time = c.storedBest == 0 ? 200 : c.storedBest + c.offset;
    doneAt(time);
    ASSERT_EQ(game->getRoundTimer(), time);
    h.step(90);
    h.tapImage("ok1.png");
    EXPECT_EQ(h.store().getIntegerForKey("GAME_DUMBBELL_BESTSCORE", 0), c.written ? time : kMarker);
    // The scene's own best must agree with what it wrote, and keep the old value when the time was
    // longer.
    EXPECT_EQ(game->getBest(), c.written ? time : c.storedBest);
}

INSTANTIATE_TEST_SUITE_P(Times, DumbbellBest,
                         ::testing::Values(BestCase{0, 0, true}, BestCase{300, 0, true},
                                           BestCase{300, -1, true}, BestCase{300, 1, false}));

// The result judges whole seconds: three stars and 60 calories below 5 s, then three
// calories less per second, never below nothing.
struct CalorieCase {
    int frames;
    int stars;
    int gain;
};

class DumbbellCalories : public DumbbellRound, public ::testing::WithParamInterface<CalorieCase> {};

TEST_P(DumbbellCalories, TheFinishedRoundsTimeBecomesStarsAndCalories) {
    const CalorieCase c = GetParam();
    constexpr int kBanked = 400;  // at level index 4, 5 calories into it
    // Both values must be in the store before the result is reached, because the gain is checked
    // as an addition to the banked calories.
    h.store().setIntegerForKey(kKeyBlinkId, 4);
    h.store().setIntegerForKey(kKeyGameCalorie, kBanked);
    startPlay();
    lifts(43);
    doneAt(c.frames);
    h.step(90);
    h.tapImage("ok1.png");
    h.step(15);
    ASSERT_EQ(SceneHarness::findByClass(h.running(), "FT_Result").size(), 1u);
    EXPECT_EQ(SceneHarness::findByImage(h.running(), "star1.png").size(),
              static_cast<std::size_t>(c.stars));
    EXPECT_EQ(h.store().getIntegerForKey(kKeyGameCalorie, 0), kBanked + c.gain);
}

// At 60 frames a second, 420 is 7 s: two seconds past 5 cost 6 of the 60 calories and leave 54.
// 600 is 10 s and leaves 45. 1560 is 26 s, where the loss of 63 exceeds 60 and the gain stops at
// 0. 239 and 240 lie on either side of a whole second, with the same outcome.
INSTANTIATE_TEST_SUITE_P(Times, DumbbellCalories,
                         ::testing::Values(CalorieCase{150, 3, 60}, CalorieCase{239, 3, 60},
                                           CalorieCase{240, 3, 60}, CalorieCase{420, 2, 54},
                                           CalorieCase{600, 1, 45}, CalorieCase{1560, 1, 0},
                                           CalorieCase{6000, 1, 0}));

TEST_F(DumbbellRound, ReplayFromTheFailedSceneStartsAFreshRoundWithItsCountdown) {
    startPlay();
    // Twelve lifts leave marks for a replay to clear: a counter in use, a popup, a changed figure
    // and a dismissed hint. They are also few enough for done to fail the round.
    lifts(12);
    h.step(30);
    press(game->getDoneButton());
    h.step();
    ASSERT_TRUE(failedOnTop("lose2.png"));
    // Kept for the comparison alone; it is not dereferenced once the replay has begun.
    FT_DumbbellScene* failed = game;

    h.tapImage("re1.png");
    game = gameIn(h.running());
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game, failed);
    EXPECT_EQ(SceneHarness::findByClass(h.running(), "FT_CountDownLayer").size(), 1u);
    EXPECT_EQ(game->getRoundTimer(), 0);
    EXPECT_EQ(game->getLiftCount(), 0);
    EXPECT_TRUE(game->isRunning());
    EXPECT_FALSE(game->getCounter()->isVisible());
    EXPECT_EQ(game->getScorePopup(), nullptr);
    EXPECT_EQ(figureImage(), "dongzuo1.png");
    ASSERT_NE(game->getTapHint().sprite(), nullptr);
    EXPECT_FALSE(game->getTapHint().isDismissed());
    EXPECT_TRUE(game->getTapHint().sprite()->isVisible());
    h.step();
    EXPECT_EQ(test::shownLabel(h.running(), "timeNum_"), "00.0s");

    startPlay();
    lifts(43);
    // The 20 frames of slack leave doneAt room for its two-frame press, whatever the clock shows
    // after the lifts.
    doneAt(game->getRoundTimer() + 20);
    EXPECT_EQ(gameOverOverlays(), 1) << "the new round plays to its end";
}

// From the map: a round, then failed rounds and replays, both ways of failing, then a
// finished round back to the map. Neither the scene stack nor the live objects may grow
// with the number of replays.
TEST(DumbbellReplays, KeepTheStackAndTheLiveObjectsBoundedAndEndOnTheMap) {
    SceneHarness h(480, 800);
    // The saved progress has to be in place before the map scene is built. Stage 4 is set as the
    // current one, and the station tapped below is looked up by the same number.
    h.store().setIntegerForKey(kKeyBlinkId, 4);
    h.store().setIntegerForKey(kKeyIsBlink, kStationVisited);
    h.store().setIntegerForKey(kKeyCurStageId, 4);
    h.store().setIntegerForKey(kKeyGamePlayed, kCourseBegun);
    h.store().setIntegerForKey(kKeyGameCalorie, 400);
    h.run(FT_MapScene::scene());
    h.step();
    auto maps = SceneHarness::findByClass(h.running(), "FT_MapScene");
    ASSERT_EQ(maps.size(), 1u);
    engine::Node* stations = maps[0]->getChildByTag(FT_MapScene::kPictureMenuTag);
    ASSERT_NE(stations, nullptr);
    const engine::Vec2 station = SceneHarness::centreOf(stations->getChildByTag(4));
    h.tap(station.x, station.y);
    // Waits for the button itself instead of a fixed number of frames, for at most 120.
    for (int i = 0; i < 120 && SceneHarness::findByImage(h.running(), "next1.png").empty(); ++i) {
        h.step();
    }
    h.step(15);
    h.tapImage("next1.png");

    // Gives null unless exactly one round is found under the running scene, so a moment with none
    // or with two of them is not taken for a round ready to play.
    auto roundOnTop = [&h]() -> FT_DumbbellScene* {
        auto found = SceneHarness::findByClass(h.running(), "FT_DumbbellScene");
        return found.size() == 1 ? dynamic_cast<FT_DumbbellScene*>(found[0]) : nullptr;
    };
    auto startRound = [&h, &roundOnTop]() -> FT_DumbbellScene* {
        // Looks the scene up again on each frame, so no pointer is carried across a change of
        // scene. A round already in play is returned without running a frame; null after 400
        // frames makes the caller's ASSERT fail.
        for (int i = 0; i < 400; ++i) {
            FT_DumbbellScene* game = roundOnTop();
            if (game && game->isPlaying()) return game;
            h.step();
        }
        return nullptr;
    };
    auto tapNode = [&h](const engine::Node* node) {
        const engine::Vec2 at = SceneHarness::centreOf(node);
        h.tap(at.x, at.y);
    };

    std::int64_t steady = 0;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("failed round " + std::to_string(round));
        FT_DumbbellScene* game = startRound();
        ASSERT_NE(game, nullptr);
        // Even rounds lift 3 times and press done, which is too few. Odd rounds go on to the 44th
        // lift, which fails by itself and needs no done.
        const int lifts = round % 2 ? 44 : 3;
        for (int i = 0; i < lifts && game->getLiftCount() < 44; ++i) {
            tapNode(i % 2 ? game->getLeftButton() : game->getRightButton());
        }
        if (lifts < 44) tapNode(game->getDoneButton());
        h.step();
        ASSERT_EQ(SceneHarness::findByClass(h.running(), "FT_FailedScene").size(), 1u);
        // After a replay the stack holds a failed scene and the new round, and the next failure
        // pushed on top makes three. The bound must stay the same however many rounds have gone
        // before.
        EXPECT_LE(h.director()->sceneStack().size(), 3u);
        h.step(40);  // past the interstitial's moment
        h.tapImage("re1.png");
        h.step();
        EXPECT_EQ(h.director()->sceneStack().size(), 2u) << "this failed scene and the new round";
        // The baseline is taken in the third round, when both ways of failing have been through a
        // replay once. Objects made on first use are then already counted, and a later rise means
        // that replays leave something behind.
        if (round == 2) steady = engine::Object::liveObjects();
        if (round > 2) {
            EXPECT_LE(engine::Object::liveObjects(), steady);
        }
    }

    FT_DumbbellScene* game = startRound();
    ASSERT_NE(game, nullptr);
    for (int i = 0; i < 43; ++i) tapNode(i % 2 ? game->getLeftButton() : game->getRightButton());
    tapNode(game->getDoneButton());
    h.step(90);
    h.tapImage("ok1.png");
    // Up to 40 tries of 30 frames lead from the result back to the map. The button is looked for
    // on each try, as the test doesn't rely on when it appears.
    for (int tries = 0; tries < 40 && SceneHarness::findByClass(h.running(), "FT_MapScene").empty();
         ++tries) {
        h.step(30);
        if (!SceneHarness::findByImage(h.running(), "done1.png").empty()) h.tapImage("done1.png");
    }
    h.step(30);
    EXPECT_EQ(SceneHarness::findByClass(h.running(), "FT_MapScene").size(), 1u);
    // The map alone is left: the failed scenes and rounds of the replays must all have come off
    // the stack.
    EXPECT_EQ(h.director()->sceneStack().size(), 1u);
    EXPECT_GT(h.store().getIntegerForKey("GAME_DUMBBELL_BESTSCORE", 0), 0);
}

}  // namespace
