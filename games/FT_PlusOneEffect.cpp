/*
 * Builds the popup as two sprites, the digit a child of the plus sign, so that one move lifts both
 * and one removal takes both away.
 */
#include "games/FT_PlusOneEffect.hpp"

#include "engine/actions/FadeTo.hpp"
#include "engine/actions/MoveTo.hpp"
#include "engine/actions/Spawn.hpp"
#include "engine/assets/TextureCache.hpp"
#include "engine/scene/Sprite.hpp"
#include "toolkit/FitnessUtil.hpp"

namespace {

constexpr float kLayoutWidth = 320.0f;
constexpr float kLayoutHeight = 480.0f;

}  // namespace

void FT_PlusOneEffect::preload() {
    auto& pictures = engine::TextureCache::shared();
    for (const char* name : {"score_plus.png", "score_1.png"}) {
        pictures.addImage(FitnessUtil::getBoxingPath(name));
    }
}

engine::Sprite* FT_PlusOneEffect::show(engine::Node* layer) {
    if (m_plus && m_plus->getParent()) {
        m_plus->stopAllActions();
        m_plus->removeFromParent();
    }
    m_plus.reset();

    engine::Sprite* plus = engine::Sprite::create(FitnessUtil::getBoxingPath("score_plus.png"));
    plus->setPosition(kLayoutWidth * 0.5f, kLayoutHeight * 0.7f);
    layer->addChild(plus, kZOrder);
    const engine::Size size = plus->getContentSize();
    engine::Sprite* one = engine::Sprite::create(FitnessUtil::getBoxingPath("score_1.png"));
    one->setAnchorPoint({0.0f, 0.5f});
    // The digit hangs from its left middle, so placing it at the plus sign's full width and half
    // height makes the two pictures touch edge to edge.
    one->setPosition(size.width, size.height * 0.5f);
    plus->addChild(one, 1);

    // The plus sign climbs from 336 to 403.2 (0.7 and 0.84 of 480) while it fades, both within
    // kSeconds.
    plus->runAction(engine::Spawn::create(
        engine::MoveTo::create(kSeconds, {plus->getPositionX(), kLayoutHeight * 0.84f}),
        engine::FadeOut::create(kSeconds)));
    // The digit is a child: a fade of the plus sign alone would leave it standing.
    one->runAction(engine::FadeOut::create(kSeconds));
    m_plus = plus;
    return plus;
}
