/*
 * Plays the boxing mini-game frame by frame in a simulated scene harness and checks hits, misses,
 * sandbag ticks, the end of the round and the layout. The fixture builds the scene and then routes
 * its random draws through a recorder, so a test can queue the values for the next punch or tick
 * and later see on which frame each draw was made. Play has to start before a punch, because
 * punches and expected frames are counted from that moment. Queued values go to whichever draw
 * comes first, so the order of queueing and punching decides who gets them. The layout tests build
 * a separate harness for each screen and never start play.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Director.hpp"
#include "engine/core/Platform.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/MenuItem.hpp"
#include "engine/scene/Sprite.hpp"
#include "games/boxing/FT_BoxingScene.hpp"
#include "games/boxing/SandbagSprite.hpp"
#include "support/SceneHarness.hpp"
#include "tests/games/FT_MiniGameTestSupport.hpp"
#include "toolkit/FitnessUtil.hpp"

namespace {

/// The game's draws: queued answers first, then the (seeded) random source; every draw is
/// recorded with its frame, so a test sees when the sandbag ticked and what it asked.
class BoxingDraws {
public:
    // One draw as the game asked for it, with the engine's total frame count rather than the
    // round's; drawFrames() converts it.
    struct Call {
        std::uint64_t frame;
        int low;
        int high;
        int value;
    };
    // Values go behind those still waiting and come back without a check against the range asked
    // for, so a test must queue values that suit the draws it expects.
    void queue(std::initializer_list<int> values) { m_queued.insert(m_queued.end(), values); }
    int operator()(int low, int high) {
        int v = 0;
        if (m_queued.empty()) {
            v = FitnessUtil::createRandomInt(low, high);
        } else {
            v = m_queued.front();
            m_queued.pop_front();
        }
        // Queued and random answers are both logged, so a growing log means the game drew
        // something, whatever the source.
        m_calls.push_back({engine::Director::getInstance()->getTotalFrames(), low, high, v});
        return v;
    }
    [[nodiscard]] const std::vector<Call>& calls() const { return m_calls; }
    // True once the game has made at least as many draws as were queued. Further draws fall
    // through to the random source, so this alone does not prove an exact number.
    [[nodiscard]] bool allUsed() const { return m_queued.empty(); }

private:
    std::deque<int> m_queued;
    std::vector<Call> m_calls;
};

// Strips of 107, 106 and 107 units: the places' centres on the 320-unit layout.
constexpr float kCentre[4] = {0, 53.5f, 160.0f, 266.5f};

// Tests call startPlay() before punchAt() or drawFrames(), since both count from the frame it
// marks.
class BoxingRound : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed makes the draws a test does not queue the same on every run.
        FitnessUtil::seedRandom(8);
        h.run(FT_BoxingScene::scene());
        h.step();
        auto found = test::SceneHarness::findByClass(h.running(), "FT_BoxingScene");
        ASSERT_EQ(found.size(), 1u);
        game = dynamic_cast<FT_BoxingScene*>(found[0]);
        // Installed after the scene is built and has run one frame, so the log holds only draws
        // made through this hook from here on.
        game->setRandomDraw([this](int low, int high) { return draws(low, high); });
    }

    /// Runs the countdown; frame 0 is the frame on which play starts.
    void startPlay() {
        // The current place stays 0 until play starts. The limit of 400 frames turns a countdown
        // that never ends into a failed assertion instead of an endless loop.
        for (int i = 0; i < 400 && game->getCurrentPlace() == 0; ++i) h.step();
        ASSERT_EQ(game->getCurrentPlace(), 1);
        clock.markStart();
    }

    /// A press on the button under `place` whose release, and so the punch, is on frame k.
    void punchAt(int place, int k) {
        // Press and release take one frame each, so the clock stops two frames early: for k = 2 it
        // runs nothing, presses on frame 1 and releases on frame 2. A k less than two frames ahead
        // fails in runTo(), so punches are at least two frames apart.
        clock.runTo(k - 2);
        const engine::Vec2 at = test::SceneHarness::centreOf(game->getButton(place));
        h.down(at.x, at.y);
        h.up(at.x, at.y);
    }

    /// Frames (counted from the start) on which the game drew, once per frame.
    std::vector<int> drawFrames() const {
        std::vector<int> frames;
        for (const auto& c : draws.calls()) {
            const int f = static_cast<int>(c.frame - startFrame());
            // Calls are logged in time order, so draws of one frame are adjacent and comparing
            // with the last entry is enough to drop repeats. Punches draw too, so the result lists
            // tick frames only in a round without punches.
            if (frames.empty() || frames.back() != f) frames.push_back(f);
        }
        return frames;
    }
    std::uint64_t startFrame() const {
        // The clock keeps its start private; total frames minus frames since the start gives it
        // back.
        return engine::Director::getInstance()->getTotalFrames() -
               static_cast<std::uint64_t>(clock.now());
    }

    int effects(const std::string& file) const {
        const auto calls = h.audioCalls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), "playEffect " + file));
    }
    /// Children of the ring layer showing `image`, hidden ones included.
    int inRing(const std::string& image) const {
        int n = 0;
        for (const engine::Node* c : game->getRingLayer()->getChildren()) {
            // The slash makes the whole file name match, not just its ending. Only direct children
            // are counted, so an effect that was not removed before its successor shows up as 2.
            if (c->resourceName().ends_with("/" + image)) ++n;
        }
        return n;
    }
    // Lists places in ascending order, so comparing with a one-element list also proves that the
    // other two sandbags are hidden.
    std::vector<int> shownPlaces() const {
        std::vector<int> out;
        for (int p = 1; p <= 3; ++p) {
            if (game->getSandbag(p)->isVisible()) out.push_back(p);
        }
        return out;
    }

    test::SceneHarness h{480, 800};
    test::RoundClock clock{h};
    BoxingDraws draws;
    FT_BoxingScene* game = nullptr;
};

TEST_F(BoxingRound, SandbagsStayHiddenUntilTheStartThenTheFirstOneIsOutWithTheHandOnItsButton) {
    EXPECT_TRUE(shownPlaces().empty());
    EXPECT_EQ(game->getTapHint().sprite(), nullptr);
    startPlay();
    EXPECT_EQ(shownPlaces(), std::vector<int>{1});
    EXPECT_TRUE(game->getSandbag(1)->getIsShow());
    EXPECT_FALSE(game->getSandbag(2)->getIsShow() || game->getSandbag(3)->getIsShow());
    const engine::Sprite* hand = game->getTapHint().sprite();
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->getParent(), game->getControlLayer());
    EXPECT_EQ(hand->getZOrder(), 5);
    // The fingertip (the picture's centre) on the button.
    EXPECT_EQ(hand->getPosition(), game->getButton(1)->getPosition());
    // Positions are in the layer's own 320 by 480 layout, not in window pixels: the first strip is
    // 107 wide, so its centre is at 53.5.
    EXPECT_EQ(hand->getPosition(), (engine::Vec2{kCentre[1], 35.0f}));
}

TEST_F(BoxingRound, RightAfterTheStartAPunchOnButtonOneScoresWithSoundPlusAndFlash) {
    startPlay();
    punchAt(1, 2);
    EXPECT_EQ(game->getScore(), 1);
    EXPECT_EQ(effects("shadai.mp3"), 1);
    EXPECT_TRUE(game->getTapHint().isDismissed());
    EXPECT_EQ(game->getTapHint().sprite(), nullptr);
    // Looks through the whole running scene for both hand pictures, so the hand must have left the
    // tree and not merely been forgotten by the hint.
    EXPECT_TRUE(test::SceneHarness::findByImage(h.running(), "shou1.png").empty() &&
                test::SceneHarness::findByImage(h.running(), "shou2.png").empty());
    EXPECT_NE(game->getSandbag(1)->getSpark(), nullptr);

    engine::Sprite* plus = game->getPlusEffect();
    engine::Sprite* flash = game->getHitFlash();
    ASSERT_NE(plus, nullptr);
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(plus->getParent(), game->getRingLayer());
    EXPECT_EQ(plus->getZOrder(), 7);
    EXPECT_NEAR(plus->getPositionX(), 0.35f * 107.0f, 1e-4f);
    EXPECT_NEAR(plus->getPositionY(), 288.0f, 1e-2f);  // its rise has just begun
    ASSERT_EQ(plus->getChildrenCount(), 1);
    const engine::Node* digit = plus->getChildren()[0];
    EXPECT_TRUE(digit->resourceName().ends_with("Boxing/score_1.png"));
    EXPECT_EQ(digit->getAnchorPoint(), (engine::Vec2{0.0f, 0.5f}));
    // Anchored at its left middle and placed on the plus sign's right edge at half height, the
    // digit reads as one "+1" with it.
    EXPECT_EQ(digit->getPosition(),
              (engine::Vec2{plus->getContentSize().width, 0.5f * plus->getContentSize().height}));
    EXPECT_EQ(flash->getParent(), game->getRingLayer());
    EXPECT_EQ(flash->getZOrder(), 2);
    EXPECT_EQ(flash->getPosition(), (engine::Vec2{kCentre[1], 240.0f}));

    // The flash comes up over 12 frames and goes in 6; the "+1" rises for 18 frames while
    // it fades.
    clock.runTo(2 + 12);
    // Punched on frame 2, the flash peaks on frame 14 and is gone on frame 20. The first tick
    // falls between them, on frame 18, and must not cut either effect short.
    EXPECT_EQ(flash->getOpacity(), 255);
    clock.runTo(2 + 18);
    EXPECT_EQ(flash->getOpacity(), 0);
    EXPECT_EQ(plus->getOpacity(), 0);
    // The digit is a child with its own opacity, so it is checked apart from the plus sign.
    EXPECT_EQ(digit->getOpacity(), 0);
    EXPECT_NEAR(plus->getPositionY(), 403.2f, 1e-3f);
    EXPECT_NEAR(plus->getPositionX(), 0.35f * 107.0f, 1e-4f);
}

TEST_F(BoxingRound, APunchOnAHiddenSandbagsPlaceSquashesAndSparksItUnseenThenShowsTheMiss) {
    startPlay();
    // No tick comes before frame 18, so the punch on frame 2 takes all six values. The 5 and 20
    // reappear as the spark's y and x, and the last 2 selects danche2.mp3.
    draws.queue({1, 0, 10, 5, 20, /* then the sound */ 2});
    punchAt(2, 2);
    EXPECT_TRUE(draws.allUsed());
    SandbagSprite* hidden = game->getSandbag(2);
    EXPECT_FALSE(hidden->isVisible());
    ASSERT_NE(hidden->getSpark(), nullptr);
    EXPECT_EQ(hidden->getSpark()->getPosition(), (engine::Vec2{20, 5}));
    EXPECT_EQ(game->getScore(), 0);
    EXPECT_EQ(effects("danche2.mp3"), 1);
    EXPECT_EQ(effects("shadai.mp3"), 0);
    EXPECT_EQ(game->getPlusEffect(), nullptr);
    EXPECT_TRUE(game->getTapHint().isDismissed()) << "any first punch dismisses the hand";

    engine::Sprite* miss = game->getMissEffect();
    ASSERT_NE(miss, nullptr);
    EXPECT_EQ(miss->getParent(), game->getRingLayer());
    EXPECT_EQ(miss->getZOrder(), 7);
    EXPECT_EQ(miss->getPositionX(), kCentre[2]);
    EXPECT_NEAR(miss->getPositionY(), 288.0f, 1e-2f);
    clock.runTo(3);
    EXPECT_GT(hidden->getScaleX(), 1.0f) << "the hidden sandbag squashes too";
    clock.runTo(2 + 6);
    // The miss has faded out after 6 frames but goes on rising, unseen, until 18 frames after the
    // punch, from 288 to 432.
    EXPECT_EQ(miss->getOpacity(), 0);
    clock.runTo(2 + 18);
    EXPECT_NEAR(miss->getPositionY(), 432.0f, 1e-3f);
    EXPECT_EQ(miss->getPositionX(), kCentre[2]);
}

