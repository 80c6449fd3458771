#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/scene/Menu.hpp"
#include "engine/scene/MenuItemImage.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "flow/FT_Reminder.hpp"
#include "shell/bridge/HostBridge.hpp"
#include "support/SceneHarness.hpp"

namespace {

using test::SceneHarness;

int clickSounds(const SceneHarness& h) {
    auto calls = h.audioCalls();
    return static_cast<int>(std::count(calls.begin(), calls.end(), "playEffect sub_button.wav"));
}

float midX(const engine::Rect& r) { return r.origin.x + 0.5f * r.size.width; }
float midY(const engine::Rect& r) { return r.origin.y + 0.5f * r.size.height; }

engine::Rect boxOf(engine::Node* root, const std::string& image) {
    auto nodes = SceneHarness::findByImage(root, image);
    EXPECT_EQ(nodes.size(), 1u) << image;
    return nodes.empty() ? engine::Rect{} : nodes.front()->boundingBoxInWorld();
}

// The reminder over a plain scene that stands in for the map below it.
struct Stacked {
    engine::Scene* below = nullptr;
    engine::Scene* reminder = nullptr;
};

Stacked pushReminder(SceneHarness& h, int gameId) {
    Stacked s;
    s.below = engine::Scene::create();
    h.run(s.below);
    h.step();
    s.reminder = FT_Reminder::scene(gameId);
    h.director()->pushScene(s.reminder);
    h.step();
    return s;
}

struct ScreenCase {
    int widthPx;
    int heightPx;
    float fit;  // fit scale of the 320 by 480 layout on this screen
};

class ReminderLayout : public ::testing::TestWithParam<ScreenCase> {};

// Everything hangs from the top edge; the instructions sit 240 layout units below it. The
// header spans the window and the buttons take its corners on every screen shape.
TEST_P(ReminderLayout, HeaderAndButtonsAtTheTopInstructionsBelow) {
    const ScreenCase& c = GetParam();
    SceneHarness h(c.widthPx, c.heightPx);
    Stacked s = pushReminder(h, 4);
    const float top = h.canvas().height;
    const float right = h.canvas().width;

    const engine::Rect bar = boxOf(s.reminder, "bar.png");
    EXPECT_NEAR(bar.maxY(), top, 0.01f);
    EXPECT_NEAR(bar.minX(), 0.0f, 0.01f);
    EXPECT_NEAR(bar.maxX(), right, 0.01f);
    const engine::Rect plate = boxOf(s.reminder, "name4.png");
    EXPECT_NEAR(plate.maxY(), top, 0.01f);
    EXPECT_NEAR(midX(plate), 0.5f * right, 0.01f);

    const engine::Rect howTo = boxOf(s.reminder, "reminder4.png");
    EXPECT_NEAR(midX(howTo), 0.5f * right, 0.01f);
    EXPECT_NEAR(midY(howTo), top - 240.0f * c.fit, 0.01f);

    const engine::Rect back = boxOf(s.reminder, "back1.png");
    const engine::Rect next = boxOf(s.reminder, "next1.png");
    EXPECT_NEAR(back.minX(), 0.0f, 0.01f);
    EXPECT_NEAR(midY(back), top - 0.4f * back.size.height, 0.01f);
    EXPECT_NEAR(midY(next), midY(back), 0.01f);
    EXPECT_NEAR(midX(next), right - 0.5f * back.size.width, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Screens, ReminderLayout,
                         ::testing::Values(ScreenCase{480, 800, 1.0f}, ScreenCase{480, 854, 1.0f},
                                           ScreenCase{768, 1024, 426.6667f / 480.0f}),
                         [](const auto& p) {
                             return std::to_string(p.param.widthPx) + "x" +
                                    std::to_string(p.param.heightPx);
                         });

TEST(Reminder, EveryGameIdShowsItsOwnPlateAndInstructions) {
    SceneHarness h(480, 800);
    for (int id = 1; id <= 8; ++id) {
        SCOPED_TRACE("game id " + std::to_string(id));
        engine::Scene* page = FT_Reminder::scene(id);
        const std::string n = std::to_string(id);
        EXPECT_EQ(SceneHarness::findByImage(page, "name" + n + ".png").size(), 1u);
        EXPECT_EQ(SceneHarness::findByImage(page, "reminder" + n + ".png").size(), 1u);
    }
}

TEST(Reminder, BackPopsToTheSceneBelowWithoutSound) {
    SceneHarness h(480, 800);
    HostBridge::clearCallLog();
    Stacked s = pushReminder(h, 3);
    h.tapImage("back1.png");
    EXPECT_EQ(h.running(), s.below);
    EXPECT_EQ(h.director()->sceneStack().size(), 1u);
    EXPECT_EQ(clickSounds(h), 0);
    std::vector<std::string> calls;
    for (const HostCallRecord& r : HostBridge::callLog())
        calls.push_back(r.name + "(" + r.argument + ")");
    EXPECT_EQ(calls, std::vector<std::string>{"showAD(false)"});
}

// A page built for an id that has no game leaves the player on it, back still working. The
// attempt to start is logged, which shows when it happens: once, half a second after the
// first tap, however often next is tapped.
TEST(Reminder, NextForAnIdWithoutAGameTriesOnceAndStaysOnThePage) {
    SceneHarness h(480, 800);
    Stacked s = pushReminder(h, 9);
    std::vector<std::uint64_t> attempts;
    auto previous = engine::setLogSink([&](const std::string& line) {
        if (line.find("game id 9") != std::string::npos) {
            attempts.push_back(h.director()->getTotalFrames());
        }
    });
    h.tapImage("next1.png");
    const std::uint64_t released = h.director()->getTotalFrames();
    h.step(9);
    h.tapImage("next1.png");
    h.step(60);
    engine::setLogSink(previous);

    EXPECT_EQ(attempts, std::vector<std::uint64_t>{released + 30});
    EXPECT_EQ(h.running(), s.reminder);
    EXPECT_EQ(clickSounds(h), 1);
    h.tapImage("back1.png");
    EXPECT_EQ(h.running(), s.below);
}

bool showsRopeSkipping(engine::Scene* scene) {
    return !SceneHarness::findByClass(scene, "FT_RopeSkippingScene").empty();
}

// The next tap's release is frame 0; the round starts on frame 30 however often it is tapped.
TEST(Reminder, NextTappedTwiceStartsTheGameOnceHalfASecondLater) {
    SceneHarness h(480, 800);
    Stacked s = pushReminder(h, 1);
    h.tapImage("next1.png");  // release on frame 0
    EXPECT_EQ(clickSounds(h), 1);
    h.step(9);
    h.tapImage("next1.png");  // frames 10 and 11
    EXPECT_EQ(clickSounds(h), 1);

    h.step(30 - 11 - 1);  // frame 29
    EXPECT_EQ(h.running(), s.reminder);
    h.step();  // frame 30
    engine::Scene* game = h.running();
    ASSERT_NE(game, s.reminder);
    EXPECT_TRUE(showsRopeSkipping(game));
    // Replaced, not pushed: the scene below stays directly under the game.
    ASSERT_EQ(h.director()->sceneStack().size(), 2u);
    EXPECT_EQ(h.director()->sceneStack().front().get(), s.below);
    h.step(60);
    EXPECT_EQ(h.director()->sceneStack().size(), 2u);
    EXPECT_EQ(h.director()->sceneStack().back().get(), h.running());
}

TEST(Reminder, BackDuringTheHalfSecondCancelsTheStart) {
    // Back released on frame 12, and on frame 30, the very frame the start is due: the
    // press comes before the start in that frame and must still win.
    for (int framesBeforeBack : {10, 28}) {
        SCOPED_TRACE(framesBeforeBack);
        SceneHarness h(480, 800);
        Stacked s = pushReminder(h, 1);
        h.tapImage("next1.png");  // release on frame 0
        h.step(framesBeforeBack);
        h.tapImage("back1.png");
        EXPECT_EQ(h.running(), s.below);
        h.step(60);
        EXPECT_EQ(h.running(), s.below);
        ASSERT_EQ(h.director()->sceneStack().size(), 1u);
        EXPECT_EQ(h.director()->sceneStack().front().get(), s.below);
        EXPECT_FALSE(showsRopeSkipping(h.running()));
    }
}

}  // namespace
