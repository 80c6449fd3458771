/*
 * Turns touches from the dispatcher into a one-finger drag of the sprite. A touch that
 * ccTouchBegan accepts is remembered in m_touch; moves and ends count only if they bring that same
 * touch, and endDrag or onExit lets it go. Positions are compared in the parent's coordinates,
 * because the sprite's own shift with every step. The delegate is called without a null check, so
 * it must be set before a touch can arrive.
 */
#include "games/chin_ups/KZTouchableSprite.hpp"

#include "engine/core/Director.hpp"
#include "engine/input/Touch.hpp"
#include "engine/input/TouchDispatcher.hpp"
#include "games/chin_ups/KZTouchableSpriteDelegate.hpp"

KZTouchableSprite* KZTouchableSprite::spriteWithFileName(const char* file) {
    auto* sprite = new KZTouchableSprite();
    if (!sprite->initWithFile(file)) {
        sprite->release();
        return nullptr;
    }
    sprite->initSprite();
    sprite->autorelease();
    return sprite;
}

void KZTouchableSprite::initSprite() {
    m_touchEnabled = true;
    m_moving = false;
    m_lastTouchPoint = engine::Vec2{0.0f, 0.0f};
}

// The size grows on both sides alike, so the origin turns negative on a widened axis. A 30 x 80
// image gives w = 50 and h = 80, hence the rectangle (-10, 0, 50, 80).
engine::Rect KZTouchableSprite::getRect() const {
    const engine::Size s = getContentSize();
    const float w = s.width > kMinTouchSide ? s.width : kMinTouchSide;
    const float h = s.height > kMinTouchSide ? s.height : kMinTouchSide;
    return engine::Rect((w - s.width) * -0.5f, (h - s.height) * -0.5f, w, h);
}

engine::Vec2 KZTouchableSprite::getPointInParentNode(const engine::Touch* touch,
                                                     const engine::Node* node) {
    // Touches already arrive on the canvas with the origin bottom-left.
    return node->convertTouchToNodeSpace(touch);
}

void KZTouchableSprite::onEnter() {
    engine::Sprite::onEnter();
    auto* dispatcher = engine::Director::getInstance()->getTouchDispatcher();
    // A second registration would deliver each touch twice, hence the check.
    if (!dispatcher->hasDelegate(this)) dispatcher->addTargetedDelegate(this, kTouchPriority, true);
}

void KZTouchableSprite::onExit() {
    engine::Sprite::onExit();
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    // The dispatcher forgets the claim with the handler; a finger still down is not ours.
    m_touch = nullptr;
}

bool KZTouchableSprite::isShownWithAncestors() const {
    for (const engine::Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

bool KZTouchableSprite::ccTouchBegan(engine::Touch* touch, engine::Event*) {
    // A sprite inside a hidden parent is still registered, so visibility is checked up the whole
    // tree here.
    if (!m_touchEnabled || m_touch || !isShownWithAncestors()) return false;
    const engine::Vec2 local = getPointInParentNode(touch, this);
    const engine::Node* parent = getParent();
    const engine::Vec2 inParent = parent ? getPointInParentNode(touch, parent) : local;
    m_moving = getRect().containsPoint(local);
    if (!m_moving) return false;
    m_touch = touch;
    m_delegate->didStartMovingSprite(this);
    m_lastTouchPoint = inParent;
    return true;
}

void KZTouchableSprite::ccTouchMoved(engine::Touch* touch, engine::Event*) {
    if (!m_touchEnabled || touch != m_touch) return;
    const engine::Node* parent = getParent();
    if (!parent) return;
    const engine::Vec2 p = getPointInParentNode(touch, parent);
    if (!m_moving) return;
    // The step is added to the current position instead of placing the sprite under the finger, so
    // it does not jump at the start, and a correction made by the delegate stays in force for the
    // next step.
    setPosition(getPosition() + (p - m_lastTouchPoint));
    m_lastTouchPoint = p;
    m_delegate->didMoveSprite(this);
}

void KZTouchableSprite::ccTouchEnded(engine::Touch* touch, engine::Event*) { endDrag(touch); }

void KZTouchableSprite::ccTouchCancelled(engine::Touch* touch, engine::Event*) { endDrag(touch); }

void KZTouchableSprite::endDrag(const engine::Touch* touch) {
    if (touch != m_touch) return;
    // The finger is gone either way; while touch is off the drag stays frozen unreported.
    m_touch = nullptr;
    if (!m_touchEnabled || !m_moving) return;
    m_moving = false;
    m_delegate->didEndMovingSprite(this);
}