TEST_F(BoxingRound, TwoQuickMissesLeaveOneMissAndTwoQuickHitsOnePlusAndOneFlash) {
    startPlay();
    // All four punches land by frame 8, before the first tick, so the sandbag is still at place 1:
    // places 2 and 3 are misses and both punches on 1 are hits. Each pair is two frames apart,
    // well inside the 18-frame rise, so the older effect has to be replaced rather than run out.
    punchAt(2, 2);
    punchAt(3, 4);
    EXPECT_EQ(inRing("miss.png"), 1);
    EXPECT_EQ(game->getMissEffect()->getPositionX(), kCentre[3]);

    punchAt(1, 6);
    punchAt(1, 8);
    EXPECT_EQ(game->getScore(), 2);
    EXPECT_EQ(effects("shadai.mp3"), 2);
    EXPECT_EQ(inRing("score_plus.png"), 1);
    EXPECT_EQ(inRing("line.png"), 1);
    EXPECT_EQ(inRing("miss.png"), 1);
    EXPECT_EQ(game->getSandbag(1)->getChildrenCount(), 1) << "one spark, the newest";
}

TEST_F(BoxingRound, SparksAreWipedAtEveryTickEvenWhenTheSameSandbagStaysOut) {
    startPlay();
    punchAt(1, 10);
    punchAt(2, 12);
    ASSERT_EQ(game->getSandbag(1)->getChildrenCount(), 1);
    ASSERT_EQ(game->getSandbag(2)->getChildrenCount(), 1);
    // Queued only after both punches, which would otherwise use these values up. The 3 differs
    // from the current place 1 and so keeps the sandbag there; the 1 sets the next interval.
    draws.queue({3, 1});  // another place first: the sandbag stays at 1
    clock.runTo(17);
    EXPECT_EQ(game->getSandbag(1)->getChildrenCount(), 1);
    clock.runTo(18);
    EXPECT_TRUE(draws.allUsed());
    EXPECT_EQ(shownPlaces(), std::vector<int>{1});
    EXPECT_EQ(game->getSandbag(1)->getChildrenCount(), 0);
    EXPECT_EQ(game->getSandbag(1)->getSpark(), nullptr);
    // The hidden sandbag loses its spark at the same tick as the one that is out.
    EXPECT_EQ(game->getSandbag(2)->getChildrenCount(), 0);
}

