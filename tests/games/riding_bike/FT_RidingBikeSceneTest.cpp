// The bike round frame by frame: pedals pressed in turn, the first-stroke rule, the "+1"
// that a faster stroke replaces, the pedalling sounds, the hopping tap hint and the end.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/scene/MenuItemImage.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/TransitionScene.hpp"
#include "games/riding_bike/FT_RidingBikeScene.hpp"
#include "support/SceneHarness.hpp"
#include "tests/games/FT_MiniGameTestSupport.hpp"
#include "toolkit/FitnessUtil.hpp"
#include "toolkit/SHMenuLockItemImage.hpp"

namespace {

using test::SceneHarness;

// A name without a slash comes back whole, since npos + 1 wraps to 0.
std::string lastPart(const std::string& name) { return name.substr(name.rfind('/') + 1); }

enum class Pedal { Left, Right };

// Holds the scene at the first frame after it was built. The round clock runs down from 1200,
// which is 20 s at 60 frames a second, so tests read progress as a falling number.
class RidingBikeRound : public ::testing::Test {
protected:
    void SetUp() override {
        h.run(FT_RidingBikeScene::scene());
        h.step();
        auto found = SceneHarness::findByClass(h.running(), "FT_RidingBikeScene");
        // Exactly one round must be in the tree before its pointer is taken. A fatal failure here
        // also keeps the test body from running.
        ASSERT_EQ(found.size(), 1u);
        game = dynamic_cast<FT_RidingBikeScene*>(found[0]);
    }

    /// Runs the countdown; returns with the first frame of play just run.
    void startPlay() {
        // The clock stands at 1200 during the countdown, and its first move to 1199 marks the
        // start of play. The limit of 300 frames keeps a countdown that doesn't end from hanging
        // the test.
        for (int i = 0; i < 300 && game->getRoundTimer() == 1200; ++i) h.step();
        ASSERT_EQ(game->getRoundTimer(), 1199);
    }

    SHMenuLockItemImage* item(Pedal p) const {
        return p == Pedal::Left ? game->getLeftPedal() : game->getRightPedal();
    }
    /// A finger on the pedal for one frame; the stroke counts on the second, when it lifts.
    void stroke(Pedal p) {
        // The centre is worked out anew for each stroke, and the tap runs two frames, which tests
        // with exact timing have to count.
        const engine::Vec2 at = SceneHarness::centreOf(item(p));
        h.tap(at.x, at.y);
    }

    std::vector<std::string> pedalSounds() const {
        std::vector<std::string> out;
        for (const std::string& call : h.audioCalls()) {
            // The 11 characters cut off are "playEffect " with its space, which leaves the file
            // name. Order and repeats are kept, so the list can be compared with a sequence of
            // draws; other sounds are left out.
            if (call.starts_with("playEffect danche")) out.push_back(call.substr(11));
        }
        return out;
    }
    std::string manImage() const { return lastPart(game->getMan()->resourceName()); }
    /// The picture a pedal shows right now.
    std::string shownImage(Pedal p) const {
        // Returns the first visible one of the normal, selected and disabled pictures and skips
        // those that are null. An empty string means that none is showing.
        auto* button = static_cast<engine::MenuItemImage*>(item(p));
        for (engine::Node* image :
             {button->getNormalImage(), button->getSelectedImage(), button->getDisabledImage()}) {
            if (image && image->isVisible()) return lastPart(image->resourceName());
        }
        return {};
    }
    int gameOverOverlays() const {
        return static_cast<int>(SceneHarness::findByClass(h.running(), "FT_GameOver").size());
    }

