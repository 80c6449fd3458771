#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/TransitionScene.hpp"
#include "games/barbell/BarbellManTag.hpp"
#include "games/barbell/FT_BarbellScene.hpp"
#include "support/SceneHarness.hpp"
#include "tests/games/FT_MiniGameTestSupport.hpp"

namespace {

// The man's random draws, scripted: each test queues the values it wants, in the order the
// man draws them (when he is built: the drift step, then the direction; on the first
// playing frame: the direction again; then a step every 90 playing frames).
struct ScriptedDraws {
    static inline std::deque<int> queued;
    static inline std::vector<std::pair<int, int>> asked;  // (low, high) of every draw

    static int next(int low, int high) {
        asked.emplace_back(low, high);
        if (queued.empty()) return low;
        const int v = queued.front();
        queued.pop_front();
        return v;
    }
};

constexpr int kClockwiseDraw = 0;  // 0..49 drifts clockwise
constexpr int kAnticlockwiseDraw = 99;
constexpr int kQuarterDegree = 4;  // steps are draws of 1..4 sixteenths of a degree

std::string lastPart(const std::string& name) { return name.substr(name.rfind('/') + 1); }
std::string imageOf(const engine::Node* n) { return lastPart(n->resourceName()); }

class BarbellRound : public ::testing::Test {
protected:
    void SetUp() override { BarbellManTag::setRandomDraw(&ScriptedDraws::next); }
    void TearDown() override {
        BarbellManTag::setRandomDraw(nullptr);
        ScriptedDraws::queued.clear();
        ScriptedDraws::asked.clear();
    }

    /// Builds the round with these draws queued: step when built, direction when built,
    /// direction on the first playing frame, then any later steps.
    void build(std::vector<int> draws) {
        ScriptedDraws::queued.assign(draws.begin(), draws.end());
        h.run(FT_BarbellScene::scene());
        h.step();
        auto found = test::SceneHarness::findByClass(h.running(), "FT_BarbellScene");
        ASSERT_EQ(found.size(), 1u);
        game = dynamic_cast<FT_BarbellScene*>(found[0]);
        man = game->getMan();
        ASSERT_NE(man, nullptr);
    }

    /// Runs the countdown; playing frame 1 is the frame on which it starts play.
    void startPlay() {
        for (int i = 0; i < 300 && game->getPhase() == FT_BarbellScene::Phase::Waiting; ++i) {
            h.step();
        }
        ASSERT_EQ(game->getPhase(), FT_BarbellScene::Phase::Playing);
        clock.markStart();
    }
    /// Runs until playing frame n (from 1) has run.
    void playTo(int n) { clock.runTo(n - 1); }
    /// A press of a button whose release, and so the push, comes on playing frame n,
    /// before that frame's drift.
    void pressOn(int n, const char* button) {
        playTo(n - 2);
        const engine::Vec2 at = centreOfImage(button);
        h.down(at.x, at.y);
        h.up(at.x, at.y);
    }
    void pressLeftOn(int n) { pressOn(n, "left_1.png"); }
    void pressRightOn(int n) { pressOn(n, "right_1.png"); }

    engine::Vec2 centreOfImage(const char* image) {
        auto nodes = test::SceneHarness::findByImage(h.running(), image);
        EXPECT_FALSE(nodes.empty()) << image;
        return nodes.empty() ? engine::Vec2{} : test::SceneHarness::centreOf(nodes[0]);
    }
    int effects(const std::string& file) const {
        const auto calls = h.audioCalls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), "playEffect " + file));
    }
    int gameOverOverlays() const {
        return static_cast<int>(test::SceneHarness::findByClass(h.running(), "FT_GameOver").size());
    }
    std::string hudTime() const { return test::shownLabel(h.running(), "timeNum_"); }
    float upperRotation() const { return man->getUpperBody()->getRotation(); }
    float lowerRotation() const { return man->getLowerBody()->getRotation(); }

    test::SceneHarness h{480, 800};
    test::RoundClock clock{h};
    FT_BarbellScene* game = nullptr;
    BarbellManTag* man = nullptr;
};

