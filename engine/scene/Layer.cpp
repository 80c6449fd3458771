/*
 * Switches touch, key, accelerometer and body input on and off for a canvas-sized node. Each
 * enabling setter stores a flag and contacts its dispatcher only while the layer is running;
 * otherwise onEnter reads the flag and registers then, and onExit unregisters whatever is still
 * flagged. Touch goes through two virtual methods, so a subclass such as Menu can register in its
 * own way without changing this sequence.
 */
#include "engine/scene/Layer.hpp"

#include "engine/core/Director.hpp"
#include "engine/input/BodyDispatcher.hpp"
#include "engine/input/KeypadDispatcher.hpp"
#include "engine/input/TouchDispatcher.hpp"

namespace engine {

Layer* Layer::create() { return createAutoreleased<Layer>(); }

bool Layer::init() {
    ignoreAnchorPointForPosition(true);
    // With the anchor ignored for placement, the position still sets the lower-left corner, while
    // scale and rotation turn about the middle: (240, 160) for a 480 x 320 window.
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::registerWithTouchDispatcher() {
    // The priority is read at this moment, so setTouchPriority on a registered layer has no effect
    // until the next registration.
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, m_touchPriority, true);
}

void Layer::unregisterWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
}

void Layer::setTouchEnabled(bool enabled) {
    // An unchanged flag returns early, so a repeated call does not register the layer twice.
    if (m_touchEnabled == enabled) return;
    m_touchEnabled = enabled;
    if (!isRunning()) return;
    if (enabled)
        registerWithTouchDispatcher();
    else
        unregisterWithTouchDispatcher();
}

void Layer::setKeypadEnabled(bool enabled) {
    if (m_keypadEnabled == enabled) return;
    m_keypadEnabled = enabled;
    if (!isRunning()) return;
    auto* d = Director::getInstance()->getKeypadDispatcher();
    if (enabled)
        d->addDelegate(this);
    else
        d->removeDelegate(this);
}

void Layer::setAccelerometerEnabled(bool enabled) {
    if (m_accelerometerEnabled == enabled) return;
    m_accelerometerEnabled = enabled;
    if (!isRunning()) return;
    auto* d = Director::getInstance()->getAccelerometer();
    if (enabled)
        d->addDelegate(this);
    else
        d->removeDelegate(this);
}

void Layer::setBodyEnabled(bool enabled) {
    if (m_bodyEnabled == enabled) return;
    m_bodyEnabled = enabled;
    if (!isRunning()) return;
    auto* d = Director::getInstance()->getBodyDispatcher();
    if (enabled)
        d->addDelegate(this);
    else
        d->removeDelegate(this);
}

void Layer::setAccelerometerInterval(double seconds) {
    // Goes straight to the Director's accelerometer, whether or not this layer listens; nothing is
    // stored here to reapply on enter.
    Director::getInstance()->getAccelerometer()->setAccelerometerInterval(seconds);
}

void Layer::onEnter() {
    auto* director = Director::getInstance();
    if (m_touchEnabled) registerWithTouchDispatcher();
    Node::onEnter();
    if (m_keypadEnabled) director->getKeypadDispatcher()->addDelegate(this);
    if (m_accelerometerEnabled) director->getAccelerometer()->addDelegate(this);
    if (m_bodyEnabled) director->getBodyDispatcher()->addDelegate(this);
}

void Layer::onExit() {
    auto* director = Director::getInstance();
    if (m_touchEnabled) unregisterWithTouchDispatcher();
    if (m_keypadEnabled) director->getKeypadDispatcher()->removeDelegate(this);
    if (m_accelerometerEnabled) director->getAccelerometer()->removeDelegate(this);
    if (m_bodyEnabled) director->getBodyDispatcher()->removeDelegate(this);
    Node::onExit();
}

}  // namespace engine
