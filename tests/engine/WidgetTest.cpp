/*
 * Checks two widgets from the outside: a progress bar by the quad it hands to the renderer, and a
 * control button by how often its callback fires and how it looks while held. The bar test builds
 * a new harness for every percentage, so the recorded draw calls belong to that case alone. The
 * button tests use one callback counter across several touches, so each expected count includes
 * the earlier taps.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/Texture.hpp"
#include "engine/scene/ControlButton.hpp"
#include "engine/scene/ProgressTimer.hpp"
#include "engine/scene/Scale9Sprite.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "support/SceneHarness.hpp"

namespace {

// Builds an opaque white picture, four bytes per pixel: 100 by 10 takes 4000 bytes. The result is
// autoreleased, so the caller has to hand it to an owner at once, as the bar test does with its
// sprite.
engine::Texture* solidTexture(int w, int h) {
    auto* t = new engine::Texture("solid.png", w, h, std::vector<std::uint8_t>(w * h * 4, 255));
    t->autorelease();
    return t;
}

struct BarCase {
    float percentage;
    float shownWidth;  // of a 100-unit bar filling from the left; 0 = nothing drawn
};

TEST(ProgressTimer, BarShowsItsPercentageFromTheMidpointAndFullAboveAHundred) {
    // 0 must draw nothing at all rather than an empty quad, and 150 must be held at the full 100
    // units.
    const BarCase cases[] = {{0, 0}, {40, 40}, {100, 100}, {150, 100}};
    for (const BarCase& c : cases) {
        SCOPED_TRACE(c.percentage);
        test::SceneHarness h(320, 480);
        auto* scene = engine::Scene::create();
        auto* bar =
            engine::ProgressTimer::create(engine::Sprite::createWithTexture(solidTexture(100, 10)));
        // A midpoint at the left edge and a change rate along x only make the bar grow to the
        // right at full height, which is why the height checked below is 10 in every drawn case.
        bar->setMidpoint({0, 0});
        bar->setBarChangeRate({1, 0});
        // With the anchor in the lower-left corner the position is that corner, so the quad has to
        // start at x = 20.
        bar->setAnchorPoint({0, 0});
        bar->setPosition(20, 30);
        bar->setPercentage(c.percentage);
        scene->addChild(bar);
        h.run(scene);
        h.step();
        const auto& calls = h.renderer().calls();
        if (c.shownWidth == 0) {
            EXPECT_TRUE(calls.empty());
            // There is no draw call to look at, so the quad checks are skipped.
            continue;
        }
        ASSERT_EQ(calls.size(), 1u);
        const engine::Quad& q = calls[0].quad;
        EXPECT_FLOAT_EQ(q[0].x, 20);
        EXPECT_FLOAT_EQ(q[1].x - q[0].x, c.shownWidth);
        EXPECT_FLOAT_EQ(q[2].y - q[0].y, 10);
        // The picture is cut off, not squeezed: at 40 percent the right edge is 40 units along and
        // samples the texture at u = 0.4.
        EXPECT_FLOAT_EQ(q[1].u, c.shownWidth / 100);
    }
}

TEST(ControlButton, TouchUpInsideFiresOnlyWhenTheTouchEndsOverIt) {
    test::SceneHarness h(320, 480);
    auto* scene = engine::Scene::create();
    auto* bg = engine::Scale9Sprite::create("missing.png");
    auto* button = engine::ControlButton::create(bg);
    button->setPreferredSize({60, 40});
    button->setZoomOnTouchDown(false);
    button->setPosition(100, 100);
    int fired = 0;
    button->setTouchUpInsideCallback([&] { ++fired; });
    scene->addChild(button);
    h.run(scene);
    h.tap(100, 100);
    EXPECT_EQ(fired, 1);
    h.down(100, 100);
    EXPECT_TRUE(button->isHighlighted());
    // The button is held at this point, so a zoom that ignored the switch would show here.
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f) << "zoom is off";
    // The finger leaves before it is lifted, far outside a 60 by 40 button at (100, 100). The
    // release must clear the highlight without firing.
    h.director()->queueTouch(engine::TouchPhase::Moved, 0, {250, 250});
    h.up(250, 250);
    EXPECT_EQ(fired, 1) << "released outside";
    EXPECT_FALSE(button->isHighlighted());
    h.tap(10, 10);
    EXPECT_EQ(fired, 1);
}

TEST(ControlButton, ButtonPressedWhenItsSceneIsCoveredComesBackReleased) {
    test::SceneHarness h(320, 480);
    auto* scene = engine::Scene::create();
    auto* button = engine::ControlButton::create(engine::Scale9Sprite::create("missing.png"));
    button->setPreferredSize({60, 40});
    button->setPosition(100, 100);
    int fired = 0;
    button->setTouchUpInsideCallback([&] { ++fired; });
    scene->addChild(button);
    h.run(scene);
    h.down(100, 100);
    ASSERT_TRUE(button->isHighlighted());
    // Zoom is left at its default here. The check proves that the press took hold, so that the
    // return to 1.0 later means something.
    ASSERT_FLOAT_EQ(button->getScale(), 1.1f);
    // Covers the scene while the finger is down. The button never hears the release, so it has to
    // drop its highlight and zoom without one.
    h.director()->pushScene(engine::Scene::create());
    h.step();
    h.up(100, 100);  // the covering scene gets the end, not the button
    h.director()->popScene();
    h.step();
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    EXPECT_EQ(fired, 0);
    // The interrupted press must leave nothing behind: a normal tap fires exactly once and ends at
    // normal scale.
    h.tap(100, 100);
    EXPECT_EQ(fired, 1);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
}

}  // namespace
