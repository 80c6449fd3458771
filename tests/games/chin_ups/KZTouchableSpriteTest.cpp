/*
 * Checks the draggable sprite on its own: where it can be grabbed, how it follows a finger, and
 * when it ignores one. The fixture hangs it from a shifted parent scaled by 2 and gives it a
 * recorder as delegate, so a test queues touches in canvas coordinates and then compares the
 * reported events and positions. A drag runs from a start through any number of moves to an end,
 * and belongs to the finger that began it. The later tests cover what may get in the way: menus,
 * pop layers, hidden nodes, touch switched off, a second finger and removal from the scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.hpp"
#include "engine/core/Ref.hpp"
#include "engine/input/TouchDispatcher.hpp"
#include "engine/scene/Menu.hpp"
#include "engine/scene/MenuItemImage.hpp"
#include "engine/scene/Scene.hpp"
#include "games/chin_ups/KZTouchableSprite.hpp"
#include "games/chin_ups/KZTouchableSpriteDelegate.hpp"
#include "support/SceneHarness.hpp"
#include "toolkit/FT_PopLayer.hpp"
#include "toolkit/FitnessUtil.hpp"

namespace {

using engine::TouchPhase;
using engine::Vec2;

/// Writes down what the sprite reports, with where the sprite was at each report.
class Recorder : public KZTouchableSpriteDelegate {
public:
    void didStartMovingSprite(KZTouchableSprite* s) override { note("start", s); }
    void didMoveSprite(KZTouchableSprite* s) override { note("move", s); }
    void didEndMovingSprite(KZTouchableSprite* s) override { note("end", s); }

    std::vector<std::string> events;
    std::vector<Vec2> positions;

private:
    // Event and position are added together, so equal indexes belong to one report. Tests that
    // clear just one of the lists therefore read just that one afterwards.
    void note(const char* what, KZTouchableSprite* s) {
        events.emplace_back(what);
        positions.push_back(s->getPosition());
    }
};

// The handle picture (40 x 36) is smaller than the 50 x 50 hit area on both sides. It
// hangs from a parent that is shifted and scaled by 2, so the parent's coordinates and the
// canvas differ.
class DraggableSprite : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Scene* scene = engine::Scene::create();
        parent = engine::Node::create();
        parent->setPosition(30.0f, 40.0f);
        parent->setScale(kParentScale);
        scene->addChild(parent, 0);
        sprite = KZTouchableSprite::spriteWithFileName(FitnessUtil::getChinningPath("anniu.png"));
        ASSERT_NE(sprite, nullptr);
        // The sprite reports to the fixture's own recorder, so a test can read the lists without
        // asking the sprite.
        sprite->setDelegate(&recorder);
        sprite->setPosition(40.0f, 50.0f);
        parent->addChild(sprite, 0);
        h.run(scene);
        h.step();
        // The hit area figures rest on this size: (50 - 40) / 2 = 5 units spare at the sides and
        // (50 - 36) / 2 = 7 above and below.
        ASSERT_EQ(sprite->getContentSize().width, 40.0f);
        ASSERT_EQ(sprite->getContentSize().height, 36.0f);
    }

    // The step after queueing delivers the touch, so its effect can be checked as soon as this
    // returns.
    void touch(TouchPhase phase, Vec2 canvas, int finger = 0) {
        h.director()->queueTouch(phase, finger, canvas);
        h.step();
    }
    /// A point given in the sprite's own coordinates, on the canvas.
    Vec2 onCanvas(Vec2 local) const { return sprite->convertToWorldSpace(local); }

    static constexpr float kParentScale = 2.0f;
    test::SceneHarness h{480, 800};
    Recorder recorder;
    engine::Node* parent = nullptr;
    KZTouchableSprite* sprite = nullptr;
};

TEST_F(DraggableSprite, ASmallSpriteIsGrabbedAnywhereInTheFiftyByFiftyAreaAroundItsImage) {
    // The image spans (0, 0) to (40, 36); the area reaches 5 further left and right and 7
    // further down and up. Edges count as inside.
    const struct {
        // Points are in the sprite's own units; the misses lie half a unit outside the edge, which
        // is one unit on the canvas.
        Vec2 local;
        bool grabbed;
    } cases[] = {
        {{20.0f, 18.0f}, true},  {{-5.0f, -7.0f}, true},  {{45.0f, 43.0f}, true},
        {{-5.0f, 43.0f}, true},  {{45.0f, -7.0f}, true},  {{-5.5f, 18.0f}, false},
        {{45.5f, 18.0f}, false}, {{20.0f, -7.5f}, false}, {{20.0f, 43.5f}, false},
    };
    EXPECT_EQ(sprite->getRect(), engine::Rect(-5.0f, -7.0f, 50.0f, 50.0f));
    for (const auto& c : cases) {
        // The grab and release have no move between them, so a hit leaves exactly a start and an
        // end, and a miss leaves nothing.
        recorder.events.clear();
        touch(TouchPhase::Began, onCanvas(c.local));
        touch(TouchPhase::Ended, onCanvas(c.local));
        const std::vector<std::string> want =
            c.grabbed ? std::vector<std::string>{"start", "end"} : std::vector<std::string>{};
        EXPECT_EQ(recorder.events, want) << "at (" << c.local.x << ", " << c.local.y << ")";
        EXPECT_FALSE(sprite->isMoving());
    }
}

TEST_F(DraggableSprite, AFingerMovingByDxDyInTheParentMovesItByExactlyThatWhateverItsAnchor) {
    const Vec2 anchors[] = {{0.0f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}};
    for (const Vec2 anchor : anchors) {
        // The anchor changes where the picture lies around its position, so it is set before the
        // grabbing point is computed; the finger then meets the same spot of the picture for every
        // anchor.
        sprite->setAnchorPoint(anchor);
        sprite->setPosition(40.0f, 50.0f);
        recorder.positions.clear();
        // Grabbed off its centre: the grab itself moves nothing.
        Vec2 finger = onCanvas({8.0f, 30.0f});
        touch(TouchPhase::Began, finger);
        EXPECT_EQ(sprite->getPosition(), Vec2(40.0f, 50.0f));
        const Vec2 steps[] = {{3.0f, 0.0f}, {0.0f, -7.5f}, {-12.25f, 20.0f}};
        Vec2 want{40.0f, 50.0f};
        for (const Vec2 d : steps) {
            // A step in the parent's units is doubled for the canvas: (-12.25, 20) there is a
            // finger movement of (-24.5, 40).
            finger = finger + Vec2{d.x * kParentScale, d.y * kParentScale};
            touch(TouchPhase::Moved, finger);
            want = want + d;
            // The steps are multiples of a quarter, which floats hold exactly, so the sums can be
            // compared without a tolerance. The last position is (30.75, 62.5).
            EXPECT_EQ(sprite->getPosition(), want) << "anchor (" << anchor.x << ", " << anchor.y
                                                   << ") after (" << d.x << ", " << d.y << ")";
        }
        touch(TouchPhase::Ended, finger);
        // One start, three moves and one end; index 3 is the third move, and its position already
        // includes that step.
        ASSERT_EQ(recorder.positions.size(), 5u);
        EXPECT_EQ(recorder.positions[3], want) << "each step is reported after the move";
    }
}

TEST_F(DraggableSprite, ADragThatLeavesTheRectangleKeepsGoingAndAMissedStartIsNoDrag) {
    Vec2 finger = onCanvas({20.0f, 18.0f});
    touch(TouchPhase::Began, finger);
    // Far faster than the sprite could follow in one step: the finger ends up well outside
    // the sprite's rectangle as it stood, and the sprite still follows it.
    finger = finger + Vec2{150.0f, 0.0f};
    touch(TouchPhase::Moved, finger);
    finger = finger + Vec2{0.0f, -90.0f};
    touch(TouchPhase::Moved, finger);
    // The canvas distances of 150 and -90 are halved by the parent's scale, giving 75 and -45 and
    // a final position of (115, 5).
    EXPECT_EQ(sprite->getPosition(), Vec2(40.0f + 75.0f, 50.0f - 45.0f));
    touch(TouchPhase::Ended, finger);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"start", "move", "move", "end"}));

    // A touch that starts beside it and slides over it drags nothing.
    recorder.events.clear();
    // 15 units left of the hit area, whose edge is at -5. Whether a drag exists is decided when
    // the finger goes down, so sliding onto the sprite later is not enough.
    const Vec2 beside = onCanvas({-20.0f, 18.0f});
    touch(TouchPhase::Began, beside);
    touch(TouchPhase::Moved, onCanvas({20.0f, 18.0f}));
    touch(TouchPhase::Ended, onCanvas({20.0f, 18.0f}));
    EXPECT_TRUE(recorder.events.empty());
}

TEST_F(DraggableSprite, TouchesTakenByAMenuOrAPopLayerNeverReachIt) {
    const Vec2 on = onCanvas({20.0f, 18.0f});
    {
        auto* item = engine::MenuItemImage::create(FitnessUtil::getChinningPath("bar.png"),
                                                   FitnessUtil::getChinningPath("bar.png"));
        item->setPosition(on);
        engine::Menu* menu = engine::Menu::create(item);
        // With the menu at the origin, the item's position is a canvas position, which puts it
        // right under the finger.
        menu->setPosition(0, 0);
        h.running()->addChild(menu, -5);  // drawn below the sprite, still served first
        h.step();
        touch(TouchPhase::Began, on);
        touch(TouchPhase::Moved, on + Vec2{0.0f, 30.0f});
        touch(TouchPhase::Ended, on + Vec2{0.0f, 30.0f});
        EXPECT_TRUE(recorder.events.empty()) << "a menu item under the finger takes it";
        // The menu has to go before the second half, or it would still take the touch and hide
        // what the pop layer does.
        menu->removeFromParentAndCleanup(true);
        h.step();
    }
    {
        h.running()->addChild(FT_UI::FT_PopLayer::create(), 10);
        h.step();
        touch(TouchPhase::Began, on);
        touch(TouchPhase::Moved, on + Vec2{0.0f, 30.0f});
        touch(TouchPhase::Ended, on + Vec2{0.0f, 30.0f});
        EXPECT_TRUE(recorder.events.empty()) << "a pop layer takes every touch";
    }
    EXPECT_EQ(sprite->getPosition(), Vec2(40.0f, 50.0f));
    // With both gone, the same touch is the sprite's.
    touch(TouchPhase::Began, on);
    touch(TouchPhase::Ended, on);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"start", "end"}));
}

TEST_F(DraggableSprite, NoDragStartsWhileTouchIsOffOrItOrAnAncestorIsHidden) {
    const Vec2 on = onCanvas({20.0f, 18.0f});
    // A complete touch from start to end, so that no finger is left down when the next condition
    // is tried.
    auto tryGrab = [&] {
        touch(TouchPhase::Began, on);
        touch(TouchPhase::Moved, on + Vec2{10.0f, 10.0f});
        touch(TouchPhase::Ended, on + Vec2{10.0f, 10.0f});
    };
    sprite->setTouchEnabled(false);
    tryGrab();
    // Each obstacle is undone before the next is set up, so every attempt fails for one reason
    // alone.
    sprite->setTouchEnabled(true);
    sprite->setVisible(false);
    tryGrab();
    sprite->setVisible(true);
    parent->setVisible(false);
    tryGrab();
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(sprite->getPosition(), Vec2(40.0f, 50.0f));
}

TEST_F(DraggableSprite, TurnedOffMidDragItFreezesWithNoEndAndTurnedOnTheSameFingerCarriesOn) {
    Vec2 finger = onCanvas({20.0f, 18.0f});
    touch(TouchPhase::Began, finger);
    finger = finger + Vec2{10.0f, 0.0f};
    touch(TouchPhase::Moved, finger);
    ASSERT_EQ(sprite->getPosition(), Vec2(45.0f, 50.0f));

    sprite->setTouchEnabled(false);
    // This movement is neither followed nor reported, but it is not lost: it counts in the first
    // step after touch is back on.
    finger = finger + Vec2{0.0f, 20.0f};
    touch(TouchPhase::Moved, finger);
    EXPECT_EQ(sprite->getPosition(), Vec2(45.0f, 50.0f)) << "frozen";
    EXPECT_TRUE(sprite->isMoving()) << "the drag is not over";

    // The finger is followed again from where it was last seen, so the sprite comes back
    // under it at the offset it was grabbed at.
    sprite->setTouchEnabled(true);
    finger = finger + Vec2{4.0f, 0.0f};
    touch(TouchPhase::Moved, finger);
    // The finger has gone 20 up and 4 to the right on the canvas since the last step that was
    // followed, which is 10 and 2 in the parent: (45 + 2, 50 + 10). Counting from the ignored
    // touch instead would give (47, 50).
    EXPECT_EQ(sprite->getPosition(), Vec2(47.0f, 60.0f));
    touch(TouchPhase::Ended, finger);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"start", "move", "move", "end"}));
    EXPECT_FALSE(sprite->isMoving());

    // A finger lifted while touch is off ends nothing; the next touch is judged afresh.
    recorder.events.clear();
    touch(TouchPhase::Began, onCanvas({20.0f, 18.0f}));
    sprite->setTouchEnabled(false);
    // With touch off no end is reported, so a delegate cannot rely on a start being followed by an
    // end.
    touch(TouchPhase::Ended, onCanvas({20.0f, 18.0f}));
    sprite->setTouchEnabled(true);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"start"}));
    // The grabbing point is missed by 25 units. This new touch must clear the drag left open
    // above, or the sprite would still count as moving.
    touch(TouchPhase::Began, onCanvas({-30.0f, 18.0f}));
    EXPECT_FALSE(sprite->isMoving()) << "a miss";
    touch(TouchPhase::Ended, onCanvas({-30.0f, 18.0f}));
    touch(TouchPhase::Began, onCanvas({20.0f, 18.0f}));
    touch(TouchPhase::Ended, onCanvas({20.0f, 18.0f}));
    // The first start is the drag that never got its end; the miss adds nothing, and the last
    // touch adds a proper pair.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"start", "start", "end"}));
}

TEST_F(DraggableSprite, ASecondFingerCannotTakeOverADrag) {
    Vec2 first = onCanvas({20.0f, 18.0f});
    touch(TouchPhase::Began, first, 0);
    // The second finger lands inside the hit area and would have started a drag of its own if none
    // were under way.
    touch(TouchPhase::Began, onCanvas({30.0f, 10.0f}), 1);
    touch(TouchPhase::Moved, onCanvas({30.0f, 60.0f}), 1);
    EXPECT_EQ(sprite->getPosition(), Vec2(40.0f, 50.0f));
    first = first + Vec2{0.0f, -8.0f};
    touch(TouchPhase::Moved, first, 0);
    // The first finger's step of -8 on the canvas is -4 in the parent. It is measured from that
    // finger's own last place, untouched by what the second one did.
    EXPECT_EQ(sprite->getPosition(), Vec2(40.0f, 46.0f));
    touch(TouchPhase::Ended, onCanvas({30.0f, 60.0f}), 1);
    EXPECT_TRUE(sprite->isMoving()) << "the second finger's end is not the drag's";
    touch(TouchPhase::Ended, first, 0);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"start", "move", "end"}));
}

TEST_F(DraggableSprite, ItTakesTouchesExactlyWhileItIsInTheRunningScene) {
    auto* dispatcher = h.director()->getTouchDispatcher();
    EXPECT_TRUE(dispatcher->hasDelegate(sprite));
    // Holds on to the sprite while it has no parent; without it the removal could destroy the
    // sprite, and the pointer is needed again to put it back.
    engine::Ref<KZTouchableSprite> keep(sprite);
    sprite->removeFromParentAndCleanup(true);
    EXPECT_FALSE(dispatcher->hasDelegate(sprite));
    parent->addChild(sprite, 0);
    EXPECT_TRUE(dispatcher->hasDelegate(sprite));
    // Leaving and entering the scene again must not pile up registrations, as a second one could
    // deliver the same touch twice.
    EXPECT_EQ(dispatcher->handlerCount(), 1u) << "registered once";
}

}  // namespace
