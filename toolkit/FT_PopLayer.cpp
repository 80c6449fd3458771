/*
 * Lays a touch-claiming layer over a scene and tells an optional target when it enters and leaves.
 * Defaults are set in init, while registration for touches waits until the layer enters. A touch
 * with self-dismissal on, or a closeView call from the content, ends in removeFromParent, which
 * takes away the layer first and then its background sprite.
 */
#include "toolkit/FT_PopLayer.hpp"

#include "engine/core/Director.hpp"
#include "engine/core/Ref.hpp"
#include "engine/input/TouchDispatcher.hpp"

namespace FT_UI {

FT_PopLayer* FT_PopLayer::create() { return engine::createAutoreleased<FT_PopLayer>(); }

bool FT_PopLayer::init() {
    if (!engine::LayerColor::init()) return false;
    m_backgroundSprite = nullptr;
    m_selfDismiss = true;
    m_target = nullptr;
    m_onEnter = nullptr;
    m_onExit = nullptr;
    m_touchFrame = engine::Rect(0, 480, 320, 480);
    m_unTouchFrame = engine::Rect(-320, -480, 0, 0);
    // Not running yet, so this only marks the layer; it registers when it enters.
    setTouchEnabled(true);
    return true;
}

void FT_PopLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority,
                                                                               true);
}

void FT_PopLayer::onEnter() {
    engine::LayerColor::onEnter();
    // The base class has finished entering by now, so the target is handed a layer that is already
    // part of the running scene.
    if (m_target && m_onEnter) (m_target->*m_onEnter)(this);
}

void FT_PopLayer::onExit() {
    engine::LayerColor::onExit();
    if (m_target && m_onExit) (m_target->*m_onExit)(this);
}

void FT_PopLayer::removeFromParent() {
    // The parent may hold the last reference; the background sprite is still to go.
    engine::Ref<FT_PopLayer> keep(this);
    if (getParent()) removeFromParentAndCleanup(true);
    if (m_backgroundSprite && m_backgroundSprite->getParent()) {
        m_backgroundSprite->removeFromParentAndCleanup(true);
    }
}

void FT_PopLayer::closeView(engine::Node*) { removeFromParent(); }

bool FT_PopLayer::ccTouchBegan(engine::Touch*, engine::Event*) {
    if (!isVisible()) return false;
    // A node's own flag says nothing about its parents, so a layer inside a hidden parent would
    // otherwise keep blocking touches unseen.
    for (const engine::Node* p = getParent(); p; p = p->getParent()) {
        if (!p->isVisible()) return false;
    }
    // The touch is still claimed after the removal, so the tap that closes the layer does not also
    // press something behind it. The removal may destroy the layer, so no member may be used after
    // it.
    if (m_selfDismiss) removeFromParent();
    return true;
}

void FT_PopLayer::ccTouchMoved(engine::Touch*, engine::Event*) {}
void FT_PopLayer::ccTouchEnded(engine::Touch*, engine::Event*) {}
void FT_PopLayer::ccTouchCancelled(engine::Touch*, engine::Event*) {}

}  // namespace FT_UI
