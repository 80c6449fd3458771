/*
 * Checks the round rules that mini-games share, through the real rope-skipping scene and through a
 * bare probe game that takes on a station's rules by its game id. The round tests step a scene
 * through its countdown and then count frames from the first frame of play, so an expected timer
 * value follows from a frame number. The best-result test skips play: it puts a result straight
 * into the probe and asks for the result scene. Frames only run forwards, so the checks inside a
 * test must stay in frame order.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Scene.hpp"
#include "engine/scene/TransitionScene.hpp"
#include "flow/FT_CommonBgLayer.hpp"
#include "flow/FT_StationRegistry.hpp"
#include "games/FT_GameSceneBuilder.hpp"
#include "games/FT_MiniGameContract.hpp"
#include "games/rope_skipping/FT_RopeSkippingScene.hpp"
#include "games/rope_skipping/FatManTag.hpp"
#include "games/rope_skipping/RopeTag.hpp"
#include "shell/bridge/HostBridge.hpp"
#include "support/SceneHarness.hpp"
#include "tests/games/FT_MiniGameTestSupport.hpp"

namespace {

using test::SceneHarness;

// A game with no play of its own, to drive the shared parts for any station's rules.
class ProbeGame : public FT_MiniGameContract {
public:
    explicit ProbeGame(int gameId) : FT_MiniGameContract(FT_StationId::fromGameId(gameId)) {}
    // Returns null when init fails, after giving back the reference that came with new. Otherwise
    // the game is autoreleased, so a parent has to take it before the pool lets go.
    static ProbeGame* create(int gameId) {
        auto* game = new ProbeGame(gameId);
        if (!game->init()) {
            game->release();
            return nullptr;
        }
        game->autorelease();
        return game;
    }
    static engine::Scene* scene(int gameId) {
        return FT_GameSceneBuilder(create(gameId)).gameLayer(0).hud(3).finish();
    }
    bool init() override {
        if (!initContract()) return false;
        // The round advances by per-frame updates; without this call playFrame would not be
        // reached.
        scheduleUpdate();
        return true;
    }
    void startPlay() override { playing = true; }
    // Plays one frame by the station's clock rule. A count-up round runs until a test sets fallen;
    // from then on only fall frames run, so the timer stands still, and the frame on which
    // runFallFrame returns true ends the round.
    void playFrame() override {
        if (rules().clock == FT_RoundClock::CountDown) {
            runCountDownFrame();
        } else if (!fallen) {
            runCountUpFrame();
        } else if (runFallFrame()) {
            endRound();
        }
    }
    // Puts the value where the station's rules take the result from, the score or the timer, so
    // one test can drive both kinds of station without playing a round.
    void setResult(int result) {
        if (rules().resultIsScore) {
            setScore(result);
        } else {
            setRoundTimer(result);
        }
    }

    bool playing = false;
    bool fallen = false;
    // Counts the stopPlay calls, which tells a round that ended once from one that ended twice or
    // not at all.
    int stops = 0;

protected:
    void stopPlay() override {
        ++stops;
        playing = false;
    }
};

// Looks the probe up by its full class name, unnamed namespace included. Gives null when the scene
// holds none, so callers assert on the result before using it.
ProbeGame* probeIn(engine::Scene* scene) {
    auto found = SceneHarness::findByClass(scene, "(anonymous namespace)::ProbeGame");
    return found.empty() ? nullptr : dynamic_cast<ProbeGame*>(found[0]);
}

int gameOverOverlays(SceneHarness& h) {
    return static_cast<int>(SceneHarness::findByClass(h.running(), "FT_GameOver").size());
}

// Starts each test one frame into the rope scene's countdown. The game and hud pointers are
// borrowed from the running scene and own nothing.
class RopeRoundContract : public ::testing::Test {
protected:
    void SetUp() override {
        h.run(FT_RopeSkippingScene::scene());
        h.step();
        game = dynamic_cast<FT_RopeSkippingScene*>(
            SceneHarness::findByClass(h.running(), "FT_RopeSkippingScene").at(0));
        hud = SceneHarness::findByClass(h.running(), "FT_CommonBgLayer").at(0);
    }
    // Steps until the countdown hands over, at most 300 frames, so a countdown that sticks fails
    // the test instead of hanging it. The frame on which play began becomes frame 0, and it has
    // already taken one tick off the timer: after frame k the timer is 1799 - k.
    void startPlay() {
        for (int i = 0; i < 300 && game->getPhase() == FT_RopeSkippingScene::Phase::Waiting; ++i) {
            h.step();
        }
        ASSERT_EQ(game->getPhase(), FT_RopeSkippingScene::Phase::Playing);
        clock.markStart();
    }
    std::string shownTime() const { return test::shownLabel(hud, "blackNum_"); }
    std::string shownScore() const { return test::shownLabel(hud, "scoreNum_"); }
    void tapJump() { h.tapImage("jump1.png"); }
    int jumpSounds() const {
        int n = 0;
        for (const auto& call : h.audioCalls()) n += call == "playEffect jump.mp3";
        return n;
    }

    // The harness must be declared before the clock, which keeps a reference to it.
    SceneHarness h{480, 800};
    test::RoundClock clock{h};
    FT_RopeSkippingScene* game = nullptr;
    engine::Node* hud = nullptr;
};

TEST_F(RopeRoundContract, TheSceneStacksBackgroundGameHudControlsAndCountdownInThatOrder) {
    struct Child {
        const char* cls;
        int z;
    };
    const Child expected[] = {{"FT_BgLayer", -2},
                              {"FT_RopeSkippingScene", 0},
                              {"FT_CommonBgLayer", 3},
                              {"engine::Layer", 5},
                              {"engine::Scene", 10}};
    const auto& children = h.running()->getChildren();
    ASSERT_EQ(children.size(), std::size(expected));
    for (std::size_t i = 0; i < children.size(); ++i) {
        EXPECT_EQ(SceneHarness::className(children[i]), expected[i].cls) << i;
        EXPECT_EQ(children[i]->getZOrder(), expected[i].z) << i;
    }
    EXPECT_EQ(children[3], game->getControlLayer());
    // The child at z 10 is a plain scene wrapping the countdown, so the countdown layer is
    // searched for below it.
    EXPECT_EQ(SceneHarness::findByClass(children[4], "FT_CountDownLayer").size(), 1u);
    EXPECT_EQ(static_cast<engine::Node*>(game->getHud()), children[2]);
    EXPECT_EQ(game->getControlLayer()->retainCount(), 1u) << "owned by the scene alone";
}

TEST_F(RopeRoundContract, TheFirstFrameOfPlayHands1799ToTheHudAndTheLastHands1) {
    h.step(60);
    EXPECT_EQ(shownTime(), "30.0s") << "the start value during the countdown";
    EXPECT_EQ(shownScore(), "0");
    startPlay();
    EXPECT_EQ(game->getRoundTimer(), 1799);
    // Tenths are cut off, not rounded: 1799 frames at 60 a second are 29.98 s, shown as 29.9.
    EXPECT_EQ(shownTime(), "29.9s");

    // The score shows whether a frame handed its values over: he never jumps, so the
    // score only changes when the test adds a point.
    clock.runTo(1797);
    EXPECT_EQ(game->getRoundTimer(), 2);
    EXPECT_EQ(shownScore(), "0");
    game->addScorePoint();
    clock.runTo(1798);
    EXPECT_EQ(game->getRoundTimer(), 1);
    EXPECT_EQ(shownScore(), "1") << "timer 1 is handed over";
    EXPECT_EQ(shownTime(), "00.0s");
    EXPECT_EQ(gameOverOverlays(h), 0);

    // Added after frame 1798 and before frame 1799, so this point belongs to the frame that ends
    // the round.
    game->addScorePoint();
    clock.runTo(1799);
    EXPECT_EQ(game->getRoundTimer(), 0);
    EXPECT_EQ(gameOverOverlays(h), 1) << "added on the frame the timer reaches 0";
    // The extra 51 frames give the HUD time to redraw and would reveal a second overlay if the
    // round ended again.
    clock.runTo(1850);
    EXPECT_EQ(shownScore(), "2") << "the point of the last frame is shown, as the result counts it";
    EXPECT_EQ(shownTime(), "00.0s") << "the clock's last value stays";
    EXPECT_EQ(gameOverOverlays(h), 1);
}

TEST_F(RopeRoundContract, PausingFreezesTheRoundAndResumingContinuesFromTheSameValue) {
    startPlay();
    clock.runTo(30);
    h.tapImage("zanting1.png");
    // Read after the tap, because pressing and releasing the button run frames of their own.
    const int timer = game->getRoundTimer();
    const int rope = game->getRope()->getFrameCounter();
    ASSERT_EQ(SceneHarness::findByClass(h.running(), "FT_Pause").size(), 1u);
    h.step(300);
    EXPECT_EQ(game->getRoundTimer(), timer);
    EXPECT_EQ(game->getRope()->getFrameCounter(), rope);
    EXPECT_EQ(game->getPhase(), FT_RopeSkippingScene::Phase::Playing);

    h.tapImage("pause_re1.png");
    h.step(30);
    ASSERT_EQ(SceneHarness::findByClass(h.running(), "FT_RopeSkippingScene").size(), 1u);
    // Play has moved on by 1 to 29 frames: some of the frames since the resume tap ran the round,
    // but fewer than 30. A timer that had restarted or jumped would fall outside that window.
    EXPECT_LT(game->getRoundTimer(), timer);
    EXPECT_GT(game->getRoundTimer(), timer - 30);
}

TEST_F(RopeRoundContract, TapsDuringTheCountdownReachNeitherTheGameNorTheHud) {
    h.step(30);
    tapJump();
    h.tapImage("zanting1.png");
    h.step(20);
    EXPECT_EQ(game->getPhase(), FT_RopeSkippingScene::Phase::Waiting);
    EXPECT_FALSE(game->getMan()->isJumping());
    EXPECT_EQ(jumpSounds(), 0);
    EXPECT_FALSE(game->getTapHint().isDismissed());
    EXPECT_TRUE(SceneHarness::findByClass(h.running(), "FT_Pause").empty());
    // The game's parent is still the running scene, so no other scene was put on top of it.
    EXPECT_EQ(h.running(), game->getParent());

    // The same tap now makes a sound, which proves that the silence above came from the countdown
    // and not from a tap that missed the button.
    startPlay();
    tapJump();
    EXPECT_EQ(jumpSounds(), 1) << "the button works once play has started";
}

TEST_F(RopeRoundContract, TapsUnderTheGameOverOverlayChangeNothing) {
    startPlay();
    // Ninety frames past the end, so the taps meet an overlay that has been up for a while.
    clock.runTo(1799 + 90);
    ASSERT_EQ(gameOverOverlays(h), 1);
    const int score = game->getScore();
    tapJump();
    h.tapImage("zanting1.png");
    h.step(10);
    EXPECT_EQ(jumpSounds(), 0);
    EXPECT_FALSE(game->getMan()->isJumping());
    EXPECT_EQ(game->getScore(), score);
    EXPECT_EQ(game->getPhase(), FT_RopeSkippingScene::Phase::Over);
    EXPECT_TRUE(SceneHarness::findByClass(h.running(), "FT_Pause").empty());
    EXPECT_EQ(h.running(), game->getParent());
}

TEST_F(RopeRoundContract, BackDuringARoundOnlyAsksForTheExitDialog) {
    startPlay();
    clock.runTo(40);
    // The call log is static and outlives a single harness, so earlier calls are dropped before
    // the dialog requests are counted.
    HostBridge::clearCallLog();
    const int timer = game->getRoundTimer();
    // Handling the back key runs one frame, which accounts for the single tick the timer loses
    // below.
    h.back();
    int dialogs = 0;
    for (const auto& call : HostBridge::callLog()) dialogs += call.name == "showExitConfirmDlg";
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(game->getRoundTimer(), timer - 1) << "the round goes on";
    EXPECT_EQ(game->getPhase(), FT_RopeSkippingScene::Phase::Playing);
    EXPECT_EQ(h.running(), game->getParent());
    EXPECT_EQ(gameOverOverlays(h), 0);
}

TEST_F(RopeRoundContract, OkOnTheGameOverPanelPushesTheResultWithAFifthOfASecondSlide) {
    startPlay();
    clock.runTo(1799 + 70);
    h.tapImage("ok1.png");
    auto* transition = dynamic_cast<engine::TransitionScene*>(h.running());
    ASSERT_NE(transition, nullptr);
    EXPECT_FLOAT_EQ(transition->getDuration(), 0.2f);
    EXPECT_EQ(SceneHarness::findByClass(transition->getInScene(), "FT_Result").size(), 1u);
    EXPECT_EQ(gameOverOverlays(h), 0) << "the overlay has removed itself";
    // The slide lasts 0.2 s, about 12 frames, so 30 frames carry it to its end and leave the
    // result scene running by itself.
    h.step(30);
    EXPECT_EQ(SceneHarness::findByClass(h.running(), "FT_Result").size(), 1u);
    EXPECT_EQ(h.director()->sceneStack().size(), 2u) << "the round stays below the result";
}

// Best rules: larger is better except for the dumbbell, where a stored 0 means no best.
// Ties are new bests, so they are written again: the store is changed behind the game's
// back after it has read its best, and a write shows as the result coming back.
struct BestCase {
    int gameId;
    int storedBest;  // read when the scene is built
    int result;
    bool written;
};

class BestResult : public ::testing::TestWithParam<BestCase> {};

// Seeds the best before the scene is built, because the game reads it then. The later comparison
// must use that remembered value: with 7 remembered and a result of 6 nothing is written, whereas
// a game that read the store again would find -7 and write 6.
TEST_P(BestResult, IsWrittenWhenTheGamesRuleSaysSoTiesIncluded) {
    const BestCase c = GetParam();
    SceneHarness h(480, 800);
    const FT_MiniGameRules& rules =
        FT_StationRegistry::station(FT_StationId::fromGameId(c.gameId)).rules;
    h.store().setIntegerForKey(rules.bestKey, c.storedBest);
    h.run(ProbeGame::scene(c.gameId));
    h.step();
    ProbeGame* game = probeIn(h.running());
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->getBest(), c.storedBest);
    // No case has this value as its result, so finding it afterwards means that nothing was
    // written.
    constexpr int kUntouched = -7;
    h.store().setIntegerForKey(rules.bestKey, kUntouched);

    game->setResult(c.result);
    game->ToResult();
    EXPECT_EQ(h.store().getIntegerForKey(rules.bestKey, 0), c.written ? c.result : kUntouched);
    EXPECT_EQ(game->getBest(), c.written ? c.result : c.storedBest);
    // The transition becomes the running scene only once a frame has run.
    h.step();
    auto* transition = dynamic_cast<engine::TransitionScene*>(h.running());
    ASSERT_NE(transition, nullptr);
    EXPECT_FLOAT_EQ(transition->getDuration(), rules.resultTransitionSeconds);
}

// Game 5 is the one where smaller wins: against 600, a result of 500 is written and 601 is not,
// while 900 is written against a stored 0. For the others larger wins, and the first case shows
// that a 0 against a stored 0 still counts as a tie.
INSTANTIATE_TEST_SUITE_P(
    Games, BestResult,
    ::testing::Values(BestCase{1, 0, 0, true}, BestCase{1, 7, 7, true}, BestCase{1, 7, 6, false},
                      BestCase{1, 7, 8, true}, BestCase{2, 300, 300, true},
                      BestCase{2, 300, 299, false}, BestCase{3, 150, 150, true},
                      BestCase{4, 65, 64, false}, BestCase{5, 0, 900, true},
                      BestCase{5, 600, 600, true}, BestCase{5, 600, 601, false},
                      BestCase{5, 600, 500, true}, BestCase{6, 1200, 1201, true},
                      BestCase{7, 90, 90, true}, BestCase{8, 110, 109, false}));

TEST(CountUpRound, HandsEachFrameToTheHudAndEndsSixtyFramesAfterAFall) {
    SceneHarness h(480, 800);
    h.run(ProbeGame::scene(2));
    h.step();
    ProbeGame* game = probeIn(h.running());
    ASSERT_NE(game, nullptr);
    engine::Node* hud = SceneHarness::findByClass(h.running(), "FT_CommonBgLayer").at(0);
    for (int i = 0; i < 300 && !game->playing; ++i) h.step();
    ASSERT_TRUE(game->playing);
    test::RoundClock clock(h);
    clock.markStart();
    // The frame that starts play is counted too, so after frame 59 the timer is 60, exactly one
    // second.
    EXPECT_EQ(game->getRoundTimer(), 1);
    clock.runTo(59);
    EXPECT_EQ(test::shownLabel(hud, "timeNum_"), "01.0s");
    // An empty text means that no score label was found in this HUD.
    EXPECT_EQ(test::shownLabel(hud, "scoreNum_"), "");

    // Set between frames 59 and 60, so frame 60 is the first fall frame and frame 119, which is 59
    // + 60, is the sixtieth and last.
    game->fallen = true;
    clock.runTo(59 + 59);
    EXPECT_EQ(gameOverOverlays(h), 0);
    EXPECT_EQ(game->stops, 0);
    clock.runTo(59 + 60);
    EXPECT_EQ(gameOverOverlays(h), 1);
    EXPECT_EQ(game->stops, 1);
    EXPECT_EQ(game->getRoundTimer(), 60) << "a fall stops the clock";
    clock.runTo(59 + 200);
    EXPECT_EQ(gameOverOverlays(h), 1);
}

}  // namespace