TEST_F(BoxingRound, TheFirstTickComesAfter18FramesAndEachNextOneAfterTheDrawnInterval) {
    startPlay();
    // The last value of each tick picks the wait before the next: 1, 2 and 3 give 0.3, 0.4 and 0.5
    // seconds, or 18, 24 and 30 frames.
    draws.queue({2, 1});        // stays at 1; next in 0.3 s
    draws.queue({3, 2});        // stays at 1; next in 0.4 s
    draws.queue({1, 1, 3, 3});  // its own place, drawn again until another: to 3; 0.5 s
    draws.queue({2, 2});        // stays at 3
    clock.runTo(17);
    EXPECT_TRUE(draws.calls().empty());
    clock.runTo(18);
    EXPECT_EQ(draws.calls().size(), 2u);
    clock.runTo(18 + 18 + 24 + 30);
    EXPECT_TRUE(draws.allUsed());
    // The sums are 18, 18 + 18 = 36, 36 + 24 = 60 and 60 + 30 = 90. No punch is made here, so each
    // of these frames is a tick.
    EXPECT_EQ(drawFrames(), (std::vector<int>{18, 36, 60, 90}));
    for (const auto& c : draws.calls()) {
        EXPECT_EQ(c.low, 1);
        EXPECT_EQ(c.high, 3);
    }
    EXPECT_EQ(game->getCurrentPlace(), 3);
    EXPECT_EQ(shownPlaces(), std::vector<int>{3});
    // The hand moves with the sandbag until the first punch.
    EXPECT_EQ(game->getTapHint().sprite()->getPosition(), (engine::Vec2{kCentre[3], 35.0f}));
}