    SceneHarness h{480, 800};
    // Points into the scene tree that the harness runs and owns nothing.
    FT_RidingBikeScene* game = nullptr;
};

TEST_F(RidingBikeRound, TheSceneStacksGameBackgroundThreeLayersHudAndCountdownInThatOrder) {
    struct Child {
        const char* cls;
        int z;
    };
    const Child expected[] = {{"FT_RidingBikeScene", 0}, {"SHBgLayer", 0},
                              {"engine::Layer", 0},      {"engine::Layer", 0},
                              {"engine::Layer", 0},      {"FT_CommonBgLayer", 3},
                              {"engine::Scene", 10}};
    const auto& children = h.running()->getChildren();
    // Stops the test before the loop could read past the end of expected.
    ASSERT_EQ(children.size(), std::size(expected));
    for (std::size_t i = 0; i < children.size(); ++i) {
        EXPECT_EQ(SceneHarness::className(children[i]), expected[i].cls) << i;
        EXPECT_EQ(children[i]->getZOrder(), expected[i].z) << i;
    }
    EXPECT_TRUE(game->getChildren().empty()) << "the game layer under the background is empty";
    EXPECT_EQ(children[2], game->getFigureLayer());
    EXPECT_EQ(children[3], game->getControlLayer());
    EXPECT_TRUE(children[4]->getChildren().empty()) << "the spare layer";
    // Covers the figure, control and spare layers. A count of 1 means that no other holder would
    // keep a layer alive after the scene lets it go.
    for (std::size_t i = 2; i < 5; ++i) {
        EXPECT_EQ(children[i]->retainCount(), 1u) << "layer " << i << " owned by the scene alone";
    }
    EXPECT_EQ(SceneHarness::findByClass(children[6], "FT_CountDownLayer").size(), 1u);

    // The layout is the unscaled 320 by 480 one.
    EXPECT_EQ(item(Pedal::Left)->getTag(), FT_RidingBikeScene::kLeftPedalTag);
    EXPECT_EQ(item(Pedal::Right)->getTag(), FT_RidingBikeScene::kRightPedalTag);
    EXPECT_EQ(item(Pedal::Left)->getPosition(), (engine::Vec2{80.0f, 48.0f}));
    EXPECT_EQ(item(Pedal::Right)->getPosition(), (engine::Vec2{240.0f, 48.0f}));
    EXPECT_FLOAT_EQ(game->getMan()->getPositionX(), 160.0f);
    EXPECT_FLOAT_EQ(game->getMan()->getPositionY(), 206.4f);
    EXPECT_EQ(manImage(), "dongzuo1.png");
    // The left pedal uses the anniur pictures and the right one the anjiul pictures; 1 is the
    // pedal up and 2 the pedal down.
    EXPECT_EQ(shownImage(Pedal::Left), "anniur1.png");
    EXPECT_EQ(shownImage(Pedal::Right), "anjiul1.png");
}

struct FirstStrokeCase {
    Pedal first;
    // 1 when the first stroke is on the right pedal and 0 when it is on the left.
    int scoreAfterFirst;
    const char* pose;
    int scoreAfterSix;  // six strokes in turn
};

class FirstStroke : public RidingBikeRound,
                    public ::testing::WithParamInterface<FirstStrokeCase> {};

TEST_P(FirstStroke, ScoresOnTheRightPedalOnlyAndEveryLaterStrokeScores) {
    const FirstStrokeCase c = GetParam();
    const Pedal other = c.first == Pedal::Left ? Pedal::Right : Pedal::Left;
    startPlay();
    stroke(c.first);
    EXPECT_EQ(game->getScore(), c.scoreAfterFirst);
    EXPECT_EQ(manImage(), c.pose);
    // The "+1" goes with the point: a first stroke that scores nothing must leave the popup null,
    // although it still sounds and locks its pedal.
    EXPECT_EQ(game->getScorePopup() != nullptr, c.scoreAfterFirst == 1);
    EXPECT_EQ(pedalSounds().size(), 1u) << "the stroke sounds either way";
    EXPECT_EQ(game->getLastPedal(), item(c.first));
    EXPECT_FALSE(item(c.first)->isEnabled());
    EXPECT_TRUE(item(other)->isEnabled());

    // Five more strokes, beginning with the other pedal, bring the total to six. Each must land on
    // the pedal that is not locked, or it would be ignored.
    for (int i = 1; i < 6; ++i) stroke(i % 2 ? other : c.first);
    EXPECT_EQ(game->getScore(), c.scoreAfterSix);
    EXPECT_EQ(pedalSounds().size(), 6u);
    // The HUD draws the score a little after the stroke, so it gets two frames before the label is
    // read.
    h.step(2);
    EXPECT_EQ(test::shownLabel(h.running(), "scoreNum_"), std::to_string(c.scoreAfterSix));
}

// Starting on the left loses the first point, so six strokes give 5, and the figure shows the
// picture it had at the start. Starting on the right gives all 6.
INSTANTIATE_TEST_SUITE_P(Pedals, FirstStroke,
                         ::testing::Values(FirstStrokeCase{Pedal::Left, 0, "dongzuo1.png", 5},
                                           FirstStrokeCase{Pedal::Right, 1, "dongzuo2.png", 6}));

TEST_F(RidingBikeRound, ThePressedPedalStaysDownAndIgnoresASecondPressUntilTheOtherIsPressed) {
    startPlay();
    stroke(Pedal::Right);
    ASSERT_EQ(game->getScore(), 1);
    EXPECT_EQ(shownImage(Pedal::Right), "anjiul2.png") << "held down";
    EXPECT_EQ(shownImage(Pedal::Left), "anniur1.png");

    // The locked pedal ignores these presses completely: score, sound and figure all stay as the
    // first stroke left them.
    stroke(Pedal::Right);
    stroke(Pedal::Right);
    EXPECT_EQ(game->getScore(), 1) << "no point";
    EXPECT_EQ(pedalSounds().size(), 1u) << "no sound";
    EXPECT_EQ(manImage(), "dongzuo2.png");
    EXPECT_EQ(shownImage(Pedal::Right), "anjiul2.png");

    // A stroke on the other pedal is what releases the first one, which must come back enabled,
    // unselected and showing its up picture.
    stroke(Pedal::Left);
    EXPECT_EQ(game->getScore(), 2);
    EXPECT_EQ(manImage(), "dongzuo1.png");
    EXPECT_EQ(shownImage(Pedal::Left), "anniur2.png");
    EXPECT_EQ(shownImage(Pedal::Right), "anjiul1.png") << "up again";
    EXPECT_TRUE(item(Pedal::Right)->isEnabled());
    EXPECT_FALSE(item(Pedal::Right)->isSelected());

    // The lock works the same way on this side, so the score stays at 2.
    stroke(Pedal::Left);
    EXPECT_EQ(game->getScore(), 2);
    EXPECT_EQ(pedalSounds().size(), 2u);
}

TEST_F(RidingBikeRound, TheFirstStrokeHidesTheTapHintForGood) {
    const engine::Sprite* hint = game->getTapHint().sprite();
    ASSERT_NE(hint, nullptr);
    startPlay();
    EXPECT_TRUE(hint->isVisible());
    // Uses the left pedal on purpose: this first stroke scores nothing and still has to dismiss
    // the hint.
    stroke(Pedal::Left);
    EXPECT_TRUE(game->getTapHint().isDismissed());
    EXPECT_FALSE(hint->isVisible());
    // The picture is compared after half a second to show that the tapping animation has stopped.
    // Only the picture is frozen; the hint's hops from pedal to pedal continue.
    const std::string frozen = hint->resourceName();
    h.step(30);
    EXPECT_EQ(hint->resourceName(), frozen) << "its tapping stopped";
    stroke(Pedal::Right);
    EXPECT_FALSE(hint->isVisible());
}

// Counted from the frame the scene was built (its first frame run is frame 1): the hint
// starts on the right pedal, is put there again at 0.2 s and then hops every 12 frames.
TEST_F(RidingBikeRound, TheTapHintHopsBetweenThePedalsEveryFifthOfASecondForTheLifeOfTheScene) {
    const engine::Sprite* hint = game->getTapHint().sprite();
    ASSERT_NE(hint, nullptr);
    // The hint sits a quarter of the pedal's width to the right of the pedal's position and 0.3 of
    // its height below it.
    auto spotOf = [](const engine::Node* pedal) {
        const engine::Size size = pedal->getContentSize();
        return engine::Vec2{pedal->getPositionX() + 0.25f * size.width,
                            pedal->getPositionY() - 0.3f * size.height};
    };
    const engine::Vec2 left = spotOf(item(Pedal::Left));
    const engine::Vec2 right = spotOf(item(Pedal::Right));
    ASSERT_NE(left, right);

    // Play starts well inside this window; the first stroke hides the hint but not its hops.
    std::vector<int> hops;
    // The starting place is entry 0, so hop i leads to spots[i + 1].
    std::vector<engine::Vec2> spots{hint->getPosition()};
    // SetUp ran frame 1. Each pass runs one frame, and the stroke is split into down on 300 and up
    // on 301 so that no hop goes unseen between them.
    for (int frame = 2; frame <= 400; ++frame) {
        const engine::Vec2 pedal = SceneHarness::centreOf(item(Pedal::Right));
        if (frame == 300) {
            ASSERT_LT(game->getRoundTimer(), 1200) << "playing by now";
            h.down(pedal.x, pedal.y);
        } else if (frame == 301) {
            h.up(pedal.x, pedal.y);
        } else {
            h.step();
        }
        // Records changes of place only, so the hint being put on the right pedal a second time
        // leaves no entry.
        if (hint->getPosition() != spots.back()) {
            spots.push_back(hint->getPosition());
            hops.push_back(frame);
        }
    }
    EXPECT_EQ(spots[0], right);
    ASSERT_GE(hops.size(), 25u);
    for (std::size_t i = 0; i < hops.size(); ++i) {
        // Even hops go left and odd ones right, since the hint started on the right.
        EXPECT_EQ(spots[i + 1], i % 2 == 0 ? left : right) << "hop " << i;
        if (i > 0) {
            EXPECT_EQ(hops[i] - hops[i - 1], 12) << "hop " << i;
        }
    }
    EXPECT_FALSE(hint->isVisible());
    EXPECT_GT(hops.back(), 380) << "still hopping, unseen, after the first stroke";
}

TEST_F(RidingBikeRound, ThePlusOneRisesAndFadesInTwentiethsAndStaysTransparentUntilTheNext) {
    startPlay();
    stroke(Pedal::Right);
    // Holds the sprite beyond its removal from the layer, so the test can still ask for its parent
    // after the next stroke.
    engine::Ref<engine::Sprite> first = game->getScorePopup();
    ASSERT_TRUE(first);
    EXPECT_EQ(lastPart(first->resourceName()), "score_plus.png");
    EXPECT_NE(first->resourceName().find("Boxing/"), std::string::npos);
    EXPECT_EQ(first->getParent(), game->getFigureLayer());
    EXPECT_EQ(first->getZOrder(), 7);
    ASSERT_EQ(first->getChildren().size(), 1u);
    const engine::Node* digit = first->getChildren()[0];
    EXPECT_EQ(lastPart(digit->resourceName()), "score_1.png");
    // Anchored at the middle of its left edge and placed at the right edge of the plus, half way
    // up, the digit follows the plus directly. As a child it also rises with it.
    EXPECT_EQ(digit->getAnchorPoint(), (engine::Vec2{0.0f, 0.5f}));
    EXPECT_FLOAT_EQ(digit->getPositionX(), first->getContentSize().width);
    EXPECT_FLOAT_EQ(digit->getPositionY(), first->getContentSize().height * 0.5f);
    EXPECT_FLOAT_EQ(first->getPositionX(), 160.0f);
    // The rise from 336 to 403.2 covers 67.2 in 18 frames, about 3.7 a frame, so a popup that has
    // had one frame is still below 340.
    EXPECT_LT(first->getPositionY(), 340.0f) << "just started from 336";

    // The stroke counted on the frame just run; the rise lasts 18 frames from it.
    h.step(17);
    // One frame before the end, both the plus and its digit must still show something. The digit's
    // opacity is checked separately throughout, since it is a sprite of its own.
    EXPECT_GT(first->getPositionY(), 336.0f);
    EXPECT_LT(first->getPositionY(), 403.2f);
    EXPECT_GT(first->getOpacity(), 0);
    EXPECT_GT(digit->getOpacity(), 0);
    h.step();
    EXPECT_FLOAT_EQ(first->getPositionY(), 403.2f);
    EXPECT_EQ(first->getOpacity(), 0);
    EXPECT_EQ(digit->getOpacity(), 0);
    // A second later the transparent popup is still in the layer; it is the next scoring stroke
    // that takes it out.
    h.step(60);
    EXPECT_EQ(first->getParent(), game->getFigureLayer()) << "stays, transparent";

    stroke(Pedal::Left);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_NE(game->getScorePopup(), first.get());
}

TEST_F(RidingBikeRound, AStrokeWithinThreeTenthsOfASecondRemovesThePreviousPopupAtOnce) {
    startPlay();
    stroke(Pedal::Right);
    engine::Ref<engine::Sprite> first = game->getScorePopup();
    ASSERT_TRUE(first);
    h.step(4);
    ASSERT_GT(first->getOpacity(), 0) << "still rising";

    stroke(Pedal::Left);  // 6 frames, a tenth of a second, after the first
    EXPECT_EQ(first->getParent(), nullptr) << "gone at once, not left to finish its rise";
    engine::Sprite* second = game->getScorePopup();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first.get());
    // One popup in the layer proves that the old one was replaced and not merely joined by the new
    // one.
    EXPECT_EQ(SceneHarness::findByImage(game->getFigureLayer(), "score_plus.png").size(), 1u);
    EXPECT_LT(second->getPositionY(), 340.0f);
    EXPECT_GT(second->getOpacity(), 200);
    EXPECT_EQ(game->getScore(), 2);
}

