/*
 * Lays out a fixed set of nodes and turns input into results that can be read back as node
 * positions or stored integers. init has to run before a touch arrives, because it creates the
 * sprite both touch handlers dereference. Button, back and menu presses share one counting helper,
 * while tilt overwrites a single value with the latest sample.
 */
#include "DemoLayer.hpp"

#include <cmath>

#include "engine/actions/RepeatForever.hpp"
#include "engine/actions/RotateBy.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/core/Director.hpp"
#include "engine/input/Touch.hpp"
#include "engine/scene/LayerColor.hpp"
#include "engine/scene/Menu.hpp"
#include "engine/scene/MenuItemImage.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/storage/KeyValueStore.hpp"

using namespace engine;

Scene* DemoLayer::scene() {
    Scene* s = Scene::create();
    s->addChild(DemoLayer::create());
    return s;
}

DemoLayer* DemoLayer::create() { return createAutoreleased<DemoLayer>(); }

bool DemoLayer::init() {
    if (!Layer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    addChild(LayerColor::create({60, 60, 90, 255}, win.width, win.height), -1);

    Sprite* still = Sprite::create("demo/red.png");
    still->setPosition(80, 400);
    addChild(still, 0, kStill);

    Sprite* turning = Sprite::create("demo/red.png");
    turning->setPosition(240, 400);
    turning->runAction(RepeatForever::create(RotateBy::create(1.0f, 90.0f)));
    addChild(turning, 0, kTurning);

    m_draggable = Sprite::create("demo/blue.png");
    m_draggable->setPosition(160, 100);
    addChild(m_draggable, 1, kDraggable);

    MenuItemImage* button = MenuItemImage::create("demo/button.png", "demo/button_sel.png", this,
                                                  menu_selector(DemoLayer::buttonPressed));
    button->setPosition(160, 266);
    button->setTag(kButton);
    Menu* menu = Menu::create(button);
    // With the menu at the origin, the button's 160, 266 is also its place in the layer.
    menu->setPosition(0, 0);
    addChild(menu, 2, kMenu);

    setTouchEnabled(true);
    setKeypadEnabled(true);
    setAccelerometerEnabled(true);
    AudioEngine::shared().preloadEffect("demo/click.wav");
    return true;
}

// A key not stored yet reads as 0, so the first event stores 1 and the next 2; each count is
// flushed at once.
void DemoLayer::bump(const char* key) {
    auto& store = KeyValueStore::shared();
    store.setIntegerForKey(key, store.getIntegerForKey(key, 0) + 1);
    store.flush();
}

void DemoLayer::buttonPressed(Object* /*sender*/) {
    AudioEngine::shared().playEffect("demo/click.wav");
    bump("DEMO_TAPS");
}

bool DemoLayer::ccTouchBegan(Touch* touch, Event* /*event*/) {
    return m_draggable->boundingBoxInWorld().containsPoint(touch->getLocation());
}

void DemoLayer::ccTouchMoved(Touch* touch, Event* /*event*/) {
    // The touch is in world coordinates but a position is relative to the parent, hence the
    // conversion.
    m_draggable->setPosition(m_draggable->getParent()->convertToNodeSpace(touch->getLocation()));
}

void DemoLayer::keyBackClicked() { bump("DEMO_BACK"); }

void DemoLayer::keyMenuClicked() { bump("DEMO_MENU"); }

void DemoLayer::didAccelerate(Acceleration* a) {
    auto& store = KeyValueStore::shared();
    // Kept as whole hundredths, rounded to nearest: 0.256 becomes 26 and -0.5 becomes -50. Unlike
    // the counters, this is not flushed here.
    store.setIntegerForKey("DEMO_TILT_X", static_cast<int>(std::lround(a->x * 100.0)));
}