TEST_F(BoxingRound, ATickKeepsTheSandbagOnAnotherFirstDrawAndMovesItToTheFirstOtherRedraw) {
    startPlay();
    // One tick: a first draw of the current place moves the sandbag, to the place of the
    // first different redraw; another first draw keeps it.
    struct Tick {
        std::initializer_list<int> draws;
        int place;
    };
    // Each row starts from the place the row before left. From 1, the first row draws its own
    // place, redraws 1, 1 and then 2, and moves to 2; its 3 is the interval. The second row's 1 is
    // another place than 2, so the sandbag stays.
    const Tick ticks[] = {{{1, 1, 1, 2, 3}, 2}, {{1, 3}, 2},    {{3, 2}, 2},
                          {{2, 3, 1}, 3},       {{3, 1, 2}, 1}, {{1, 3, 1}, 3}};
    int at = 0;
    for (const Tick& t : ticks) {
        draws.queue(t.draws);
        // A tick makes all its draws within one frame, so once the log has grown the whole tick is
        // done and its result can be checked.
        const std::size_t before = draws.calls().size();
        while (draws.calls().size() == before) h.step();
        EXPECT_EQ(game->getCurrentPlace(), t.place) << "tick " << at;
        EXPECT_EQ(shownPlaces(), std::vector<int>{t.place}) << "tick " << at;
        EXPECT_TRUE(draws.allUsed()) << "tick " << at;
        ++at;
    }
}