TEST_F(RidingBikeRound, ThePedallingSoundIsTheRandomDrawsPickOfTheThree) {
    startPlay();
    constexpr int kStrokes = 30;
    constexpr std::uint32_t kSeed = 2024;
    // Seeded after the countdown, so draws made before play can't shift the sequence. The test
    // relies on each stroke taking exactly one draw and on nothing else drawing during the
    // strokes; an extra draw would put every later sound out of step.
    FitnessUtil::seedRandom(kSeed);
    std::vector<std::string> expected;
    for (int i = 0; i < kStrokes; ++i) {
        const int draw = FitnessUtil::createRandomInt(1, 3);
        expected.push_back(draw == 1 ? "danche1.mp3" : draw == 2 ? "danche2.mp3" : "danche3.mp3");
    }
    // The same seed again, so the strokes repeat the draws that filled expected.
    FitnessUtil::seedRandom(kSeed);
    for (int i = 0; i < kStrokes; ++i) stroke(i % 2 ? Pedal::Left : Pedal::Right);
    EXPECT_EQ(pedalSounds(), expected);
    // Makes sure that the seed brings up each of the three sounds within 30 draws. Without this, a
    // wrong file name for a number that wasn't drawn would go unnoticed.
    for (const char* sound : {"danche1.mp3", "danche2.mp3", "danche3.mp3"}) {
        EXPECT_NE(std::find(expected.begin(), expected.end(), sound), expected.end()) << sound;
    }
}