TEST_F(BarbellRound, UntouchedAtAQuarterDegreeAFrameHeIsAt20After80FramesAndFallsOnThe81st) {
    build({kQuarterDegree, kClockwiseDraw, kClockwiseDraw});
    startPlay();
    for (int n = 1; n <= 80; ++n) {
        playTo(n);
        ASSERT_EQ(man->getAngle(), 0.25f * static_cast<float>(n)) << "frame " << n;
        ASSERT_EQ(upperRotation(), man->getAngle()) << "frame " << n;
        ASSERT_EQ(game->getNeedle()->getRotation(), man->getAngle()) << "frame " << n;
        ASSERT_EQ(lowerRotation(), 0.0f) << "the legs stand still";
        ASSERT_EQ(game->getTime(), n);
    }
    EXPECT_EQ(man->getAngle(), 20.0f);
    EXPECT_EQ(game->getPhase(), FT_BarbellScene::Phase::Playing);
    EXPECT_EQ(effects("fall.mp3"), 0);
    EXPECT_EQ(hudTime(), "01.3s");

    playTo(81);
    EXPECT_EQ(game->getPhase(), FT_BarbellScene::Phase::Fallen);
    EXPECT_EQ(effects("fall.mp3"), 1);
    EXPECT_EQ(game->getTime(), 80) << "the fall frame is not counted";
    EXPECT_EQ(game->getNeedle()->getRotation(), 20.0f);

    // Both halves go over onto his right side in one second.
    playTo(81 + 60);
    EXPECT_FLOAT_EQ(upperRotation(), 90.0f);
    EXPECT_FLOAT_EQ(lowerRotation(), 90.0f);
    EXPECT_EQ(game->getTime(), 80);
    EXPECT_EQ(hudTime(), "01.3s");
    EXPECT_EQ(effects("fall.mp3"), 1);
}

// The fall frame is the first of 60 frames on the floor; the panel comes on the 60th.
TEST_F(BarbellRound, TheGameOverPanelComesOnTheSixtiethFrameAfterTheFallAndTheTimeIsTheResult) {
    build({kQuarterDegree, kClockwiseDraw, kClockwiseDraw});
    h.store().setIntegerForKey("GAME_BARBELL_BESTSCORE", 80);
    startPlay();
    playTo(81 + 58);
    EXPECT_EQ(game->getPhase(), FT_BarbellScene::Phase::Fallen);
    EXPECT_EQ(gameOverOverlays(), 0);
    playTo(81 + 59);
    EXPECT_EQ(game->getPhase(), FT_BarbellScene::Phase::Over);
    EXPECT_EQ(gameOverOverlays(), 1);
    playTo(81 + 200);
    EXPECT_EQ(gameOverOverlays(), 1);
    EXPECT_EQ(game->getTime(), 80);

    h.tapImage("ok1.png");
    auto* transition = dynamic_cast<engine::TransitionScene*>(h.running());
    ASSERT_NE(transition, nullptr);
    EXPECT_FLOAT_EQ(transition->getDuration(), 0.5f);
    EXPECT_EQ(test::SceneHarness::findByClass(transition->getInScene(), "FT_Result").size(), 1u);
    EXPECT_EQ(h.store().getIntegerForKey("GAME_BARBELL_BESTSCORE", 0), 80);
}

TEST_F(BarbellRound, ANewDriftStepIsDrawnOnEvery90thPlayingFrameAndSetsThePaceFromThatFrame) {
    build({1, kClockwiseDraw, kClockwiseDraw, 2, 3});
    startPlay();
    playTo(89);
    EXPECT_EQ(man->getAngle(), 89 * 0.0625f);
    EXPECT_EQ(man->getFrameCounter(), 89);
    EXPECT_EQ(ScriptedDraws::asked.size(), 3u);
    playTo(90);
    EXPECT_EQ(man->getDriftStep(), 0.125f);
    EXPECT_EQ(man->getFrameCounter(), 0);
    EXPECT_EQ(man->getAngle(), 89 * 0.0625f + 0.125f);
    playTo(91);
    EXPECT_EQ(man->getAngle(), 89 * 0.0625f + 2 * 0.125f);
    playTo(179);
    EXPECT_EQ(ScriptedDraws::asked.size(), 4u);
    playTo(180);
    EXPECT_EQ(man->getDriftStep(), 0.1875f);
    EXPECT_EQ(man->getAngle(), 89 * 0.0625f + 90 * 0.125f + 0.1875f);

    const std::vector<std::pair<int, int>> order{{1, 4}, {0, 99}, {0, 99}, {1, 4}, {1, 4}};
    EXPECT_EQ(ScriptedDraws::asked, order);
}

// The direction is drawn when he is built and again on the first playing frame; the
// second draw is the one he drifts by.
struct DirectionDraws {
    int builtDraw, startDraw;
    float afterOneFrame;
};

