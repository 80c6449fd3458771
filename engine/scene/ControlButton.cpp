/*
 * Turns a claimed touch into a press and control events, and shows the background that fits the
 * current state. A touch that begins inside highlights the button and sends TouchDown, and moving
 * across the edge switches the highlight off and on. The end clears the highlight and then sends
 * TouchUpInside or TouchUpOutside; a cancel only clears it. State, size and background changes go
 * through layout(), which picks the visible sprite.
 */
#include "engine/scene/ControlButton.hpp"

#include "engine/core/Director.hpp"
#include "engine/input/Touch.hpp"
#include "engine/input/TouchDispatcher.hpp"
#include "engine/scene/Scale9Sprite.hpp"

namespace engine {

ControlButton* ControlButton::create(Scale9Sprite* normalBackground) {
    auto* b = new ControlButton();
    if (!b->initWithBackground(normalBackground)) {
        b->release();
        return nullptr;
    }
    b->autorelease();
    return b;
}

bool ControlButton::initWithBackground(Scale9Sprite* normalBackground) {
    if (!Layer::init()) return false;
    // Layer::init() makes the position name the lower-left corner; this undoes it, so a button is
    // placed by its centre.
    ignoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    m_touchPriority = kDefaultTouchPriority;
    // Setting the flag is enough here: Layer::onEnter() registers the touch handler once the
    // button runs.
    m_touchEnabled = true;
    setBackgroundSpriteForState(normalBackground, ControlState::Normal);
    if (normalBackground) setPreferredSize(normalBackground->getOriginalSize());
    return true;
}

void ControlButton::setBackgroundSpriteForState(Scale9Sprite* sprite, ControlState state) {
    auto& slot = m_backgrounds[static_cast<int>(state)];
    if (slot) removeChild(slot, true);
    slot = sprite;
    if (sprite) addChild(sprite, 0);
    layout();
}

void ControlButton::setPreferredSize(Size size) {
    m_preferredSize = size;
    layout();
}

void ControlButton::setEnabled(bool enabled) {
    m_enabled = enabled;
    layout();
}

void ControlButton::layout() {
    setContentSize(m_preferredSize);
    ControlState shown = !m_enabled      ? ControlState::Disabled
                         : m_highlighted ? ControlState::Highlighted
                                         : ControlState::Normal;
    Scale9Sprite* visible = m_backgrounds[static_cast<int>(shown)];
    // A state without a sprite of its own falls back to the normal background at index 0.
    if (!visible) visible = m_backgrounds[0];
    for (Scale9Sprite* bg : m_backgrounds) {
        if (!bg) continue;
        bg->setPreferredSize(m_preferredSize);
        bg->setAnchorPoint({0.5f, 0.5f});
        bg->setPosition(m_preferredSize.width / 2, m_preferredSize.height / 2);
        bg->setVisible(bg == visible);
    }
}

void ControlButton::addTargetWithActionForControlEvents(Object* target, SEL_CCControlHandler action,
                                                        ControlEvent event) {
    m_handlers.push_back({target, action, event});
}

void ControlButton::send(ControlEvent event) {
    // A handler may remove the button from its parent, so it is held until the last callback has
    // returned.
    Ref<ControlButton> keep(this);
    // Walks a copy, because a handler that adds another handler would invalidate iterators into
    // m_handlers.
    for (const auto& h : std::vector<Handler>(m_handlers)) {
        if (h.event == event && h.target && h.action) (h.target->*h.action)(this, event);
    }
    if (event == ControlEvent::TouchUpInside && m_upInside) m_upInside();
}

bool ControlButton::isTouchInside(const Touch* touch) const {
    Vec2 local = convertToNodeSpace(touch->getLocation());
    return Rect(0, 0, m_contentSize.width, m_contentSize.height).containsPoint(local);
}

void ControlButton::setHighlighted(bool on) {
    // Moves inside the button arrive here repeatedly with the same value. Without this test each
    // would take the zoomed scale as its base, so 1.0 would grow to 1.1 and then 1.21.
    if (m_highlighted == on) return;
    m_highlighted = on;
    if (m_zoomOnTouchDown) {
        if (on) {
            m_scaleBeforeZoom = getScale();
            setScale(m_scaleBeforeZoom * 1.1f);
        } else {
            setScale(m_scaleBeforeZoom);
        }
    }
    layout();
}

bool ControlButton::ccTouchBegan(Touch* touch, Event*) {
    if (!m_enabled || !isVisible() || !isTouchInside(touch)) return false;
    // isVisible() was asked of the button alone, yet a hidden ancestor hides it too.
    for (Node* p = getParent(); p; p = p->getParent()) {
        if (!p->isVisible()) return false;
    }
    setHighlighted(true);
    send(ControlEvent::TouchDown);
    return true;
}

void ControlButton::ccTouchMoved(Touch* touch, Event*) { setHighlighted(isTouchInside(touch)); }

void ControlButton::ccTouchEnded(Touch* touch, Event*) {
    const bool inside = isTouchInside(touch);
    // Done before sending, so handlers find the button unpressed and back at its own scale.
    setHighlighted(false);
    send(inside ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside);
}

void ControlButton::ccTouchCancelled(Touch*, Event*) { setHighlighted(false); }

void ControlButton::onExit() {
    // The dispatcher drops this handler's touch without an end or cancel; left pressed,
    // the button would come back highlighted and zoomed.
    setHighlighted(false);
    Layer::onExit();
}

}  // namespace engine