TEST_F(RidingBikeRound, AtTheEndBothPedalsAreDisabledAndShowTheirDisabledImages) {
    startPlay();
    // The left pedal comes last, so just before the end it is locked and the right one is free.
    // The end therefore has to disable a pedal that was still enabled.
    stroke(Pedal::Right);
    stroke(Pedal::Left);
    while (game->getRoundTimer() > 1) h.step();
    EXPECT_TRUE(item(Pedal::Right)->isEnabled());
    EXPECT_EQ(gameOverOverlays(), 0);
    // The last tick, from 1 to 0, must bring up the game over within the same frame.
    h.step();
    EXPECT_EQ(game->getRoundTimer(), 0);
    EXPECT_EQ(gameOverOverlays(), 1) << "on the frame the timer reaches 0";
    for (Pedal p : {Pedal::Left, Pedal::Right}) {
        EXPECT_FALSE(item(p)->isEnabled());
        auto* button = static_cast<engine::MenuItemImage*>(item(p));
        EXPECT_TRUE(button->getDisabledImage()->isVisible());
        EXPECT_FALSE(button->getNormalImage()->isVisible());
    }
    // The disabled picture is the same as the one for a pedal held down, so the visible flags
    // above are needed to tell the states apart.
    EXPECT_EQ(shownImage(Pedal::Left), "anniur2.png");
    EXPECT_EQ(shownImage(Pedal::Right), "anjiul2.png");
    EXPECT_EQ(game->getScore(), 2);
}

