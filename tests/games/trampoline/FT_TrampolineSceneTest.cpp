#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/actions/ActionManager.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/MenuItemImage.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "games/trampoline/FT_TrampolineScene.hpp"
#include "games/trampoline/JianTou.hpp"
#include "games/trampoline/Jumper.hpp"
#include "games/trampoline/ProgressBar.hpp"
#include "shell/bridge/HostBridge.hpp"
#include "support/SceneHarness.hpp"
#include "tests/games/FT_MiniGameTestSupport.hpp"
#include "toolkit/FitnessUtil.hpp"

namespace {

using test::SceneHarness;

// Frames counted from the frame on which the countdown starts play (frame 0). The round
// timer counts from frame 1, so it reaches 0 on frame 1200.
constexpr int kRoundEnd = 1200;
// From the press: the bed is reset and the jump judged after 0.2 s, a normal jump is rated
// at 0.5 s and gives the button back at 1.5 s; a crash is rated at 0.2 s, knocks the man
// out at 1.0 s, replaces him when his 0.08 s fade ends and gives the button back at 1.2 s.
constexpr int kJudged = 12;
constexpr int kNormalRating = 30;
constexpr int kNormalButtonBack = 90;
constexpr int kBounceLanded = 23;
constexpr int kKnockOut = 60;
constexpr int kNewMan = 65;
constexpr int kCrashButtonBack = 72;
// A button that comes back on frame B takes a finger put down on B + 1 at the earliest; its
// release is the press.
constexpr int kFirstPressAfterReturn = 2;
// The bar picture of the pack is 200 high; the arrow sweeps from 8 to 192 on it.
constexpr float kBarHeight = 200.0f;
constexpr float kArrowTop = 192.0f;
constexpr float kArrowBottom = 8.0f;

std::string lastPart(const std::string& name) { return name.substr(name.rfind('/') + 1); }
std::string imageOf(const engine::Node* n) { return n ? lastPart(n->resourceName()) : "<none>"; }

int countNodes(const engine::Node* n) {
    int count = 1;
    for (const engine::Node* c : n->getChildren()) count += countNodes(c);
    return count;
}

/// The arrow height (in the bar picture's space) whose power reads exactly `power`.
float arrowYFor(float power, float barHeight) {
    float y = power * barHeight;
    for (int i = 0; i < 20 && y / barHeight != power; ++i) {
        y = std::nextafter(y, y / barHeight < power ? barHeight : 0.0f);
    }
    EXPECT_EQ(y / barHeight, power) << "no arrow height reads " << power;
    return y;
}

class TrampolineRound : public ::testing::Test {
protected:
    TrampolineRound() : TrampolineRound(480, 800) {}
    TrampolineRound(int widthPx, int heightPx) : h(widthPx, heightPx), clock(h) {}

    void SetUp() override {
        HostBridge::clearCallLog();
        h.run(FT_TrampolineScene::scene());
        h.step();
        auto found = SceneHarness::findByClass(h.running(), "FT_TrampolineScene");
        ASSERT_EQ(found.size(), 1u);
        game = dynamic_cast<FT_TrampolineScene*>(found[0]);
        arrow = game->getArrow();
    }

    void startPlay() {
        for (int i = 0; i < 300 && !game->isPlaying(); ++i) h.step();
        ASSERT_TRUE(game->isPlaying());
        clock.markStart();
    }

    /// A tap on the jump button whose release, and so the press, falls on frame k; with
    /// `arrowY`, the arrow is put there just before the press reads it.
    void pressAt(int k, std::optional<float> arrowY = std::nullopt) {
        clock.runTo(k - 2);
        const engine::Vec2 at = SceneHarness::centreOf(game->getJumpButton());
        h.down(at.x, at.y);
        if (arrowY) arrow->setPositionY(*arrowY);
        h.up(at.x, at.y);
    }

    bool buttonShown() const {
        return game->getJumpButton()->isVisible() && game->getJumpButton()->isEnabled();
    }
    std::vector<std::string> ratings() const {
        std::vector<std::string> out;
        for (const engine::Node* n : game->getRatingLayer()->getChildren()) {
            out.push_back(imageOf(n));
        }
        return out;
    }
    std::string popupText() const {
        engine::Sprite* popup = game->getScorePopup();
        if (!popup) return "<none>";
        auto labels = SceneHarness::findByClass(popup, "FT_ImageLabelSprite");
        return labels.size() == 1 ? test::labelText(labels[0]) : "<labels>";
    }
    int effects(const std::string& file) const {
        const auto calls = h.audioCalls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), "playEffect " + file));
    }
    int jumpers() const {
        return static_cast<int>(SceneHarness::findByClass(game->getPlayLayer(), "Jumper").size());
    }

    SceneHarness h;
    test::RoundClock clock;
    FT_TrampolineScene* game = nullptr;
    JianTou* arrow = nullptr;
};

