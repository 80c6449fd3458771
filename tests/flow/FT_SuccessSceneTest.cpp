// The end-of-course scene: its host calls, the bobbing face, home through a 0.2 s fade to
// a new map, and the back key left to the host.

#include <gtest/gtest.h>

#include <algorithm>

#include "FlowTestHelpers.hpp"
#include "engine/scene/TransitionScene.hpp"
#include "flow/FT_SuccessScene.hpp"
#include "shell/bridge/HostBridge.hpp"
#include "support/SceneHarness.hpp"

namespace {

using test::hostCalls;
using test::SceneHarness;

// Runs the end-of-course scene in a harness and checks it from outside, through the host call log,
// node positions, and the scene the director is running. Frame counts carry the timing at 60
// frames a second, so the steps in the bobbing and fade tests must match the durations in the
// scene.
TEST(FT_SuccessScene, ReportsItselfAndHidesTheBanner) {
    SceneHarness h;
    HostBridge::clearCallLog();
    h.run(FT_SuccessScene::scene());
    auto banner = hostCalls("showAD");
    ASSERT_EQ(banner.size(), 1u);
    EXPECT_EQ(banner[0].argument, "false");
    auto events = hostCalls("logFlurryEvent");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].argument, "FT_SuccessScene");
}

TEST(FT_SuccessScene, MouthAndBrowsBob) {
    SceneHarness h;
    engine::Scene* scene = FT_SuccessScene::scene();
    h.run(scene);
    auto mouth = SceneHarness::findByImage(scene, "Win_zui.png");
    auto brow = SceneHarness::findByImage(scene, "Win_meimaol.png");
    ASSERT_EQ(mouth.size(), 1u);
    ASSERT_EQ(brow.size(), 1u);
    const float mouthY = mouth[0]->getPositionY();
    const float browY = brow[0]->getPositionY();
    // The brows rise 1 unit in 3 frames and are back after 6; the mouth rises 2 units in 6 frames
    // and is back after 12.
    h.step(3);
    EXPECT_NEAR(brow[0]->getPositionY(), browY + 1.0f, 0.01f);
    h.step(3);
    EXPECT_NEAR(mouth[0]->getPositionY(), mouthY + 2.0f, 0.01f);
    EXPECT_NEAR(brow[0]->getPositionY(), browY, 0.01f);
    h.step(6);
    EXPECT_NEAR(mouth[0]->getPositionY(), mouthY, 0.01f);
    // 600 is a multiple of both cycles, 100 for the brows and 50 for the mouth, so both must be at
    // their starting height again; any drift adding up over the loops would show here.
    h.step(600);
    EXPECT_NEAR(mouth[0]->getPositionY(), mouthY, 0.01f);
    EXPECT_NEAR(brow[0]->getPositionY(), browY, 0.01f);
}

TEST(FT_SuccessScene, HomeFadesToANewMap) {
    SceneHarness h;
    engine::Scene* scene = FT_SuccessScene::scene();
    h.run(scene);
    h.step();
    h.tapImage("home1.png");
    auto calls = h.audioCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "playEffect sub_button.wav"), 1);
    // During the fade the running scene is the transition, and the new map is already built as its
    // incoming scene.
    auto* fade = dynamic_cast<engine::TransitionScene*>(h.running());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.2f);
    EXPECT_FALSE(SceneHarness::findByClass(fade->getInScene(), "FT_MapScene").empty());
    // The fade takes 12 frames; one more lets the map take over as the running scene.
    h.step(13);
    EXPECT_FALSE(SceneHarness::findByClass(h.running(), "FT_MapScene").empty());
}

TEST(FT_SuccessScene, BackKeyAsksTheHostAndStays) {
    SceneHarness h;
    engine::Scene* scene = FT_SuccessScene::scene();
    h.run(scene);
    HostBridge::clearCallLog();
    h.back();
    h.step(10);
    EXPECT_EQ(hostCalls("showExitConfirmDlg").size(), 1u);
    EXPECT_EQ(h.running(), scene);
}

}  // namespace
