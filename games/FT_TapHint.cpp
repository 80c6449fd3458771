/*
 * Shows a two-picture tapping hand and takes it away on the first dismissal. Both dismiss calls
 * share one flag, so whichever comes first wins and the other returns false.
 */
#include "games/FT_TapHint.hpp"

#include "engine/actions/Animate.hpp"
#include "engine/actions/Animation.hpp"
#include "engine/actions/RepeatForever.hpp"
#include "engine/scene/Sprite.hpp"
#include "toolkit/FitnessUtil.hpp"

engine::Sprite* FT_TapHint::show(engine::Node* layer, engine::Vec2 position, int z,
                                 float secondsPerFrame, const char* firstFrame,
                                 const char* secondFrame) {
    m_sprite = engine::Sprite::create(FitnessUtil::getUICommonPath("shou1.png"));
    m_sprite->setPosition(position);
    layer->addChild(m_sprite, z);

    engine::Animation* tapping = engine::Animation::create();
    tapping->addSpriteFrameWithFileName(FitnessUtil::getUICommonPath(firstFrame));
    tapping->addSpriteFrameWithFileName(FitnessUtil::getUICommonPath(secondFrame));
    tapping->setDelayPerUnit(secondsPerFrame);
    // The animation never finishes by itself, which is why both dismissals stop it explicitly.
    m_sprite->runAction(engine::RepeatForever::create(engine::Animate::create(tapping)));
    return m_sprite;
}

bool FT_TapHint::dismiss() {
    if (m_dismissed) return false;
    // Set even when no hand was shown, so the first press still reports true.
    m_dismissed = true;
    if (m_sprite) {
        m_sprite->stopAllActions();
        m_sprite->setVisible(false);
    }
    return true;
}

bool FT_TapHint::dismissAndRemove() {
    if (m_dismissed) return false;
    m_dismissed = true;
    if (m_sprite) {
        m_sprite->stopAllActions();
        m_sprite->removeFromParent();
        // The layer owned the sprite, so the pointer may dangle after the removal and is cleared.
        m_sprite = nullptr;
    }
    return true;
}