// The stored best is read when the scene is built; the test then plants a marker to see
// whether the round writes.
struct BestCase {
    int storedBest;
    // True when the round's score of 3 is at least the stored best.
    bool written;
};

// Makes its own harness in the test instead of using RidingBikeRound, whose SetUp builds the scene
// at once and leaves no moment to store a best beforehand.
class BikeBest : public ::testing::TestWithParam<BestCase> {};

TEST_P(BikeBest, OkStoresAScoreAtLeastTheBestAndSlidesInTheResult) {
    const BestCase c = GetParam();
    SceneHarness h(480, 800);
    h.store().setIntegerForKey("GAME_RIDEBIKE_BESTSCORE", c.storedBest);
    h.run(FT_RidingBikeScene::scene());
    h.step();
    auto* game = dynamic_cast<FT_RidingBikeScene*>(
        SceneHarness::findByClass(h.running(), "FT_RidingBikeScene").at(0));
    ASSERT_EQ(game->getBest(), c.storedBest);
    // A score can't be negative, so -7 still in the store means that nothing was written. This
    // also tells an equal score written again from no write at all.
    constexpr int kMarker = -7;
    h.store().setIntegerForKey("GAME_RIDEBIKE_BESTSCORE", kMarker);

    for (int i = 0; i < 300 && game->getRoundTimer() == 1200; ++i) h.step();
    // Starts on the right so that the first stroke scores too: three strokes in turn give exactly
    // 3.
    for (const engine::MenuItem* pedal :
         {game->getRightPedal(), game->getLeftPedal(), game->getRightPedal()}) {
        const engine::Vec2 at = SceneHarness::centreOf(pedal);
        h.tap(at.x, at.y);
    }
    ASSERT_EQ(game->getScore(), 3);
    while (game->getRoundTimer() > 0) h.step();
    h.step(90);
    h.tapImage("ok1.png");
    EXPECT_EQ(h.store().getIntegerForKey("GAME_RIDEBIKE_BESTSCORE", 0), c.written ? 3 : kMarker);
    auto* slide = dynamic_cast<engine::TransitionScene*>(h.running());
    ASSERT_NE(slide, nullptr);
    EXPECT_FLOAT_EQ(slide->getDuration(), 0.2f);
    // Three frames more than the 12 of the slide.
    h.step(15);
    EXPECT_EQ(SceneHarness::findByClass(h.running(), "FT_Result").size(), 1u);
    EXPECT_EQ(test::shownLabel(h.running(), "ScoreNum_"), "3");
    // In the case that isn't written the store holds the marker, yet the result shows 4: its best
    // comes from what the round read at the start and not from the store.
    EXPECT_EQ(test::shownLabel(h.running(), "bestScore_"), c.written ? "3" : "4");
}

// Against a score of 3 these are no best, a lower one, an equal one and a higher one. The equal
// best is written, the higher one is kept.
INSTANTIATE_TEST_SUITE_P(Scores, BikeBest,
                         ::testing::Values(BestCase{0, true}, BestCase{2, true}, BestCase{3, true},
                                           BestCase{4, false}));

}  // namespace