TEST_F(BoxingRound, AfterTimeIsUpTheButtonsDoNothingWhileTheSandbagKeepsMoving) {
    startPlay();
    punchAt(1, 2);
    while (test::SceneHarness::findByClass(h.running(), "FT_GameOver").empty() &&
           clock.now() < 1300) {
        h.step();
    }
    ASSERT_FALSE(test::SceneHarness::findByClass(h.running(), "FT_GameOver").empty());
    EXPECT_EQ(game->getRoundTimer(), 0);
    for (int p = 1; p <= 3; ++p) EXPECT_FALSE(game->getButton(p)->isEnabled()) << p;

    const int score = game->getScore();
    const std::size_t drawsAtEnd = draws.calls().size();
    // Under the overlay and with the buttons off, a press changes nothing...
    for (int p = 1; p <= 3; ++p) {
        punchAt(p, clock.now() + 2);
        // Activating the button directly bypasses the overlay that could catch the press, so this
        // tests that the disabled button itself does nothing.
        game->getButton(p)->activate();
    }
    EXPECT_EQ(game->getScore(), score);
    EXPECT_EQ(inRing("miss.png"), 0);
    // ...while the ticks go on moving the sandbag.
    const int placeAtEnd = game->getCurrentPlace();
    // The ticks may have moved the sandbag during the presses, so the place is read just before.
    // The expression p % 3 + 1 turns 1, 2, 3 into 2, 3, 1, which is never the current place: the
    // first value asks for a move, the second is its target and the 1 is the interval.
    draws.queue({placeAtEnd, placeAtEnd % 3 + 1, 1});
    const std::size_t before = draws.calls().size();
    while (draws.calls().size() == before) h.step();
    EXPECT_GT(draws.calls().size(), drawsAtEnd);
    EXPECT_EQ(game->getCurrentPlace(), placeAtEnd % 3 + 1);
    EXPECT_EQ(shownPlaces(), std::vector<int>{placeAtEnd % 3 + 1});
}

TEST_F(BoxingRound, OkAfterTheRoundStoresTheScoreAsTheBestAndShowsItAsAScore) {
    startPlay();
    punchAt(1, 2);
    punchAt(1, 4);
    punchAt(2, 6);
    while (test::SceneHarness::findByClass(h.running(), "FT_GameOver").empty()) h.step();
    game->ToResult();
    // Two hits and one miss make 2. The default of -1 tells a score that was never stored from a
    // stored 0.
    EXPECT_EQ(h.store().getIntegerForKey("GAME_BOXING_BESTSCORE", -1), 2);
    EXPECT_EQ(game->getBest(), 2);
}

// The layout on real screens: the three layers stretched over the whole screen (not
// uniformly), so the strips and the front picture cover it edge to edge.
struct ScreenCase {
    const char* name;
    int widthPx;
    int heightPx;
    int platform;
    float unit;  // the picture set's scale: 2 for the large set
};

// Takes only the case data and not the round fixture, because each case needs a harness of its own
// screen size and platform.
class BoxingLayout : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(BoxingLayout, TheThreeLayersFillTheScreenWithStripsButtonsAndFront) {
    const ScreenCase& c = GetParam();
    test::SceneHarness h(c.widthPx, c.heightPx, c.platform);
    h.run(FT_BoxingScene::scene());
    h.step();
    auto* game = dynamic_cast<FT_BoxingScene*>(
        test::SceneHarness::findByClass(h.running(), "FT_BoxingScene")[0]);
    ASSERT_NE(game, nullptr);
    const engine::Size canvas = h.canvas();
    // The top right corner of the layout in the layer's own units: 320 by 480, or 640 by 960 for
    // the large set. If it and the origin land on the canvas corners, the layer covers the screen.
    const engine::Vec2 layoutTop{320.0f * c.unit, 480.0f * c.unit};

