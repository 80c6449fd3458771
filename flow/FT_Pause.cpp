/*
 * Builds the pause scene and handles its two ways out. init() makes the title and buttons on a
 * separate UI layer, and scene() then hangs that layer beside this one, above the background. The
 * buttons still call this object, so both must live in the same scene. Resume plays its sound and
 * pops the scene after a short delay, while Quit replaces the scene at once unless a resume is
 * already under way.
 */
#include "flow/FT_Pause.hpp"

#include "engine/audio/AudioEngine.hpp"
#include "engine/core/Director.hpp"
#include "engine/core/Ref.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Menu.hpp"
#include "engine/scene/MenuItemImage.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "flow/FT_MapScene.hpp"
#include "shell/bridge/PXAD.hpp"
#include "toolkit/FT_BgLayer.hpp"
#include "toolkit/FitnessUtil.hpp"

engine::Scene* FT_Pause::scene() {
    engine::Scene* scene = engine::Scene::create();
    FT_Pause* layer = FT_Pause::create();
    scene->addChild(layer, 1);
    scene->addChild(FT_BgLayer::layerWithFile(FitnessUtil::getJiFenPath("bg.png")), 0);
    // The scene takes the UI layer before the reference is dropped, so the layer has an owner
    // throughout. Afterwards m_uiLayer is empty and must not be used.
    scene->addChild(layer->m_uiLayer.get(), 4);
    layer->m_uiLayer.reset();
    return scene;
}

FT_Pause* FT_Pause::create() { return engine::createAutoreleased<FT_Pause>(); }

bool FT_Pause::init() {
    PXAD::showAD(false);
    if (!FT_BaseLayer::init()) return false;

    m_uiLayer = engine::Layer::create();
    FitnessUtil::scaleLayerToMiddleTop(m_uiLayer.get(), engine::Size(320.0f, 480.0f));

    engine::Sprite* title = engine::Sprite::create(FitnessUtil::getUICommonPath("pause.png"));
    title->setPosition(160.0f, 480.0f * 0.6f);
    m_uiLayer->addChild(title, 5);

    engine::MenuItemImage* resume = engine::MenuItemImage::create(
        FitnessUtil::getUICommonPath("pause_re1.png"),
        FitnessUtil::getUICommonPath("pause_re2.png"), this, menu_selector(FT_Pause::Resume));
    resume->setPosition(320.0f * 0.7f, 480.0f * 0.4f);
    engine::Sprite* resumeText =
        engine::Sprite::create(FitnessUtil::getUICommonPath("pause_resume.png"));
    // The caption is a child of the button, so its position counts from the button's own corner:
    // half the width across, on the lower edge.
    resumeText->setPosition(resume->getContentSize().width * 0.5f, 0.0f);
    resume->addChild(resumeText);

    engine::MenuItemImage* quit = engine::MenuItemImage::create(
        FitnessUtil::getUICommonPath("pause_ex1.png"),
        FitnessUtil::getUICommonPath("pause_ex2.png"), this, menu_selector(FT_Pause::Quit));
    quit->setPosition(320.0f * 0.3f, 480.0f * 0.4f);
    engine::Sprite* quitText =
        engine::Sprite::create(FitnessUtil::getUICommonPath("pause_exit.png"));
    quitText->setPosition(quit->getContentSize().width * 0.5f, 0.0f);
    quit->addChild(quitText);

    engine::Menu* menu = engine::Menu::create(resume, quit);
    menu->setPosition(0, 0);
    m_uiLayer->addChild(menu);

    scheduleUpdate();
    return true;
}

void FT_Pause::update(float) {}

void FT_Pause::Resume(engine::Object* sender) {
    // Disabled at the first tap, so a second one cannot schedule another close during the delay.
    if (auto* item = dynamic_cast<engine::MenuItem*>(sender)) item->setEnabled(false);
    m_leaving = true;
    engine::AudioEngine::shared().playEffect("sub_button.wav");
    // The scene stays up for these 0.2 seconds and its quit button can still be tapped, which is
    // why m_leaving is set before.
    scheduleOnce(schedule_selector(FT_Pause::closePage), 0.2f);
}

void FT_Pause::closePage(float) {
    PXAD::showInmobi(true);
    engine::Director::getInstance()->popScene();
}

void FT_Pause::Quit(engine::Object*) {
    // A quit while a resume is pending would switch scenes twice in one frame.
    if (m_leaving) return;
    engine::AudioEngine::shared().playEffect("sub_button.wav");
    engine::Director::getInstance()->replaceScene(FT_MapScene::scene());
}
