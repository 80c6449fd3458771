/*
 * Puts a dim layer with a message on top and waits for one of three ways out: enough unbroken
 * presence in the body samples, a touch or the back key. All of them end in leave(), which pops
 * the scene once.
 */
#include "games/FT_StepBack.hpp"

#include "engine/core/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "toolkit/FitnessUtil.hpp"

engine::Scene* FT_StepBack::scene() {
    engine::Scene* s = engine::Scene::create();
    s->addChild(create());
    return s;
}

FT_StepBack* FT_StepBack::create() { return engine::createAutoreleased<FT_StepBack>(); }

bool FT_StepBack::init() {
    if (!engine::LayerColor::initWithColor({20, 30, 60, 230})) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Sprite* message = engine::Sprite::create(FitnessUtil::getUICommonPath(kPicture));
    message->setPosition(0.5f * win.width, 0.55f * win.height);
    addChild(message);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    setBodyEnabled(true);
    return true;
}

void FT_StepBack::didSeeBody(const engine::BodySample& sample) {
    if (!sample.present) {
        // One sample without a body restarts the wait from zero.
        m_backSince = -1.0;
        return;
    }
    if (m_backSince < 0.0) m_backSince = sample.timestamp;
    if (sample.timestamp - m_backSince >= kBackSeconds - 1e-6) leave();
}

bool FT_StepBack::ccTouchBegan(engine::Touch*, engine::Event*) {
    leave();
    return true;
}

void FT_StepBack::keyBackClicked() { leave(); }

void FT_StepBack::leave() {
    // A second request may come before the scene is gone; popping again could take the round's own
    // scene off too.
    if (m_leaving) return;
    m_leaving = true;
    engine::Director::getInstance()->popScene();
}
