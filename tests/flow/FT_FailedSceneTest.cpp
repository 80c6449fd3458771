// The dumbbell failure screen: which way the count missed, replay and exit, its host
// calls, and the interstitial pacing it shares with the game-over overlay.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "FlowTestHelpers.hpp"
#include "engine/core/Log.hpp"
#include "flow/FT_FailedScene.hpp"
#include "flow/FT_GameOver.hpp"
#include "flow/FT_StationRegistry.hpp"
#include "shell/bridge/HostBridge.hpp"
#include "support/SceneHarness.hpp"

namespace {

using test::hostCalls;
using test::SceneHarness;

// A count handed to the failure scene and the message picture it must bring up.
struct MessageCase {
    int count;
    const char* shown;  // empty: no message
};

class FailedMessage : public ::testing::TestWithParam<MessageCase> {};

TEST_P(FailedMessage, SaysWhichWayTheCountMissed) {
    const MessageCase c = GetParam();
    SceneHarness h;
    engine::Scene* scene = FT_FailedScene::scene(c.count);
    h.run(scene);
    h.step();
    const auto tooMany = SceneHarness::findByImage(scene, "lose1.png");
    const auto tooFew = SceneHarness::findByImage(scene, "lose2.png");
    // For 44 this expects one lose1.png and no lose2.png, for 42 the reverse, and for 43 neither.
    EXPECT_EQ(tooMany.size(), std::string(c.shown) == "lose1.png" ? 1u : 0u);
    EXPECT_EQ(tooFew.size(), std::string(c.shown) == "lose2.png" ? 1u : 0u);
    EXPECT_EQ(SceneHarness::findByImage(scene, "failed.png").size(), 1u);
    // The message is the Dumbbell folder's, under the title.
    for (auto* n : tooMany) EXPECT_NE(n->resourceName().find("Dumbbell/"), std::string::npos);
    // These loops do nothing when no message was found, so the size checks above are what prove
    // that it is there.
    for (auto* n : tooFew) EXPECT_NE(n->resourceName().find("Dumbbell/"), std::string::npos);
}

// 42, 43 and 44 fix the turning point from both sides, one count apart; 0 and 60 stand for misses
// by a wide margin.
INSTANTIATE_TEST_SUITE_P(Counts, FailedMessage,
                         ::testing::Values(MessageCase{44, "lose1.png"},
                                           MessageCase{60, "lose1.png"},
                                           MessageCase{42, "lose2.png"},
                                           MessageCase{0, "lose2.png"}, MessageCase{43, ""}));

TEST(FT_FailedScene, ExitPushesANewMap) {
    SceneHarness h;
    engine::Scene* scene = FT_FailedScene::scene(44);
    h.run(scene);
    h.step();
    h.tapImage("ex1.png");
    auto calls = h.audioCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "playEffect main_button.wav"), 1);
    // h.running() is asked for again after the tap, since the map is a new scene on top of the one
    // run above.
    EXPECT_FALSE(SceneHarness::findByClass(h.running(), "FT_MapScene").empty());
}

TEST(FT_FailedScene, ReplayPushesANewRoundOfItsStationWithItsCountdown) {
    SceneHarness h;
    engine::Scene* scene = FT_FailedScene::scene(42);
    h.run(scene);
    h.step();
    h.tapImage("re1.png");
    auto calls = h.audioCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "playEffect main_button.wav"), 1);
    // The class name to look for comes from the registry's row, so the test follows whatever
    // exercise the station holds.
    const FT_StationDef& row = FT_StationRegistry::station(FT_FailedScene::kStation);
    // Stops the test here if nothing was pushed, because the checks below would otherwise search
    // the failed scene itself.
    ASSERT_NE(h.running(), scene) << "pushed at once, without a transition";
    EXPECT_EQ(SceneHarness::findByClass(h.running(), row.rules.eventName).size(), 1u);
    EXPECT_EQ(SceneHarness::findByClass(h.running(), "FT_CountDownLayer").size(), 1u);
    // The size must be known to be two before the bottom entry is read.
    ASSERT_EQ(h.director()->sceneStack().size(), 2u);
    EXPECT_EQ(h.director()->sceneStack()[0].get(), scene) << "the failed scene stays below";
}