// ---------------------------------------------------------------- power, zones, points

struct PowerCase {
    const char* name;
    float power;
    ProgressBar::Zone zone;
    int points;
    const char* rating;
};

// 0.668 is compared in double precision: 0.668 in single precision lies just below it.
// 0.3875 scores 5 in single precision; the same steps in double precision give 4.99999.
const PowerCase kPowerCases[] = {
    {"ArrowRestingAtTheTop", 0.96f, ProgressBar::Zone::TooStrong, 0, "bad.png"},
    {"ArrowRestingAtTheBottom", 0.04f, ProgressBar::Zone::Weak, 0, "bad.png"},
    {"ExactlyThreeQuarters", 0.75f, ProgressBar::Zone::Perfect, 10, "perfect.png"},
    {"JustAboveThreeQuarters", std::nextafter(0.75f, 1.0f), ProgressBar::Zone::TooStrong, 0,
     "bad.png"},
    {"InsideThePerfectZone", 0.7f, ProgressBar::Zone::Perfect, 10, "perfect.png"},
    {"Half", 0.5f, ProgressBar::Zone::Weak, 6, "cool.png"},
    {"SinglePrecision0668IsStillWeak", 0.668f, ProgressBar::Zone::Weak, 8, "great.png"},
    {"PointsInSinglePrecision", 0.3875f, ProgressBar::Zone::Weak, 5, "cool.png"},
};

class TrampolinePower : public TrampolineRound, public ::testing::WithParamInterface<PowerCase> {};

TEST_P(TrampolinePower, ZonePointsPopupAndRating) {
    const PowerCase& c = GetParam();
    const bool crash = c.zone == ProgressBar::Zone::TooStrong;
    startPlay();
    const int press = 5;
    pressAt(press, arrowYFor(c.power, kBarHeight));
    EXPECT_EQ(game->getPower(), crash ? 1.0f : c.power);
    EXPECT_EQ(game->getPowerBar()->getZone(), c.zone);
    EXPECT_EQ(game->getPoints(), c.points);
    EXPECT_EQ(game->getScore(), c.points);
    EXPECT_EQ(game->getMan()->getKind(), crash ? Jumper::Kind::Crash : Jumper::Kind::Bounce);
    EXPECT_EQ(popupText(), std::to_string(c.points)) << "a crash still shows +0";

    clock.runTo(press + (crash ? kJudged : kNormalRating) - 1);
    EXPECT_TRUE(ratings().empty());
    clock.runTo(press + (crash ? kJudged : kNormalRating));
    EXPECT_EQ(ratings(), std::vector<std::string>{c.rating});
}

