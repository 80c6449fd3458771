// The modal pop layer: it takes every touch while it and its parents are visible, buttons
// on it still work, and the game layer and the HUD's button behind it get nothing.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Texture.hpp"
#include "engine/input/TouchDispatcher.hpp"
#include "engine/scene/Menu.hpp"
#include "engine/scene/MenuItemImage.hpp"
#include "support/SceneHarness.hpp"
#include "toolkit/FT_PopLayer.hpp"

namespace {

engine::Sprite* box(float w, float h) {
    auto* t =
        new engine::Texture("box", static_cast<int>(w), static_cast<int>(h),
                            std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4), 255));
    t->autorelease();
    return engine::Sprite::createWithTexture(t);
}

// A 40 by 40 button at `pos` that counts its presses.
engine::Menu* buttonAt(engine::Vec2 pos, int* presses) {
    auto* item =
        engine::MenuItemImage::createWithSprites(box(40, 40), nullptr, nullptr, nullptr, nullptr);
    // The callback holds the caller's raw pointer, so no press may arrive once the counter is
    // gone.
    item->setCallback([presses](engine::Object*) { ++*presses; });
    item->setPosition(pos);
    auto* menu = engine::Menu::create(item);
    // With the menu at the origin, the item's position is also its place on the canvas, provided
    // the menu's parents sit there too.
    menu->setPosition(0, 0);
    return menu;
}

// Stands for a mini-game's play layer: claims every touch that reaches it.
class PlayLayer : public engine::Layer {
public:
    bool init() override {
        if (!engine::Layer::init()) return false;
        setTouchEnabled(true);
        return true;
    }
    // Counts just the touches that nothing ahead of this layer has claimed, so a count of 0 after
    // a tap shows that the touch was taken before it got here.
    bool ccTouchBegan(engine::Touch*, engine::Event*) override {
        ++touches;
        return true;
    }
    int touches = 0;
};

const engine::Vec2 kHudButton{40, 440};
const engine::Vec2 kPopButton{160, 240};
// More than 40 units from both buttons, so a tap here can hit neither.
const engine::Vec2 kNowhere{300, 100};

// A round's scene: play layer, HUD with its pause-like button, then an overlay holding the
// pop layer with a button of its own (added last, as the overlays are).
struct RoundScene {
    // The buttons keep pointers to hudPresses and popPresses, so a RoundScene must stay where it
    // was built: in a copy, the counters would no longer follow the presses.
    explicit RoundScene(test::SceneHarness& h) {
        auto* scene = engine::Scene::create();
        play = engine::createAutoreleased<PlayLayer>();
        scene->addChild(play, 0);
        auto* hud = engine::Layer::create();
        hud->addChild(buttonAt(kHudButton, &hudPresses));
        scene->addChild(hud, 1);
        overlay = engine::Node::create();
        pop = FT_UI::FT_PopLayer::create();
        pop->addChild(buttonAt(kPopButton, &popPresses));
        overlay->addChild(pop);
        scene->addChild(overlay, 10);
        // The pop layer registers for touches on entering, so the scene has to be running before a
        // test taps.
        h.run(scene);
        h.step();
    }
    PlayLayer* play = nullptr;
    engine::Node* overlay = nullptr;
    FT_UI::FT_PopLayer* pop = nullptr;
    int hudPresses = 0;
    int popPresses = 0;
};

}  // namespace

TEST(FT_PopLayerTest, StartsTransparentFullScreenAndSelfDismissing) {
    test::SceneHarness h(480, 800);
    FT_UI::FT_PopLayer* pop = FT_UI::FT_PopLayer::create();
    EXPECT_EQ(pop->getOpacity(), 0);
    EXPECT_EQ(pop->getContentSize(), h.canvas());
    EXPECT_TRUE(pop->getIsSelfDismiss());
    EXPECT_EQ(pop->getBackgroundSprite(), nullptr);
    EXPECT_EQ(pop->getTarget(), nullptr);
    // The default frames are fixed numbers and do not follow the canvas: 480 stands here although
    // this canvas is 533.33 high.
    EXPECT_EQ(pop->getTouchFrame(), engine::Rect(0, 480, 320, 480));
    EXPECT_EQ(pop->getUnTouchFrame(), engine::Rect(-320, -480, 0, 0));
    EXPECT_TRUE(pop->isTouchEnabled());
    EXPECT_FALSE(h.director()->getTouchDispatcher()->hasDelegate(pop)) << "registers on enter";
}