TEST(FT_FailedScene, ButtonCaptionsSitJustBelowTheirButtons) {
    SceneHarness h;
    engine::Scene* scene = FT_FailedScene::scene(42);
    h.run(scene);
    h.step();
    for (auto [button, caption] :
         {std::pair{"re1.png", "replay.png"}, std::pair{"ex1.png", "exit.png"}}) {
        auto b = SceneHarness::findByImage(scene, button);
        auto c = SceneHarness::findByImage(scene, caption);
        ASSERT_EQ(b.size(), 1u) << button;
        ASSERT_EQ(c.size(), 1u) << caption;
        // Both positions are taken in world coordinates, so it does not matter which node the
        // caption hangs from.
        const engine::Rect br = b[0]->boundingBoxInWorld();
        const engine::Vec2 cc = SceneHarness::centreOf(c[0]);
        EXPECT_NEAR(cc.x, br.origin.x + br.size.width / 2, 0.01f) << caption;
        // The caption's centre lies 18 percent of the button's height below its lower edge: a
        // button 100 high with its edge at y = 200 puts it at 182.
        EXPECT_NEAR(cc.y, br.minY() - br.size.height * 0.18f, 0.01f) << caption;
        // Drawn under the button's own picture.
        EXPECT_LT(c[0]->getZOrder(), 0) << caption;
    }
}

TEST(FT_FailedScene, HidesTheBannerOnEnterAndOffersAnInterstitialAfterSixTenths) {
    SceneHarness h;
    // Cleared before the scene runs, because the banner call is made on entering and would be lost
    // if the log were cleared afterwards.
    HostBridge::clearCallLog();
    h.run(FT_FailedScene::scene(44));
    auto banner = hostCalls("showAD");
    ASSERT_EQ(banner.size(), 1u);
    EXPECT_EQ(banner[0].argument, "false");
    // At 60 steps a second, 0.6 seconds are 36 steps: nothing may have been offered after 35, and
    // the next step brings the one call.
    h.step(35);
    EXPECT_TRUE(hostCalls("showADInterstritial").empty());
    h.step();
    EXPECT_EQ(hostCalls("showADInterstritial").size(), 1u);
    EXPECT_EQ(h.store().getIntegerForKey("FITNESS_GAME_LOAD_AD_TIMES", 0), 1);
}

// Both screens count in the same stored number. The log is never cleared between them, so adsAfter
// holds running totals: 1, 1, 1, 2, 2 means that the first and the fourth screen offered one.
TEST(FT_FailedScene, SharesInterstitialPacingWithTheGameOverOverlay) {
    SceneHarness h;
    HostBridge::clearCallLog();
    engine::Scene* round = engine::Scene::create();
    h.run(round);
    // game over, failed, game over, failed, game over: ads on the first and the fourth.
    std::vector<std::size_t> adsAfter;
    for (int i = 0; i < 5; ++i) {
        if (i % 2 == 0) {
            // The overlay is added to the round itself, while the failure screen is pushed over it
            // and popped again, so the round is on top whenever an overlay is due.
            round->addChild(FT_GameOver::scene(nullptr), 10);
        } else {
            h.director()->pushScene(FT_FailedScene::scene(42));
        }
        // Forty steps reach past the 36 that the offer takes.
        h.step(40);
        adsAfter.push_back(hostCalls("showADInterstritial").size());
        if (i % 2 == 1) {
            h.director()->popScene();
            h.step();
        }
    }
    EXPECT_EQ(adsAfter, (std::vector<std::size_t>{1, 1, 1, 2, 2}));
    EXPECT_EQ(h.store().getIntegerForKey("FITNESS_GAME_LOAD_AD_TIMES", 0), 5);
}

TEST(FT_FailedScene, BackKeyAsksTheHostAndStays) {
    SceneHarness h;
    engine::Scene* scene = FT_FailedScene::scene(44);
    h.run(scene);
    // Cleared after the scene has entered, so only what the back key causes is counted.
    HostBridge::clearCallLog();
    h.back();
    // Ten steps give a scene change time to show, if the key had started one.
    h.step(10);
    EXPECT_EQ(hostCalls("showExitConfirmDlg").size(), 1u);
    EXPECT_EQ(h.running(), scene);
}

}  // namespace
