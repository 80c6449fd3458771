/*
 * Follows one touch at a time across the menu's items and activates the one it is released over.
 * Beginning on an item selects it and sets m_tracking; moving hands the selection to whatever item
 * lies under the finger, or to none. The end runs the selected item's callback, and a cancel just
 * drops the selection. m_selectedItem is a plain pointer, so it is cleared whenever its item
 * leaves or the touch is over.
 */
#include "engine/scene/Menu.hpp"

#include "engine/core/Director.hpp"
#include "engine/input/Touch.hpp"
#include "engine/input/TouchDispatcher.hpp"
#include "engine/scene/MenuItem.hpp"

namespace engine {

Menu* Menu::create() { return createWithList({}); }

Menu* Menu::createWithList(std::initializer_list<MenuItem*> items) {
    auto* m = new Menu();
    if (!m->init()) {
        m->release();
        return nullptr;
    }
    for (MenuItem* item : items) {
        if (item) m->addChild(item);
    }
    m->autorelease();
    return m;
}

bool Menu::init() {
    if (!Layer::init()) return false;
    Size win = Director::getInstance()->getWinSize();
    // Layer ignores the anchor for positioning, so this puts the menu's origin mid-window: an item
    // at (0, 0) is centred there.
    setPosition(win.width / 2, win.height / 2);
    m_touchPriority = kMenuHandlerPriority;
    m_touchEnabled = true;
    return true;
}

void Menu::addChild(Node* child, int zOrder, int tag) { Layer::addChild(child, zOrder, tag); }

void Menu::removeChild(Node* child, bool cleanupToo) {
    // The pressed item is only pointed at, not held: once it has left, the rest of the
    // touch must not reach it (it may be gone by then).
    if (child && child == m_selectedItem) {
        m_selectedItem->unselected();
        m_selectedItem = nullptr;
    }
    Layer::removeChild(child, cleanupToo);
}

void Menu::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, m_touchPriority, true);
}

MenuItem* Menu::itemForTouch(const Touch* touch) const {
    const Vec2 p = touch->getLocation();
    const auto& children = getChildren();
    // Topmost first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        Vec2 local = item->convertToNodeSpace(p);
        Size s = item->getContentSize();
        if (Rect(0, 0, s.width, s.height).containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::ccTouchBegan(Touch* touch, Event*) {
    // While one touch is tracked a second is refused, since there is only one selection to keep.
    if (m_tracking || !m_enabled || !isVisible()) return false;
    for (Node* p = getParent(); p; p = p->getParent()) {
        if (!p->isVisible()) return false;
    }
    m_selectedItem = itemForTouch(touch);
    if (!m_selectedItem) return false;
    m_selectedItem->selected();
    m_tracking = true;
    return true;
}

void Menu::ccTouchMoved(Touch* touch, Event*) {
    MenuItem* current = itemForTouch(touch);
    // May be null on either side: sliding off an item deselects it, and sliding back on selects it
    // again.
    if (current == m_selectedItem) return;
    if (m_selectedItem) m_selectedItem->unselected();
    m_selectedItem = current;
    if (m_selectedItem) m_selectedItem->selected();
}

void Menu::ccTouchEnded(Touch* touch, Event*) {
    m_tracking = false;
    // Hit-tests once more at the release point, as the finger or the item may have moved since the
    // last move event.
    if (m_selectedItem && touch && itemForTouch(touch) != m_selectedItem) {
        m_selectedItem->unselected();
        m_selectedItem = nullptr;
    }
    if (MenuItem* item = m_selectedItem) {
        // Cleared before the callback, which may remove the item or the whole menu; the reference
        // keeps the menu alive until activate() returns.
        m_selectedItem = nullptr;
        Ref<Menu> keep(this);
        item->unselected();
        item->activate();
    }
}

void Menu::ccTouchCancelled(Touch*, Event*) {
    m_tracking = false;
    if (m_selectedItem) m_selectedItem->unselected();
    m_selectedItem = nullptr;
}

void Menu::onExit() {
    if (m_tracking) ccTouchCancelled(nullptr, nullptr);
    Layer::onExit();
}

}  // namespace engine
