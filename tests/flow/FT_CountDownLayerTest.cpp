// The ready-go overlay: ready for 1 s, go for 1 s, then goStart() once, and nothing behind
// it reacts to touches meanwhile.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "FlowStandInGame.hpp"
#include "FlowTestHelpers.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/scene/Sprite.hpp"
#include "support/SceneHarness.hpp"

namespace {

using test::SceneHarness;
using test::StandInGame;

// Returns the frame of the first entry for that file, so later repeats do not change the answer. A
// sound that was never played gives the largest value, which fails any comparison with a real
// frame number.
std::uint64_t effectFrame(const std::string& file) {
    for (const auto& e : engine::AudioEngine::shared().log()) {
        if (e.call == "playEffect" && e.file == file) return e.frame;
    }
    return UINT64_MAX;
}

TEST(FT_CountDownLayer, ReadyThenGoThenStartsTheGameOnceTwoSecondsAfterItWasAdded) {
    SceneHarness h;
    StandInGame* game = nullptr;
    engine::Scene* scene = StandInGame::scene(1800, &game);
    // Read before the scene runs; the frames expected below are counted from here.
    const std::uint64_t added = h.director()->getTotalFrames();
    h.run(scene);

    EXPECT_EQ(effectFrame("ready.mp3"), added);
    // One frame short of a second: the ready picture must still stand alone. The 60th frame swaps
    // the pictures and plays the second sound.
    h.step(59);
    EXPECT_EQ(SceneHarness::findByImage(scene, "go.png").size(), 0u);
    EXPECT_EQ(SceneHarness::findByImage(scene, "ready.png").size(), 1u);
    h.step();
    EXPECT_EQ(effectFrame("go.mp3"), added + 60);
    auto go = SceneHarness::findByImage(scene, "go.png");
    ASSERT_EQ(go.size(), 1u);
    // Shown at the ready picture's size, restarted small and opaque.
    engine::Sprite* ready = engine::Sprite::create("iphone/FTGames/UICommon/ready.png");
    EXPECT_EQ(go[0]->getContentSize(), ready->getContentSize());
    EXPECT_FLOAT_EQ(go[0]->getScale(), 0.5f);
    EXPECT_EQ(go[0]->getOpacity(), 255);

    // Together with the 60 frames before, this is frame 119; the 120th starts the game.
    h.step(59);
    EXPECT_EQ(game->starts, 0);
    h.step();
    EXPECT_EQ(game->starts, 1);
    EXPECT_EQ(game->startFrame, added + 120);
    // It has removed itself before the game started; the holder node stays, empty.
    EXPECT_TRUE(SceneHarness::findByClass(scene, "FT_CountDownLayer").empty());
    EXPECT_TRUE(SceneHarness::findByImage(scene, "go.png").empty());

    // As long as two more countdowns, to show that the start is not repeated.
    h.step(240);
    EXPECT_EQ(game->starts, 1);
}

TEST(FT_CountDownLayer, SwallowsEveryTouchUntilItEnds) {
    SceneHarness h;
    StandInGame* game = nullptr;
    engine::Scene* scene = StandInGame::scene(1800, &game);
    h.run(scene);
    h.step();
    auto pause = SceneHarness::findByImage(scene, "zanting1.png");
    ASSERT_EQ(pause.size(), 1u);
    const engine::Vec2 pausePoint = SceneHarness::centreOf(pause[0]);

    // Each pass takes 19 frames, two for each of the two taps and 15 of waiting.
    for (int i = 0; i < 5; ++i) {
        h.tap(160, 100);
        h.tap(pausePoint.x, pausePoint.y);
        h.step(15);
    }
    // One frame before the loop and 5 times 19 in it make 96. This confirms that every tap fell
    // within the 120 frames of the countdown, so the zero counts below are about swallowing.
    ASSERT_EQ(h.director()->getTotalFrames(), 96u);
    EXPECT_EQ(game->touches, 0);
    EXPECT_EQ(h.running(), scene);
    EXPECT_EQ(game->starts, 0);

    // Once it is gone the same taps reach the game and the pause button.
    h.step(30);
    ASSERT_EQ(game->starts, 1);
    h.tap(160, 100);
    EXPECT_EQ(game->touches, 1);
    h.tap(pausePoint.x, pausePoint.y);
    EXPECT_FALSE(SceneHarness::findByClass(h.running(), "FT_Pause").empty());
}

TEST(FT_CountDownLayer, WithoutADelegateItOnlyRemovesItself) {
    SceneHarness h;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(FT_CountDownLayer::scene(nullptr), 10);
    h.run(scene);
    // One frame more than the countdown lasts. With no delegate there is nobody to call at its
    // end, yet the layer still has to go.
    h.step(121);
    EXPECT_TRUE(SceneHarness::findByClass(scene, "FT_CountDownLayer").empty());
}

}  // namespace
