// The HUD draws the last values it was handed, in its own next update, with the shared
// seconds-and-tenths format; a count-up HUD has no score at all.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "FlowTestHelpers.hpp"
#include "engine/scene/MenuItemImage.hpp"
#include "engine/scene/Scene.hpp"
#include "flow/FT_CommonBgLayer.hpp"
#include "support/SceneHarness.hpp"

namespace {

using test::SceneHarness;
using test::textOf;

// Puts a HUD into a new scene. A non-zero countUp selects the count-up timer, and timerStart is in
// frames. The scene owns the HUD; the pointer stored through out is borrowed and may be left out.
engine::Scene* hudScene(int countUp, int timerStart, FT_CommonBgLayer** out = nullptr) {
    engine::Scene* scene = engine::Scene::create();
    FT_CommonBgLayer* hud = FT_CommonBgLayer::creatUILayer(true, countUp, timerStart);
    scene->addChild(hud, 3);
    if (out) *out = hud;
    return scene;
}

struct TimerCase {
    int frames;
    const char* text;
};

class HudTimerText : public ::testing::TestWithParam<TimerCase> {};

TEST_P(HudTimerText, BothTimersShowSecondsAndTenths) {
    const TimerCase c = GetParam();
    // The formatter is checked by itself first, so a failure here points to the text and one
    // further down to the label.
    EXPECT_STREQ(FT_CommonBgLayer::timeText(c.frames).data(), c.text);
    for (int countUp : {0, 1}) {
        SceneHarness h;
        engine::Scene* scene = hudScene(countUp, c.frames);
        h.run(scene);
        h.step();
        // The two kinds of HUD keep their timer in differently named labels, so the flag also
        // decides which one is read.
        EXPECT_EQ(textOf(scene, countUp ? "timeNum_" : "blackNum_"), c.text)
            << "count-up flag " << countUp;
    }
}

// At 60 frames a second the tenths are cut off, not rounded: 1799 frames are 29 s and 59 frames,
// and 59 / 6 gives 9, so "29.9s". A single frame still shows "00.0s". Seconds are padded to two
// digits, as in "09.9s", and grow to three at 6000 frames.
INSTANTIATE_TEST_SUITE_P(Frames, HudTimerText,
                         ::testing::Values(TimerCase{1800, "30.0s"}, TimerCase{1799, "29.9s"},
                                           TimerCase{599, "09.9s"}, TimerCase{600, "10.0s"},
                                           TimerCase{1, "00.0s"}, TimerCase{59, "00.9s"},
                                           TimerCase{60, "01.0s"}, TimerCase{5999, "99.9s"},
                                           TimerCase{6000, "100.0s"}));

TEST(FT_CommonBgLayer, HandedValuesShowAtTheNextUpdateNotBefore) {
    SceneHarness h;
    FT_CommonBgLayer* hud = nullptr;
    engine::Scene* scene = hudScene(0, 1800, &hud);
    h.run(scene);
    h.step();
    EXPECT_EQ(textOf(scene, "blackNum_"), "30.0s");
    EXPECT_EQ(textOf(scene, "scoreNum_"), "0");

    // Takes the timer in frames first and the score second. Both labels must still show the old
    // values until the next frame has run.
    hud->getScoreAndTimer(1799, 3);
    EXPECT_EQ(textOf(scene, "blackNum_"), "30.0s");
    EXPECT_EQ(textOf(scene, "scoreNum_"), "0");
    h.step();
    EXPECT_EQ(textOf(scene, "blackNum_"), "29.9s");
    EXPECT_EQ(textOf(scene, "scoreNum_"), "3");

    // Nothing handed over: the last values stay.
    h.step(10);
    EXPECT_EQ(textOf(scene, "blackNum_"), "29.9s");
    EXPECT_EQ(textOf(scene, "scoreNum_"), "3");
}

TEST(FT_CommonBgLayer, CountUpHudShowsNoScore) {
    SceneHarness h;
    FT_CommonBgLayer* hud = nullptr;
    engine::Scene* scene = hudScene(1, 0, &hud);
    h.run(scene);
    // 300 frames are 5.0 s. The score of 300 is handed over as well, to show that this HUD has
    // neither a score label nor the score picture.
    hud->getScoreAndTimer(300, 300);
    h.step();
    EXPECT_EQ(textOf(scene, "timeNum_"), "05.0s");
    EXPECT_EQ(textOf(scene, "scoreNum_"), "<none>");
    EXPECT_TRUE(SceneHarness::findByImage(scene, "score.png").empty());
}

// The parameter is the screen's width and height.
class HudLayout : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(HudLayout, PauseButtonAndTimerHangFromTheTopEdge) {
    SceneHarness h(GetParam().first, GetParam().second);
    engine::Scene* scene = hudScene(0, 1800);
    h.run(scene);
    h.step();
    const engine::Size canvas = h.canvas();

    auto pause = SceneHarness::findByImage(scene, "zanting1.png");
    auto timer = SceneHarness::findByImage(scene, "jishiqi.png");
    auto strip = SceneHarness::findByImage(scene, "ui_ad.png");
    // The checks of the count stop the test before element 0 of an empty list is read.
    ASSERT_EQ(pause.size(), 1u);
    ASSERT_EQ(timer.size(), 1u);
    ASSERT_EQ(strip.size(), 1u);
    const engine::Rect p = pause[0]->boundingBoxInWorld();
    const engine::Rect t = timer[0]->boundingBoxInWorld();
    const engine::Rect s = strip[0]->boundingBoxInWorld();

    // The 320 by 480 box is fitted, centred, with its top on the canvas' top edge.
    const float f = std::min(1.0f, canvas.height / 480.0f);
    const float boxLeft = 160.0f - 160.0f * f;
    EXPECT_NEAR(s.maxY(), canvas.height, 0.01f);
    EXPECT_NEAR(s.minX(), boxLeft, 0.01f);
    EXPECT_NEAR(s.maxX(), 320.0f - boxLeft, 0.01f);
    EXPECT_NEAR(p.maxX(), 320.0f - boxLeft, 0.01f);
    // 388.4 is the button's centre in the 480-high box, so it hangs 91.6 scaled units below the
    // top edge. Measuring from the top keeps the check valid for either canvas height.
    EXPECT_NEAR(p.origin.y + p.size.height / 2, canvas.height - (480.0f - 388.4f) * f, 0.01f);
    // The timer's right edge touches the pause button's left edge.
    EXPECT_NEAR(t.maxX(), p.minX(), 0.01f);
    EXPECT_NEAR(t.origin.y + t.size.height / 2, canvas.height - (480.0f - 398.4f) * f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Screens, HudLayout,
                         ::testing::Values(std::make_pair(480, 800), std::make_pair(768, 1024)));

}  // namespace