TEST(FT_PopLayerTest, WhoGetsATapWhileThePopLayerIsUp) {
    struct Case {
        const char* name;
        bool popVisible, parentVisible;
        engine::Vec2 tap;
        int pop, hud, play;
    };
    // A hidden pop layer is out of the way altogether: its own button gives no press, and the
    // touch falls through to the play layer. A hidden parent has the same effect although the pop
    // layer's own flag is still true, so looking at that flag alone would not be enough.
    const Case cases[] = {
        {"button on the pop layer", true, true, kPopButton, 1, 0, 0},
        {"HUD button behind it", true, true, kHudButton, 0, 0, 0},
        {"empty spot", true, true, kNowhere, 0, 0, 0},
        {"hidden pop layer: HUD button", false, true, kHudButton, 0, 1, 0},
        {"hidden pop layer: empty spot", false, true, kNowhere, 0, 0, 1},
        {"hidden pop layer: its own button", false, true, kPopButton, 0, 0, 1},
        {"hidden parent: HUD button", true, false, kHudButton, 0, 1, 0},
        {"hidden parent: empty spot", true, false, kNowhere, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::SceneHarness h(480, 800);
        RoundScene r(h);
        // Self-dismissal is on by default and would remove the layer at the first touch, so it is
        // switched off to test plain blocking.
        r.pop->setIsSelfDismiss(false);
        r.pop->setVisible(c.popVisible);
        r.overlay->setVisible(c.parentVisible);
        h.tap(c.tap.x, c.tap.y);
        EXPECT_EQ(r.popPresses, c.pop);
        EXPECT_EQ(r.hudPresses, c.hud);
        EXPECT_EQ(r.play->touches, c.play);
        EXPECT_EQ(r.pop->getParent(), r.overlay) << "not self-dismissing: stays";
    }
}

// The touch that dismisses the layer is still swallowed: neither the HUD button nor the play layer
// sees it. A second tap on the same spot then reaches the button.
TEST(FT_PopLayerTest, SelfDismissingLayerEatsTheFirstTouchAndGoes) {
    test::SceneHarness h(480, 800);
    RoundScene r(h);
    // The reference held here keeps the sprite alive after it leaves the scene, so its parent can
    // still be read at the end.
    engine::Ref<engine::Sprite> shade(box(10, 10));  // the pop layer does not keep it
    // The shade is a sibling of the overlay, not a child of the pop layer, so it does not go along
    // with the layer's own subtree; the layer has to remove it separately.
    r.overlay->getParent()->addChild(shade.get(), 5);
    r.pop->setBackgroundSprite(shade.get());
    h.tap(kHudButton.x, kHudButton.y);
    EXPECT_EQ(r.hudPresses, 0);
    EXPECT_EQ(r.play->touches, 0);
    EXPECT_EQ(r.overlay->getChildrenCount(), 0);
    EXPECT_EQ(shade->getParent(), nullptr) << "its background goes with it";
    h.tap(kHudButton.x, kHudButton.y);
    EXPECT_EQ(r.hudPresses, 1);
}

TEST(FT_PopLayerTest, StillModalAfterAPushedSceneCoveredIt) {
    test::SceneHarness h(480, 800);
    RoundScene r(h);
    r.pop->setIsSelfDismiss(false);
    // Covering the scene takes the pop layer out of the dispatcher, and coming back has to
    // register it anew. The two taps then check the order: the layer must again come before the
    // HUD's button but after its own.
    h.director()->pushScene(engine::Scene::create());
    h.step(2);
    EXPECT_FALSE(h.director()->getTouchDispatcher()->hasDelegate(r.pop));
    h.director()->popScene();
    h.step(2);
    h.tap(kHudButton.x, kHudButton.y);
    h.tap(kPopButton.x, kPopButton.y);
    EXPECT_EQ(r.hudPresses, 0);
    EXPECT_EQ(r.popPresses, 1);
}

namespace {

// Each entry ends in 1 if the node handed to the selector is the expected one and in 0 if not, so
// one comparison of the log checks both the order and the argument.
class Watcher : public engine::Object {
public:
    void entered(engine::Node* n) { log.push_back("enter " + std::to_string(n == expected)); }
    void left(engine::Node* n) { log.push_back("exit " + std::to_string(n == expected)); }
    std::vector<std::string> log;
    engine::Node* expected = nullptr;
};

}  // namespace

TEST(FT_PopLayerTest, EnterAndExitSelectorsAndCloseView) {
    test::SceneHarness h(480, 800);
    engine::Ref<Watcher> watcher(new Watcher());
    // The new object starts with one reference and Ref adds its own; this release drops the first,
    // leaving Ref as the owner.
    watcher->release();
    auto* scene = engine::Scene::create();
    auto* pop = FT_UI::FT_PopLayer::create();
    watcher->expected = pop;
    // Target and selectors have to be in place before the scene runs, since the enter selector is
    // called as the layer enters.
    pop->setTarget(watcher.get());
    pop->setOnEnterSelector(callfuncN_selector(Watcher::entered));
    pop->setOnExitSelector(callfuncN_selector(Watcher::left));
    scene->addChild(pop);
    h.run(scene);
    h.step();
    EXPECT_EQ(watcher->log, (std::vector<std::string>{"enter 1"}));
    EXPECT_TRUE(h.director()->getTouchDispatcher()->hasDelegate(pop));

    // The pop layer is its own close delegate, so it converts to that base. closeView removes the
    // layer and fires the exit selector within the call, before another frame runs.
    FT_UI::FT_PopLayerCloseDelegate* closer = pop;
    closer->closeView(nullptr);
    EXPECT_EQ(watcher->log, (std::vector<std::string>{"enter 1", "exit 1"}));
    EXPECT_EQ(scene->getChildrenCount(), 0);
    // One more frame runs with the layer gone, to show that the engine carries on without it.
    h.step();
}