class DirectionDrawn : public BarbellRound, public ::testing::WithParamInterface<DirectionDraws> {};

TEST_P(DirectionDrawn, TwiceAndOnlyTheSecondDrawCounts) {
    const DirectionDraws c = GetParam();
    build({kQuarterDegree, c.builtDraw, c.startDraw});
    EXPECT_EQ(man->getDirection(), c.builtDraw <= 49 ? BarbellManTag::Direction::Clockwise
                                                     : BarbellManTag::Direction::Anticlockwise);
    EXPECT_TRUE(man->isStartPending());
    startPlay();
    EXPECT_FALSE(man->isStartPending());
    EXPECT_EQ(man->getAngle(), c.afterOneFrame);
    playTo(10);
    EXPECT_EQ(man->getAngle(), 10 * c.afterOneFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Draws, DirectionDrawn,
    ::testing::Values(DirectionDraws{kClockwiseDraw, kAnticlockwiseDraw, -0.25f},
                      DirectionDraws{kAnticlockwiseDraw, kClockwiseDraw, 0.25f},
                      DirectionDraws{49, 50, -0.25f}, DirectionDraws{50, 49, 0.25f}));

TEST_F(BarbellRound, HeStrainsWhileHeDriftsAndRelaxesWhenHeFalls) {
    build({kQuarterDegree, kClockwiseDraw, kClockwiseDraw});
    EXPECT_EQ(imageOf(man->getLeftEye()), "eye_left_1.png");
    EXPECT_TRUE(man->getLeftEyeball()->isVisible());
    // The eyeballs look inwards from the eyes' centres and bob two units up and back every
    // fifth of a second; one frame of it has run.
    const engine::Vec2 leftEye = man->getLeftEye()->getPosition();
    const engine::Vec2 rightEye = man->getRightEye()->getPosition();
    EXPECT_FLOAT_EQ(man->getLeftEyeball()->getPositionX(), leftEye.x + 5.0f);
    EXPECT_FLOAT_EQ(man->getRightEyeball()->getPositionX(), rightEye.x - 5.0f);
    h.step(5);
    EXPECT_FLOAT_EQ(man->getLeftEyeball()->getPositionY(), leftEye.y + 2.0f);
    EXPECT_FLOAT_EQ(man->getRightEyeball()->getPositionY(), rightEye.y + 2.0f);
    h.step(6);
    EXPECT_FLOAT_EQ(man->getRightEyeball()->getPositionY(), rightEye.y);

    startPlay();
    EXPECT_FALSE(man->getLeftEyeball()->isVisible());
    EXPECT_FALSE(man->getRightEyeball()->isVisible());
    struct Face {
        int frame;
        const char *eye, *brow, *mouth;
    };
    // Six frames per picture, the first shown from the frame the strain starts.
    for (const Face& f : {Face{2, "eye_right_2.png", "brow_right_1.png", "mouth_1.png"},
                          Face{6, "eye_right_2.png", "brow_right_1.png", "mouth_1.png"},
                          Face{7, "eye_right_3.png", "brow_right_2.png", "mouth_2.png"},
                          Face{13, "eye_right_2.png", "brow_right_1.png", "mouth_1.png"}}) {
        playTo(f.frame);
        EXPECT_EQ(imageOf(man->getRightEye()), f.eye) << "frame " << f.frame;
        EXPECT_EQ(imageOf(man->getRightBrow()), f.brow) << "frame " << f.frame;
        EXPECT_EQ(imageOf(man->getMouth()), f.mouth) << "frame " << f.frame;
    }

    playTo(79);  // a picture of the second kind is showing
    ASSERT_EQ(imageOf(man->getLeftEye()), "eye_left_3.png");
    playTo(81);
    for (int n = 81; n <= 100; n += 19) {
        playTo(n);
        EXPECT_EQ(imageOf(man->getLeftEye()), "eye_left_1.png") << "frame " << n;
        EXPECT_EQ(imageOf(man->getRightEye()), "eye_right_1.png");
        EXPECT_EQ(imageOf(man->getLeftBrow()), "brow_left_1.png");
        EXPECT_EQ(imageOf(man->getRightBrow()), "brow_right_1.png");
        EXPECT_EQ(imageOf(man->getMouth()), "mouth_1.png");
        EXPECT_TRUE(man->getLeftEyeball()->isVisible());
        EXPECT_TRUE(man->getRightEyeball()->isVisible());
    }
}

// Pushes against the drift: a push that carries him across upright turns the drift round,
// one that leaves him on the same side only moves him.
struct Push {
    const char* name;
    int startDraw;
    int pressFrame;
    bool left;
    float angleAfter;  // on the press frame, after its drift
    BarbellManTag::Direction directionAfter;
};

class APush : public BarbellRound, public ::testing::WithParamInterface<Push> {};

TEST_P(APush, ReversesTheDriftOnlyWhenItCarriesHimAcrossUpright) {
    const Push c = GetParam();
    build({kQuarterDegree, kClockwiseDraw, c.startDraw});
    startPlay();
    c.left ? pressLeftOn(c.pressFrame) : pressRightOn(c.pressFrame);
    EXPECT_EQ(man->getAngle(), c.angleAfter);
    EXPECT_EQ(man->getDirection(), c.directionAfter);
    EXPECT_EQ(upperRotation(), c.angleAfter);
    const float drift = c.directionAfter == BarbellManTag::Direction::Clockwise ? 0.25f : -0.25f;
    playTo(c.pressFrame + 4);
    EXPECT_EQ(man->getAngle(), c.angleAfter + 4 * drift);
    EXPECT_TRUE(game->getLeftHint().isDismissed());
    EXPECT_FALSE(game->getLeftHint().sprite()->isVisible());
    EXPECT_FALSE(game->getRightHint().sprite()->isVisible());
}

using M = BarbellManTag;
// At 0.25 a frame he is 0.75 degrees over after frame 3, 1.75 after frame 7.
INSTANTIATE_TEST_SUITE_P(
    Pushes, APush,
    ::testing::Values(Push{"LeftAcross", kClockwiseDraw, 4, true, 0.75f - 1.125f - 0.25f,
                           M::Direction::Anticlockwise},
                      Push{"LeftStillRightOfUpright", kClockwiseDraw, 8, true,
                           1.75f - 1.125f + 0.25f, M::Direction::Clockwise},
                      Push{"RightWithTheDrift", kClockwiseDraw, 4, false, 0.75f + 1.125f + 0.25f,
                           M::Direction::Clockwise},
                      Push{"RightAcross", kAnticlockwiseDraw, 4, false, -0.75f + 1.125f + 0.25f,
                           M::Direction::Clockwise},
                      Push{"RightStillLeftOfUpright", kAnticlockwiseDraw, 8, false,
                           -1.75f + 1.125f - 0.25f, M::Direction::Anticlockwise},
                      Push{"LeftWithTheDrift", kAnticlockwiseDraw, 4, true, -0.75f - 1.125f - 0.25f,
                           M::Direction::Anticlockwise}),
    [](const auto& param) { return std::string(param.param.name); });

// Whichever way he goes over, it is the side he leans to: drifting, or pushed there.
struct Fall {
    const char* name;
    int startDraw;
    int pushes;  // presses with the drift on frames 3, 5, 7, ...
    int fallFrame;
    float side;
};

class AFall : public BarbellRound, public ::testing::WithParamInterface<Fall> {};

TEST_P(AFall, GoesToTheSideHeLeansTo) {
    const Fall c = GetParam();
    build({kQuarterDegree, kClockwiseDraw, c.startDraw});
    startPlay();
    for (int k = 0; k < c.pushes; ++k) {
        c.side > 0 ? pressRightOn(3 + 2 * k) : pressLeftOn(3 + 2 * k);
    }
    playTo(c.fallFrame - 1);
    EXPECT_EQ(game->getPhase(), FT_BarbellScene::Phase::Playing);
    EXPECT_EQ(std::fabs(man->getAngle()), 20.0f);
    playTo(c.fallFrame);
    EXPECT_EQ(game->getPhase(), FT_BarbellScene::Phase::Fallen);
    EXPECT_EQ(game->getTime(), c.fallFrame - 1);
    playTo(c.fallFrame + 60);
    EXPECT_FLOAT_EQ(upperRotation(), c.side);
    EXPECT_FLOAT_EQ(lowerRotation(), c.side);
}

// Eight pushes by frame 17 add 9 degrees to the 4.25 of the drift; at 0.25 a frame he is
// at 20 on frame 44.
INSTANTIATE_TEST_SUITE_P(Sides, AFall,
                         ::testing::Values(Fall{"DriftingRight", kClockwiseDraw, 0, 81, 90.0f},
                                           Fall{"DriftingLeft", kAnticlockwiseDraw, 0, 81, -90.0f},
                                           Fall{"PushedRight", kClockwiseDraw, 8, 45, 90.0f},
                                           Fall{"PushedLeft", kAnticlockwiseDraw, 8, 45, -90.0f}),
                         [](const auto& param) { return std::string(param.param.name); });

// Presses still count in his stored angle after the fall, but the halves only follow
// their fall, a steady turn over one second, and the needle stays where he fell.
TEST_F(BarbellRound, PressesAfterTheFallChangeNothingOnScreen) {
    build({kQuarterDegree, kClockwiseDraw, kClockwiseDraw});
    startPlay();
    pressRightOn(3);  // 1.875 degrees; the hands are gone before the fall
    const int fall = 76;
    playTo(fall);
    ASSERT_EQ(game->getPhase(), FT_BarbellScene::Phase::Fallen);
    const float fellAt = 20.125f;
    ASSERT_EQ(upperRotation(), fellAt);
    const std::string face = imageOf(man->getLeftEye()) + imageOf(man->getMouth());

    for (int k = 2; k <= 58; k += 4) {
        k % 8 == 2 ? pressLeftOn(fall + k) : pressRightOn(fall + k);
        EXPECT_NEAR(upperRotation(), fellAt + (90.0f - fellAt) * k / 60.0f, 1e-3f) << k;
        EXPECT_NEAR(lowerRotation(), 90.0f * k / 60.0f, 1e-3f) << k;
        EXPECT_EQ(game->getNeedle()->getRotation(), 19.875f);
        EXPECT_EQ(imageOf(man->getLeftEye()) + imageOf(man->getMouth()), face);
        EXPECT_TRUE(man->getLeftEyeball()->isVisible());
    }
    EXPECT_NE(man->getAngle(), fellAt) << "the presses count in his angle";
    EXPECT_EQ(game->getTime(), fall - 1);
    EXPECT_EQ(effects("fall.mp3"), 1);
    playTo(fall + 60);
    EXPECT_FLOAT_EQ(upperRotation(), 90.0f);
    EXPECT_FLOAT_EQ(lowerRotation(), 90.0f);
}

TEST_F(BarbellRound, TheHudCountsTheTimeUpInSecondsAndTenthsUntilHeFalls) {
    // At a sixteenth of a degree a frame he is at 20 on frame 320.
    build({1, kClockwiseDraw, kClockwiseDraw, 1, 1, 1});
    EXPECT_EQ(hudTime(), "00.0s");
    startPlay();
    struct Shown {
        int frame;
        const char* text;
    };
    for (const Shown s :
         {Shown{1, "00.0s"}, Shown{6, "00.1s"}, Shown{59, "00.9s"}, Shown{60, "01.0s"},
          Shown{125, "02.0s"}, Shown{320, "05.3s"}, Shown{321, "05.3s"}, Shown{500, "05.3s"}}) {
        playTo(s.frame);
        EXPECT_EQ(hudTime(), s.text) << "frame " << s.frame;
    }
    EXPECT_EQ(game->getTime(), 320);
}

TEST_F(BarbellRound, TheButtonsAndHandsSitAtAFifthAndFourFifthsOfTheWindowAndTapInTurn) {
    build({1, kClockwiseDraw, kClockwiseDraw});
    const engine::Size win = h.canvas();
    const engine::Vec2 left = centreOfImage("left_1.png");
    const engine::Vec2 right = centreOfImage("right_1.png");
    EXPECT_NEAR(left.x, 0.2f * win.width, 0.5f);
    EXPECT_NEAR(right.x, 0.8f * win.width, 0.5f);
    EXPECT_NEAR(left.y, 0.1f * win.height, 0.5f);

    const engine::Sprite* leftHand = game->getLeftHint().sprite();
    const engine::Sprite* rightHand = game->getRightHint().sprite();
    EXPECT_EQ(leftHand->getScaleX(), -1.0f) << "the left hand is mirrored";
    EXPECT_EQ(rightHand->getScaleX(), 1.0f);
    EXPECT_NEAR(test::SceneHarness::centreOf(leftHand).x, left.x, 0.5f);
    EXPECT_NEAR(test::SceneHarness::centreOf(rightHand).x, right.x, 0.5f);
    for (int i = 0; i < 40; ++i) {
        h.step();
        EXPECT_NE(imageOf(leftHand), imageOf(rightHand)) << "one hand is down, the other up";
    }
}

}  // namespace