    // Scene children: game, ring, control, spare layers at 0, the HUD at 3, countdown at 10.
    const auto& children = h.running()->getChildren();
    ASSERT_GE(children.size(), 5u);
    EXPECT_EQ(children[0], game);
    EXPECT_EQ(children[1], game->getRingLayer());
    EXPECT_EQ(children[2], game->getControlLayer());
    EXPECT_EQ(children[3], game->getSpareLayer());
    // These four share one z-order, so their index in the list is what the checks above pin down.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(children[static_cast<std::size_t>(i)]->getZOrder(), 0);
    EXPECT_EQ(children[4]->getZOrder(), 3);

    for (const engine::Layer* layer :
         {game->getRingLayer(), game->getControlLayer(), game->getSpareLayer()}) {
        EXPECT_EQ(layer->convertToWorldSpace({0, 0}), (engine::Vec2{0, 0}));
        const engine::Vec2 top = layer->convertToWorldSpace(layoutTop);
        EXPECT_NEAR(top.x, canvas.width, 1e-3f);
        EXPECT_NEAR(top.y, canvas.height, 1e-3f);
    }

    // Carries the right edge of the strip before. Each strip must begin exactly there, and the
    // last must end at the canvas width, which rules out gaps and overlaps.
    float left = 0.0f;
    for (int p = 1; p <= 3; ++p) {
        const engine::Rect strip = game->getStrip(p)->boundingBoxInWorld();
        EXPECT_NEAR(strip.origin.x, left, 1e-3f) << p;
        EXPECT_NEAR(strip.origin.y, 0.0f, 1e-3f) << p;
        EXPECT_NEAR(strip.size.height, canvas.height, 1e-3f) << p;
        left = strip.origin.x + strip.size.width;

        const engine::Rect button = game->getButton(p)->boundingBoxInWorld();
        EXPECT_NEAR(button.origin.y, 0.0f, 1e-3f) << "on the bottom edge " << p;
        EXPECT_NEAR(button.origin.x + 0.5f * button.size.width,
                    strip.origin.x + 0.5f * strip.size.width, 1e-3f)
            << "under its strip " << p;
        const engine::Rect bag = game->getSandbag(p)->boundingBoxInWorld();
        EXPECT_NEAR(bag.origin.x + 0.5f * bag.size.width, strip.origin.x + 0.5f * strip.size.width,
                    1e-3f);
        EXPECT_NEAR(bag.origin.y + 0.5f * bag.size.height, 0.5f * canvas.height, 1e-3f);
        EXPECT_FALSE(game->getSandbag(p)->isVisible());
    }
    EXPECT_NEAR(left, canvas.width, 1e-3f);

    auto fronts = test::SceneHarness::findByImage(h.running(), "bg_2.png");
    ASSERT_EQ(fronts.size(), 1u);
    EXPECT_EQ(fronts[0]->getParent(), game->getControlLayer());
    // The button's own z-order counts only among its siblings, so the front picture is compared
    // with the button's parent.
    EXPECT_GT(fronts[0]->getZOrder(), game->getButton(1)->getParent()->getZOrder())
        << "drawn over the buttons";
    const engine::Rect front = fronts[0]->boundingBoxInWorld();
    EXPECT_NEAR(front.origin.x, 0.0f, 1e-3f);
    EXPECT_NEAR(front.origin.y, 0.0f, 1e-3f);
    EXPECT_NEAR(front.size.width, canvas.width, 1e-3f);
}

// The last argument names each case after its row; GoogleTest needs these names to be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Screens, BoxingLayout,
    ::testing::Values(ScreenCase{"Phone480x800", 480, 800, engine::kTargetAndroid, 1.0f},
                      ScreenCase{"Phone480x854", 480, 854, engine::kTargetAndroid, 1.0f},
                      ScreenCase{"Tablet768x1024", 768, 1024, engine::kTargetAndroid, 1.0f},
                      // The large picture set is laid out in its own doubled size.
                      ScreenCase{"LargeSet768x1024", 768, 1024, engine::kTargetIpad, 2.0f}),
    [](const ::testing::TestParamInfo<ScreenCase>& row) { return std::string(row.param.name); });

}  // namespace