INSTANTIATE_TEST_SUITE_P(Powers, TrampolinePower, ::testing::ValuesIn(kPowerCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(TrampolineRules, ZonesPointsAndRatingsOfTheFormula) {
    struct Row {
        float power;
        float bar;
        ProgressBar::Zone zone;
        int points;
        const char* rating;
    };
    const Row rows[] = {
        {0.0f, 200, ProgressBar::Zone::Weak, 0, "bad.png"},
        {0.1f, 200, ProgressBar::Zone::Weak, 1, "cool.png"},
        {0.6f, 200, ProgressBar::Zone::Weak, 7, "cool.png"},
        {0.65f, 200, ProgressBar::Zone::Weak, 8, "great.png"},
        {0.75f, 200, ProgressBar::Zone::Perfect, 10, "perfect.png"},
        {1.0f, 200, ProgressBar::Zone::TooStrong, 0, "bad.png"},
        // A bar taller than about 255 units lets a weak jump pass 10 points: it keeps the
        // best weak rating, not the perfect one.
        {0.6f, 400, ProgressBar::Zone::Weak, 15, "great.png"},
        {0.667f, 300, ProgressBar::Zone::Weak, 12, "great.png"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "power " << r.power << " bar " << r.bar);
        const ProgressBar::Zone zone = FT_TrampolineScene::zoneOfPower(r.power);
        EXPECT_EQ(zone, r.zone);
        const int points = FT_TrampolineScene::pointsFor(zone, r.power, r.bar);
        EXPECT_EQ(points, r.points);
        EXPECT_STREQ(FT_TrampolineScene::ratingFor(points), r.rating);
    }
}

TEST_F(TrampolineRound, OnATallerBarAWeakJumpWorthMoreThanTenIsRatedGreat) {
    game->getPowerBar()->getImage()->setContentSize({28.0f, 400.0f});
    startPlay();
    pressAt(5, 240.0f);  // power 0.6: weak
    EXPECT_EQ(game->getPoints(), 15);
    EXPECT_EQ(game->getScore(), 15);
    EXPECT_EQ(popupText(), "15");
    clock.runTo(5 + kNormalRating);
    EXPECT_EQ(ratings(), std::vector<std::string>{"great.png"});
}

// ---------------------------------------------------------------- the arrow

TEST_F(TrampolineRound, TheArrowSweepsTwoUnitsAFrameAndRestsASecondAtEachEnd) {
    EXPECT_FLOAT_EQ(arrow->getPositionY(), kArrowBottom);
    EXPECT_FLOAT_EQ(arrow->getPositionX(), 14.0f);
    h.step(30);
    EXPECT_FLOAT_EQ(arrow->getPositionY(), kArrowBottom) << "still while counting down";
    startPlay();
    for (int k = 1; k <= 92; ++k) {
        clock.runTo(k);
        ASSERT_FLOAT_EQ(arrow->getPositionY(), kArrowBottom + 2.0f * k) << "frame " << k;
    }
    clock.runTo(93);
    EXPECT_TRUE(arrow->isAtTop());
    EXPECT_FALSE(arrow->isMoving());
    clock.runTo(153);
    EXPECT_FLOAT_EQ(arrow->getPositionY(), kArrowTop);
    EXPECT_EQ(arrow->moveRotatio(), 0.96f);
    clock.runTo(154);
    EXPECT_FLOAT_EQ(arrow->getPositionY(), kArrowTop - 2.0f);
    EXPECT_EQ(arrow->getDirection(), JianTou::Direction::Down);

    clock.runTo(245);
    EXPECT_FLOAT_EQ(arrow->getPositionY(), kArrowBottom);
    EXPECT_TRUE(arrow->isMoving());
    clock.runTo(246);
    EXPECT_TRUE(arrow->isAtBottom());
    EXPECT_FALSE(arrow->isMoving());
    clock.runTo(306);
    EXPECT_FLOAT_EQ(arrow->getPositionY(), kArrowBottom);
    EXPECT_EQ(arrow->moveRotatio(), 0.04f);
    clock.runTo(307);
    EXPECT_FLOAT_EQ(arrow->getPositionY(), kArrowBottom + 2.0f);
}

TEST_F(TrampolineRound, APressDuringTheTopRestCrashesAndTheRestStillRestartsTheArrow) {
    startPlay();
    pressAt(100);  // resting at the top since frame 93
    EXPECT_EQ(game->getMan()->getKind(), Jumper::Kind::Crash);
    EXPECT_EQ(game->getPowerBar()->getZone(), ProgressBar::Zone::TooStrong);
    EXPECT_EQ(arrow->getStep(), 3);
    clock.runTo(152);
    EXPECT_FALSE(arrow->isMoving());
    clock.runTo(153);
    EXPECT_TRUE(arrow->isMoving()) << "the rest's own restart, while the button is away";
    EXPECT_FLOAT_EQ(arrow->getPositionY(), kArrowTop);
    clock.runTo(154);
    EXPECT_FLOAT_EQ(arrow->getPositionY(), kArrowTop - 3.0f);
    EXPECT_FALSE(buttonShown());
    clock.runTo(100 + kCrashButtonBack);
    EXPECT_TRUE(buttonShown());
    EXPECT_TRUE(arrow->isMoving());
}

TEST_F(TrampolineRound, TheArrowGetsOneUnitFasterWithEveryJumpCrashesIncluded) {
    startPlay();
    struct Jump {
        float arrowY;
        int buttonBack;
    };
    const Jump jumps[] = {{100.0f, kNormalButtonBack},
                          {kArrowTop, kCrashButtonBack},
                          {150.0f, kNormalButtonBack},
                          {kArrowTop, kCrashButtonBack}};
    int press = 5;
    int step = 2;
    for (const Jump& j : jumps) {
        pressAt(press, j.arrowY);
        EXPECT_EQ(arrow->getStep(), ++step) << "press on frame " << press;
        EXPECT_FALSE(arrow->isMoving());
        press += j.buttonBack;
        clock.runTo(press);
        ASSERT_TRUE(buttonShown());
        press += kFirstPressAfterReturn;
    }
    EXPECT_EQ(step, 6);
    arrow->setPositionY(100.0f);
    const int from = clock.now();
    clock.runTo(from + 1);
    EXPECT_FLOAT_EQ(std::fabs(arrow->getPositionY() - 100.0f), 6.0f);
}

// ---------------------------------------------------------------- timelines

TEST_F(TrampolineRound, ANormalJumpBouncesTheManAndGivesTheButtonBackAfterOneAndAHalfSeconds) {
    startPlay();
    const int p = 5;
    Jumper* man = game->getMan();
    pressAt(p, 100.0f);  // power 0.5
    EXPECT_FALSE(game->getJumpButton()->isVisible());
    EXPECT_FALSE(game->getJumpButton()->isEnabled());
    EXPECT_FALSE(arrow->isMoving());
    EXPECT_EQ(imageOf(man->getImage()), "ren2.png");
    EXPECT_EQ(effects("bengchuang.mp3"), 1);
    EXPECT_FLOAT_EQ(game->getJumpHeight(), (game->getTopPoint().y - 0.89f * 180.0f) * 0.5f);
    EXPECT_EQ(imageOf(game->getBed()), "trampoline_1.png");

    clock.runTo(p + 6);
    EXPECT_EQ(imageOf(game->getBed()), "trampoline_2.png");
    EXPECT_LT(game->getShadow()->getScale(), 0.8f) << "the shadow shrinks as he rises";
    clock.runTo(p + kJudged);
    EXPECT_EQ(imageOf(game->getBed()), "trampoline_1.png");
    EXPECT_GT(man->getImage()->getPositionY(), 100.0f) << "in the air";
    clock.runTo(p + kBounceLanded - 1);
    EXPECT_EQ(imageOf(man->getImage()), "ren2.png");
    clock.runTo(p + kBounceLanded);
    EXPECT_EQ(imageOf(man->getImage()), "ren1.png");
    EXPECT_EQ(man->getState(), Jumper::State::JumpFinished);
    EXPECT_FALSE(man->isBusy());
    EXPECT_FLOAT_EQ(man->getImage()->getPositionY(), 0.0f);
    EXPECT_FLOAT_EQ(game->getShadow()->getScale(), 1.0f);
    clock.runTo(p + kNormalRating - 1);
    EXPECT_EQ(imageOf(game->getBed()), "trampoline_1.png") << "no dented bed left behind";
    EXPECT_TRUE(ratings().empty());

    clock.runTo(p + kNormalRating);
    ASSERT_EQ(ratings(), std::vector<std::string>{"cool.png"});
    engine::Node* rating = game->getRatingLayer()->getChildren()[0];
    EXPECT_FLOAT_EQ(rating->getPositionX(), 160.0f);
    EXPECT_FLOAT_EQ(rating->getPositionY(), 240.0f);
    clock.runTo(p + kNormalRating + 12);
    EXPECT_FLOAT_EQ(rating->getScale(), 1.0f);
    clock.runTo(p + kNormalButtonBack - 1);
    EXPECT_FALSE(buttonShown());
    EXPECT_FALSE(arrow->isMoving());
    clock.runTo(p + kNormalButtonBack);
    EXPECT_FLOAT_EQ(rating->getScale(), 0.0f);
    EXPECT_EQ(rating->getParent(), game->getRatingLayer()) << "the shrunk rating stays";
    EXPECT_TRUE(buttonShown());
    EXPECT_TRUE(arrow->isMoving());
    EXPECT_EQ(jumpers(), 1);
    EXPECT_EQ(effects("zhuangqiang.mp3"), 0);
}

TEST_F(TrampolineRound, ACrashThrowsTheManIntoTheRoofReplacesHimAndGivesTheButtonBackAfter1_2s) {
    startPlay();
    const int p = 5;
    Jumper* man = game->getMan();
    pressAt(p, kArrowTop);
    const float height = game->getTopPoint().y - 0.89f * 180.0f;
    EXPECT_FLOAT_EQ(game->getJumpHeight(), height);
    EXPECT_FLOAT_EQ(man->getHeight(), height);
    EXPECT_EQ(imageOf(man->getImage()), "ren2.png");
    EXPECT_EQ(effects("bengchuang.mp3"), 0);

    clock.runTo(p + kJudged - 1);
    EXPECT_EQ(imageOf(man->getImage()), "ren2.png");
    EXPECT_TRUE(game->getRocks().empty());
    EXPECT_TRUE(ratings().empty());
    clock.runTo(p + kJudged);
    EXPECT_EQ(imageOf(man->getImage()), "ren3.png");
    EXPECT_FLOAT_EQ(man->getImage()->getPositionY(), height) << "at the roof";
    EXPECT_EQ(effects("zhuangqiang.mp3"), 1);
    EXPECT_EQ(game->getRocks().size(), 10u);
    EXPECT_EQ(ratings(), std::vector<std::string>{"bad.png"});
    EXPECT_EQ(popupText(), "0");
    clock.runTo(p + 18);
    EXPECT_FLOAT_EQ(game->getShadow()->getScale(), 0.3f) << "the shadow shrinks in 0.3 s";

    clock.runTo(p + kKnockOut - 1);
    EXPECT_EQ(man->getState(), Jumper::State::JumpRequested) << "a crash leaves the state at 1";
    EXPECT_EQ(imageOf(man->getImage()), "ren3.png");
    EXPECT_EQ(man->getImage()->getOpacity(), 255);
    EXPECT_EQ(imageOf(game->getBed()), "trampoline_4.png");
    clock.runTo(p + kKnockOut + 1);
    EXPECT_LT(man->getImage()->getOpacity(), 255);
    EXPECT_TRUE(game->getRocks().empty()) << "the rocks are let go as they fade";
    clock.runTo(p + kNewMan - 1);
    EXPECT_EQ(game->getMan(), man);
    clock.runTo(p + kNewMan);
    ASSERT_NE(game->getMan(), man);
    EXPECT_EQ(man->getChildrenCount(), 0) << "the old man stays, empty";
    EXPECT_EQ(man->getParent(), game->getPlayLayer());
    EXPECT_EQ(jumpers(), 2);
    EXPECT_EQ(imageOf(game->getMan()->getImage()), "ren1.png");
    EXPECT_FLOAT_EQ(game->getMan()->getPositionX(), 160.0f);
    EXPECT_FLOAT_EQ(game->getMan()->getPositionY(), 57.6f + 64.0f);
    EXPECT_EQ(imageOf(game->getBed()), "trampoline_1.png");
    EXPECT_FLOAT_EQ(game->getShadow()->getScale(), 0.3f);

    clock.runTo(p + kCrashButtonBack - 1);
    EXPECT_FALSE(buttonShown());
    clock.runTo(p + kCrashButtonBack);
    EXPECT_TRUE(buttonShown());
    EXPECT_TRUE(arrow->isMoving());
    int rocks = 0;
    for (engine::Node* n : game->getPlayLayer()->getChildren()) {
        if (imageOf(n).starts_with("rock")) {
            ++rocks;
            EXPECT_EQ(n->getOpacity(), 0) << imageOf(n);
        }
    }
    EXPECT_EQ(rocks, 10) << "the faded rocks stay";
    clock.runTo(p + kNewMan + 12);
    EXPECT_FLOAT_EQ(game->getShadow()->getScale(), 1.0f);
}

TEST_F(TrampolineRound, TheRocksFollowTheirRandomDrawsInOrder) {
    startPlay();
    const int p = 5;
    pressAt(p, kArrowTop);
    clock.runTo(p + kJudged - 1);
    constexpr unsigned kSeed = 4242;
    FitnessUtil::seedRandom(kSeed);
    std::vector<int> draws(8 * FT_TrampolineScene::kRockCount);
    for (int& d : draws) d = FitnessUtil::createRandomInt(0, INT_MAX);
    FitnessUtil::seedRandom(kSeed);
    clock.runTo(p + kJudged);

    const std::vector<engine::Sprite*> rocks = game->getRocks();
    ASSERT_EQ(rocks.size(), 10u);
    // The middle of the roof's lower half, in the roof layer's units: (160, 480 - 50 - 30).
    const engine::Vec2 origin{160.0f, 400.0f};
    struct End {
        engine::Vec2 at;
        float angle;
    };
    std::vector<End> ends;
    for (std::size_t i = 0; i < rocks.size(); ++i) {
        const int* d = &draws[8 * i];
        EXPECT_EQ(imageOf(rocks[i]), "rock" + std::to_string(i) + ".png");
        const float side = d[1] > 50 ? 1.0f : -1.0f;
        const float width = rocks[i]->getContentSize().width;
        EXPECT_FLOAT_EQ(rocks[i]->getPositionX(),
                        origin.x + side * width * (static_cast<float>(d[2] % 100) * 0.01f))
            << "rock " << i;
        EXPECT_FLOAT_EQ(rocks[i]->getPositionY(), origin.y) << "rock " << i;
        const float fallSide = d[5] % 100 <= 50 ? -1.0f : 1.0f;
        const float ex = origin.x + fallSide * 320.0f * (static_cast<float>(d[6] % 100) * 0.01f);
        const float ey = origin.y - 480.0f * (static_cast<float>(d[7] % 50) * 0.01f + 0.615f);
        ends.push_back({{ex - 30.0f, ey + 90.0f}, static_cast<float>(d[3] % 360)});
    }
    clock.runTo(p + kJudged + 25);  // the longest fall is 0.4 s
    for (std::size_t i = 0; i < rocks.size(); ++i) {
        EXPECT_NEAR(rocks[i]->getPositionX(), ends[i].at.x, 0.01f) << "rock " << i;
        EXPECT_NEAR(rocks[i]->getPositionY(), ends[i].at.y, 0.01f) << "rock " << i;
        EXPECT_NEAR(std::fmod(rocks[i]->getRotation() + 720.0f, 360.0f), ends[i].angle, 0.01f)
            << "rock " << i;
    }
}

TEST_F(TrampolineRound, TheScorePopupRisesFadesAndIsReplacedByTheNextOne) {
    startPlay();
    pressAt(5, 150.0f);
    engine::Sprite* first = game->getScorePopup();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(popupText(), "10");
    EXPECT_FLOAT_EQ(first->getPositionX(), 144.0f);
    EXPECT_FLOAT_EQ(first->getPositionY(), 288.0f);
    clock.runTo(5 + 36);
    EXPECT_FLOAT_EQ(first->getPositionY(), 288.0f + 48.0f);
    EXPECT_EQ(first->getOpacity(), 0);
    for (engine::Node* glyph : SceneHarness::findByClass(first, "Sprite")) {
        EXPECT_EQ(glyph->getOpacity(), 0);
    }
    EXPECT_EQ(first->getParent(), game->getPlayLayer()) << "the faded popup stays";

    pressAt(5 + kNormalButtonBack + kFirstPressAfterReturn, 100.0f);
    // (The new popup may take the old one's memory, so it is told apart by its state.)
    ASSERT_NE(game->getScorePopup(), nullptr);
    EXPECT_FLOAT_EQ(game->getScorePopup()->getPositionY(), 288.0f);
    EXPECT_EQ(game->getScorePopup()->getOpacity(), 255);
    EXPECT_EQ(popupText(), "6");
    EXPECT_EQ(SceneHarness::findByImage(h.running(), "score_plus.png").size(), 1u);
    EXPECT_EQ(game->getScore(), 16);
}

TEST_F(TrampolineRound, ABounceAskedForAgainWhileUnderWayDoesNothing) {
    startPlay();
    pressAt(5, 100.0f);
    clock.runTo(10);
    Jumper* man = game->getMan();
    ASSERT_TRUE(man->isBusy());
    const int actions = man->getImage()->numberOfRunningActions();
    man->update();
    EXPECT_EQ(man->getImage()->numberOfRunningActions(), actions);
    EXPECT_EQ(effects("bengchuang.mp3"), 1);
}

// ---------------------------------------------------------------- prompt, round end

TEST_F(TrampolineRound, ThePromptTapsUntilTheFirstPressAndNeverComesBack) {
    engine::Sprite* prompt = game->getPrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->getParent(), game->getButtonLayer());
    EXPECT_EQ(prompt->getZOrder(), 30);
    EXPECT_FLOAT_EQ(prompt->getPositionX(), 128.0f);
    EXPECT_FLOAT_EQ(prompt->getPositionY(), 0.58f * 60.0f);
    const engine::Rect button = game->getJumpButton()->boundingBoxInWorld();
    const engine::Vec2 tip = prompt->convertToWorldSpace(
        {0.5f * prompt->getContentSize().width, 0.5f * prompt->getContentSize().height});
    EXPECT_TRUE(button.containsPoint(tip)) << "the fingertip is on the button";

    std::vector<std::string> shown;
    for (int i = 0; i < 100; ++i) {
        if (shown.empty() || shown.back() != imageOf(prompt)) shown.push_back(imageOf(prompt));
        h.step();
    }
    EXPECT_EQ(shown,
              (std::vector<std::string>{"shou1.png", "shou2.png", "shou1.png", "shou2.png"}));

    startPlay();
    pressAt(5, 100.0f);
    EXPECT_EQ(game->getPrompt(), nullptr);
    EXPECT_TRUE(SceneHarness::findByImage(h.running(), "shou1.png").empty());
    EXPECT_TRUE(SceneHarness::findByImage(h.running(), "shou2.png").empty());
    pressAt(5 + kNormalButtonBack + kFirstPressAfterReturn, 100.0f);
    clock.runTo(5 + 2 * kNormalButtonBack + kFirstPressAfterReturn);
    EXPECT_EQ(game->getPrompt(), nullptr);
    EXPECT_TRUE(SceneHarness::findByImage(h.running(), "shou1.png").empty());
    EXPECT_TRUE(SceneHarness::findByImage(h.running(), "shou2.png").empty());
}

TEST_F(TrampolineRound, AJumpUnderWayWhenTimeRunsOutPlaysToItsEndAndItsButtonIsCovered) {
    startPlay();
    const int p = kRoundEnd - 10;
    pressAt(p, 100.0f);
    clock.runTo(kRoundEnd - 1);
    EXPECT_EQ(game->getRoundTimer(), 1);
    EXPECT_TRUE(SceneHarness::findByClass(h.running(), "FT_GameOver").empty());
    clock.runTo(kRoundEnd);
    EXPECT_EQ(game->roundState(), FT_RoundState::Ended);
    EXPECT_EQ(SceneHarness::findByClass(h.running(), "FT_GameOver").size(), 1u);
    EXPECT_FALSE(game->getPowerBar()->isVisible());
    EXPECT_FALSE(game->getPowerIcon()->isVisible());
    EXPECT_EQ(imageOf(game->getMan()->getImage()), "ren2.png") << "still in the air";

    clock.runTo(p + kBounceLanded);
    EXPECT_EQ(game->getMan()->getState(), Jumper::State::JumpFinished);
    clock.runTo(p + kNormalRating);
    EXPECT_EQ(ratings().size(), 1u);
    clock.runTo(p + kNormalButtonBack);
    EXPECT_TRUE(buttonShown());

    pressAt(p + kNormalButtonBack + 10);
    EXPECT_EQ(arrow->getStep(), 3);
    EXPECT_EQ(game->getScore(), 6);
    EXPECT_TRUE(buttonShown());
    clock.runTo(p + 2 * kNormalButtonBack);
    EXPECT_EQ(ratings().size(), 1u);
}

// Rocks, the empty old men and the ratings stay in their layers on purpose; nothing else
// may grow, however often he crashes.
TEST_F(TrampolineRound, ARoundOfCrashesLeavesTwelveNodesPerCrashAndNoRunningActions) {
    startPlay();
    const int playBefore = countNodes(game->getPlayLayer());
    const int ratingBefore = countNodes(game->getRatingLayer());
    const int buttonBefore = countNodes(game->getButtonLayer());
    int crashes = 0;
    for (int press = 2; press < kRoundEnd; press += kCrashButtonBack + kFirstPressAfterReturn) {
        pressAt(press, kArrowTop);
        ++crashes;
    }
    EXPECT_EQ(crashes, 17) << "the most crashes a 20 s round holds";
    clock.runTo(kRoundEnd + 200);
    EXPECT_EQ(game->getScore(), 0);
    // Per crash: 10 rocks and the empty old man in the play layer, one rating; the last
    // popup (picture, label, one digit) replaces the one before.
    EXPECT_EQ(countNodes(game->getPlayLayer()), playBefore + 11 * crashes + 3);
    EXPECT_EQ(countNodes(game->getRatingLayer()), ratingBefore + crashes);
    EXPECT_EQ(countNodes(game->getButtonLayer()), buttonBefore - 1) << "the prompt is gone";
    EXPECT_EQ(jumpers(), 1 + crashes);

    int running = 0;
    std::vector<engine::Node*> nodes = SceneHarness::findByClass(game->getPlayLayer(), "Sprite");
    for (engine::Node* n : SceneHarness::findByClass(game->getRatingLayer(), "Sprite")) {
        nodes.push_back(n);
    }
    for (engine::Node* n : nodes) running += n->numberOfRunningActions();
    EXPECT_EQ(running, 0);
    std::cout << "nodes after a 20 s round of crashes: scene " << countNodes(h.running())
              << ", play layer " << countNodes(game->getPlayLayer()) << " (from " << playBefore
              << "), rating layer " << countNodes(game->getRatingLayer()) << " (from "
              << ratingBefore << ")\n";
}

// ---------------------------------------------------------------- result and best

struct BestCase {
    int storedBest;
    int expectedBest;
};

class TrampolineBest : public TrampolineRound, public ::testing::WithParamInterface<BestCase> {
protected:
    void SetUp() override {
        h.store().setIntegerForKey("GAME_TRAMPOLINE_BESTSCORE", GetParam().storedBest);
        h.store().flush();
        TrampolineRound::SetUp();
    }
};

TEST_P(TrampolineBest, TheResultIsTheScoreAndANewOrEqualBestIsStored) {
    EXPECT_EQ(game->getBest(), GetParam().storedBest);
    startPlay();
    pressAt(5, 150.0f);
    pressAt(5 + kNormalButtonBack + kFirstPressAfterReturn, 150.0f);
    clock.runTo(kRoundEnd + 90);
    ASSERT_EQ(game->getScore(), 20);
    EXPECT_EQ(h.store().getIntegerForKey("GAME_TRAMPOLINE_BESTSCORE", -1), GetParam().storedBest)
        << "nothing is stored before OK";
    h.tapImage("ok1.png");
    EXPECT_EQ(h.store().getIntegerForKey("GAME_TRAMPOLINE_BESTSCORE", -1), GetParam().expectedBest);
    EXPECT_EQ(game->getBest(), GetParam().expectedBest);
    EXPECT_FALSE(game->getJumpButton()->isEnabled());
    EXPECT_FALSE(arrow->isMoving());
    EXPECT_EQ(arrow->getInterval(), 0.0f);
    EXPECT_FALSE(game->isScheduled(schedule_selector(FT_TrampolineScene::updateScore)));
    h.step(15);
    EXPECT_EQ(SceneHarness::findByClass(h.running(), "FT_Result").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Bests, TrampolineBest,
                         ::testing::Values(BestCase{15, 20}, BestCase{20, 20}, BestCase{25, 25}));

// ---------------------------------------------------------------- layout

struct Screen {
    int width;
    int height;
    float topY;  // the screen's top edge in the play layer
};

class TrampolineScreen : public TrampolineRound, public ::testing::WithParamInterface<Screen> {
protected:
    TrampolineScreen() : TrampolineRound(GetParam().width, GetParam().height) {}
};

TEST_P(TrampolineScreen, TheRoofIsDrawnBelowThePlayLayerAndTheTopPointIsTheScreensTop) {
    EXPECT_NEAR(game->getTopPoint().y, GetParam().topY, 0.01f);
    EXPECT_NEAR(game->getPlayLayer()->convertToWorldSpace(game->getTopPoint()).y, h.canvas().height,
                0.01f);

    const auto& children = h.running()->getChildren();
    ASSERT_EQ(children.size(), 8u);
    EXPECT_EQ(SceneHarness::className(children[0]), "FT_BgLayer");
    EXPECT_EQ(children[1], game);
    EXPECT_EQ(children[2], game->getRoofLayer());
    EXPECT_EQ(children[3], game->getPlayLayer());
    EXPECT_EQ(children[4], game->getButtonLayer());
    EXPECT_EQ(SceneHarness::className(children[5]), "FT_CommonBgLayer");
    EXPECT_EQ(children[6], game->getRatingLayer());
    EXPECT_EQ(children[7]->getZOrder(), 10) << "the countdown";

    startPlay();
    pressAt(5, kArrowTop);
    clock.runTo(5 + kJudged);
    // He hits the roof: his picture reaches past the roof's lower edge on every screen.
    const engine::Rect man = game->getMan()->getImage()->boundingBoxInWorld();
    const engine::Rect roof = game->getRoof()->boundingBoxInWorld();
    EXPECT_GT(man.maxY(), roof.minY());
}

INSTANTIATE_TEST_SUITE_P(Screens, TrampolineScreen,
                         ::testing::Values(Screen{480, 800, 320.0f * 800.0f / 480.0f},
                                           Screen{768, 1024, 480.0f}),
                         [](const auto& param) {
                             return std::to_string(param.param.width) + "x" +
                                    std::to_string(param.param.height);
                         });

TEST_F(TrampolineRound, TheBannerIsAskedForEveryTimeTheSceneEnters) {
    auto banners = [] {
        int n = 0;
        for (const auto& c : HostBridge::callLog()) n += c.name == "showInmobi";
        return n;
    };
    const int built = banners();  // the HUD asks for one as well
    EXPECT_GE(built, 1);
    h.director()->pushScene(engine::Scene::create());
    h.step(2);
    EXPECT_EQ(banners(), built);
    h.director()->popScene();
    h.step(2);
    EXPECT_EQ(banners(), built + 1);
}

}  // namespace
