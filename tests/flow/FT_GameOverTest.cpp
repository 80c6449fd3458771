// The game-over overlay: the round dims over 0.3 s, the panel pops up between 0.7 s and
// 1 s, an interstitial opportunity comes 0.5 s after it is added, and only OK reacts, once.

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "FlowStandInGame.hpp"
#include "FlowTestHelpers.hpp"
#include "engine/scene/Sprite.hpp"
#include "shell/bridge/HostBridge.hpp"
#include "support/SceneHarness.hpp"
#include "toolkit/FT_PopLayer.hpp"

namespace {

using test::hostCalls;
using test::SceneHarness;
using test::StandInGame;

/// A round that has just ended: its countdown is over and its timer ran out on the last
/// frame run, so the overlay was added on that frame.
struct EndedRound {
    // Brings the scene to the frame on which the overlay appears: 120 frames of countdown, 8 of
    // the timer, then 1 more. The call log is cleared before the scene is built, so later counts
    // hold this round's host calls alone. The harness runs the scene and must outlive this object,
    // so tests declare it first.
    explicit EndedRound(SceneHarness& h) {
        HostBridge::clearCallLog();
        scene = StandInGame::scene(10, &game);
        h.run(scene);
        h.step(120);  // countdown
        h.step(8);    // the timer's last frame hands over 1 ...
        EXPECT_TRUE(SceneHarness::findByClass(scene, "FT_GameOver").empty());
        h.step();  // ... and the next one ends the round
        // Read right after the step that added the overlay. Tests compare it with the frame stored
        // in a host call, so no other step may come in between.
        added = h.director()->getTotalFrames();
        EXPECT_EQ(SceneHarness::findByClass(scene, "FT_GameOver").size(), 1u);
    }
    // Searches the scene anew on every call and gives nullptr when the panel is absent, so check
    // it before use.
    engine::Node* panel() const {
        auto p = SceneHarness::findByImage(scene, "newpannel.png");
        return p.empty() ? nullptr : p.front();
    }
    StandInGame* game = nullptr;
    engine::Scene* scene = nullptr;
    std::uint64_t added = 0;
};

TEST(FT_GameOver, DimsThenPopsThePanelUp) {
    SceneHarness h;
    EndedRound round(h);
    auto* dim = test::firstOf<FT_UI::FT_PopLayer>(round.scene, "FT_UI::FT_PopLayer");
    ASSERT_NE(dim, nullptr);
    ASSERT_NE(round.panel(), nullptr);
    EXPECT_EQ(dim->getOpacity(), 0);
    EXPECT_FLOAT_EQ(round.panel()->getScale(), 0.01f);

    // 9 of the 18 frames that make 0.3 s: half of 150 is 75, and the bounds leave 15 on either
    // side.
    h.step(9);
    EXPECT_GT(dim->getOpacity(), 60);
    EXPECT_LT(dim->getOpacity(), 90);
    h.step(9);
    EXPECT_EQ(dim->getOpacity(), 150);

    h.step(41 - 18);  // just short of 0.7 s: still a speck
    EXPECT_FLOAT_EQ(round.panel()->getScale(), 0.01f);
    // Frame 51, or 0.85 s, is halfway through the growth from 0.01 to 1, so the scale should be
    // near 0.5.
    h.step(10);
    EXPECT_GT(round.panel()->getScale(), 0.3f);
    EXPECT_LT(round.panel()->getScale(), 0.7f);
    h.step(9);  // 1 s: full size
    EXPECT_FLOAT_EQ(round.panel()->getScale(), 1.0f);
    // A further second shows that neither the scale nor the dimming moves on after reaching its
    // end value.
    h.step(60);
    EXPECT_FLOAT_EQ(round.panel()->getScale(), 1.0f);
    EXPECT_EQ(dim->getOpacity(), 150);
}

class GameOverScreens : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(GameOverScreens, TheDimmingCoversTheWholeScreen) {
    SceneHarness h(GetParam().first, GetParam().second);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(FT_GameOver::scene(nullptr), 10);
    h.run(scene);
    h.step(30);
    auto* dim = test::firstOf<FT_UI::FT_PopLayer>(scene, "FT_UI::FT_PopLayer");
    ASSERT_NE(dim, nullptr);
    // World coordinates take in the scaling and offset of the parents. The edges may lie beyond
    // the screen but not inside it, give or take 0.01 for rounding.
    const engine::Rect box = dim->boundingBoxInWorld();
    EXPECT_LE(box.minX(), 0.0f);
    EXPECT_LE(box.minY(), 0.0f);
    EXPECT_GE(box.maxX(), h.canvas().width - 0.01f);
    EXPECT_GE(box.maxY(), h.canvas().height - 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Screens, GameOverScreens,
                         ::testing::Values(std::make_pair(480, 800), std::make_pair(768, 1024)));

TEST(FT_GameOver, AsksForTheBannerAtOnceAndAnInterstitialHalfASecondLater) {
    SceneHarness h;
    EndedRound round(h);
    auto banner = hostCalls("showAD");
    ASSERT_EQ(banner.size(), 1u);
    EXPECT_EQ(banner[0].argument, "true");
    EXPECT_EQ(banner[0].frame, round.added);

    // 29 frames must stay silent and the 30th must make the call, which pins the half second to
    // the exact frame.
    h.step(29);
    EXPECT_TRUE(hostCalls("showADInterstritial").empty());
    h.step();
    auto ads = hostCalls("showADInterstritial");
    ASSERT_EQ(ads.size(), 1u);
    EXPECT_EQ(ads[0].frame, round.added + 30);
    EXPECT_EQ(h.store().getIntegerForKey("FITNESS_GAME_LOAD_AD_TIMES", 0), 1);
}

TEST(FT_GameOver, InterstitialsArePacedOverManyRounds) {
    SceneHarness h;
    HostBridge::clearCallLog();
    engine::Scene* scene = engine::Scene::create();
    h.run(scene);
    // Earlier overlays stay in the scene, and 31 frames per pass let the 30-frame wait of the
    // newest one run out before the next is added.
    for (int round = 1; round <= 7; ++round) {
        scene->addChild(FT_GameOver::scene(nullptr), 10);
        h.step(31);
    }
    auto ads = hostCalls("showADInterstritial");
    EXPECT_EQ(ads.size(), 3u);  // the first, fourth and seventh opportunity
    // The stored count goes up with every opportunity, shown or not: 7 here against 3 ads.
    EXPECT_EQ(h.store().getIntegerForKey("FITNESS_GAME_LOAD_AD_TIMES", 0), 7);
}

TEST(FT_GameOver, OnlyOkReactsAndOnlyOnce) {
    SceneHarness h;
    EndedRound round(h);
    h.step(60);
    // The round may have counted touches already, so the check is that the number stays the same,
    // not that it is zero.
    const int touchesBefore = round.game->touches;
    auto pause = SceneHarness::findByImage(round.scene, "zanting1.png");
    ASSERT_EQ(pause.size(), 1u);
    const engine::Vec2 pausePoint = SceneHarness::centreOf(pause[0]);
    h.tap(160, 60);
    h.tap(pausePoint.x, pausePoint.y);
    EXPECT_EQ(round.game->touches, touchesBefore);
    EXPECT_EQ(h.running(), round.scene);
    EXPECT_EQ(round.game->results, 0);

    auto ok = SceneHarness::findByImage(round.scene, "ok1.png");
    ASSERT_EQ(ok.size(), 1u);
    // Kept as a point because the button goes away with the overlay, and the second tap must land
    // on the same spot.
    const engine::Vec2 okPoint = SceneHarness::centreOf(ok[0]);
    h.tap(okPoint.x, okPoint.y);
    EXPECT_EQ(round.game->results, 1);
    EXPECT_TRUE(SceneHarness::findByClass(round.scene, "FT_GameOver").empty());
    h.tap(okPoint.x, okPoint.y);
    h.step(30);
    EXPECT_EQ(round.game->results, 1);
}

}  // namespace
