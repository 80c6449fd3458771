/*
 * Builds the overlay inside a holder node and runs two animations side by side: the dimming of the
 * pop layer and the delayed growth of the panel. The delegate is attached after creation, so
 * init() runs without it and confirm() is where it is used. Confirming notifies the delegate first
 * and then takes the layer out of its holder.
 */
#include "flow/FT_GameOver.hpp"

#include "engine/actions/DelayTime.hpp"
#include "engine/actions/FadeTo.hpp"
#include "engine/actions/ScaleTo.hpp"
#include "engine/actions/Sequence.hpp"
#include "engine/assets/TextureCache.hpp"
#include "engine/core/Director.hpp"
#include "engine/core/Ref.hpp"
#include "engine/scene/Menu.hpp"
#include "engine/scene/MenuItemImage.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "games/FT_GameOverFinishedDelegate.hpp"
#include "shell/bridge/PXAD.hpp"
#include "toolkit/FT_PopLayer.hpp"
#include "toolkit/FitnessUtil.hpp"

engine::Scene* FT_GameOver::scene(FT_GameOverFinishedDelegate* delegate) {
    engine::Scene* holder = engine::Scene::create();
    FT_GameOver* layer = FT_GameOver::create();
    holder->addChild(layer, 1);
    layer->m_delegate = delegate;
    return holder;
}

FT_GameOver* FT_GameOver::create() { return engine::createAutoreleased<FT_GameOver>(); }

namespace {
constexpr const char* kPictures[] = {"newpannel.png", "gameover.png", "newzi.png", "ok1.png",
                                     "ok2.png"};
}  // namespace

void FT_GameOver::preloadPictures() {
    for (const char* picture : kPictures) {
        engine::TextureCache::shared().addImage(FitnessUtil::getUICommonPath(picture));
    }
}

bool FT_GameOver::init() {
    PXAD::showAD(true);
    if (!engine::Layer::init()) return false;
    // The offer comes at 0.5 s, while the panel is still waiting out its 0.7 s delay.
    scheduleOnce(schedule_selector(FT_GameOver::loadADInterstitial), 0.5f);

    m_popLayer = FT_UI::FT_PopLayer::create();
    m_popLayer->setIsSelfDismiss(false);
    FitnessUtil::scaleLayerToLeftbottom(m_popLayer, engine::Size(320.0f, 480.0f));
    // The placer shrinks the layer on screens wider than 2:3; grown back by the same factor,
    // the darkening still covers the whole round behind the panel.
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float fit = m_popLayer->getScale();
    // With a scale of 0.8 and a window 400 wide, the layer becomes 500 units wide, which is 400
    // again on screen. The test keeps a zero scale out of the division.
    if (fit > 0) m_popLayer->setContentSize(engine::Size(win.width / fit, win.height / fit));
    addChild(m_popLayer);

    engine::Sprite* panel = engine::Sprite::create(FitnessUtil::getUICommonPath("newpannel.png"));
    panel->setPosition(160.0f, 240.0f);
    // The panel starts as a dot; its children are placed in its own units and grow with it.
    panel->setScale(0.01f);
    m_popLayer->addChild(panel);
    const engine::Size size = panel->getContentSize();

    engine::Sprite* title = engine::Sprite::create(FitnessUtil::getUICommonPath("gameover.png"));
    title->setPosition(size.width * 0.5f, size.height * 0.8f);
    panel->addChild(title);
    engine::Sprite* words = engine::Sprite::create(FitnessUtil::getUICommonPath("newzi.png"));
    words->setPosition(size.width * 0.5f, size.height * 0.6f);
    panel->addChild(words);
    engine::MenuItemImage* ok = engine::MenuItemImage::create(
        FitnessUtil::getUICommonPath("ok1.png"), FitnessUtil::getUICommonPath("ok2.png"), this,
        menu_selector(FT_GameOver::confirm));
    ok->setPosition(size.width * 0.5f, size.height * 0.3f);
    engine::Menu* menu = engine::Menu::create(ok);
    menu->setPosition(0, 0);
    panel->addChild(menu);

    // The panel starts growing at 0.7 s and reaches full size at 1.0 s, well after the dimming has
    // ended at 0.3 s.
    panel->runAction(engine::Sequence::create(engine::DelayTime::create(0.7f),
                                              engine::ScaleTo::create(0.3f, 1.0f)));
    m_popLayer->setOpacity(0);
    // Stopping at 150 of 255 leaves the round visible through the dimming.
    m_popLayer->runAction(engine::FadeTo::create(0.3f, 150));
    return true;
}

void FT_GameOver::loadADInterstitial(float) { PXAD::showInterstritial(); }

void FT_GameOver::confirm(engine::Object*) {
    // Removing the overlay drops the last reference to it while this call still runs.
    engine::Ref<FT_GameOver> keep(this);
    // The delegate is told while the overlay is still attached; a null delegate just closes the
    // panel.
    if (m_delegate) m_delegate->ToResult();
    close();
}

void FT_GameOver::close() { removeFromParent(); }
