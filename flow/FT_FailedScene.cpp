/*
 * Builds the screen shown after a failed round and leads on to a new round or the map. init()
 * fills separate title, figure and button layers, each scaled to its own screen edge, and scene()
 * then makes them siblings of the control layer, adds the message that fits the count and gives up
 * the extra references. The buttons still call back into the control layer, so it has to be in the
 * same scene as they are.
 */
#include "flow/FT_FailedScene.hpp"

#include "engine/audio/AudioEngine.hpp"
#include "engine/core/Director.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Menu.hpp"
#include "engine/scene/MenuItemImage.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "flow/FT_MapScene.hpp"
#include "flow/FT_StationRegistry.hpp"
#include "shell/bridge/PXAD.hpp"
#include "toolkit/FitnessUtil.hpp"
#include "toolkit/SHBgLayer.hpp"
#include "toolkit/SHUtilities.hpp"

namespace {

/// A text sprite centred just below its button, drawn under the button's own picture.
engine::Sprite* captionBelow(engine::MenuItemImage* button, const char* file) {
    engine::Sprite* caption = engine::Sprite::create(FitnessUtil::getJiFenPath(file));
    const engine::Size size = button->getContentSize();
    // The position is in the button's own coordinates, where a negative y lies below its lower
    // edge: a button of 100 by 50 puts the caption's centre at (50, -9). As a child, the caption
    // moves and scales with the button.
    caption->setPosition(size.width * 0.5f, -size.height * 0.18f);
    button->addChild(caption, -1);
    return caption;
}

}  // namespace

engine::Scene* FT_FailedScene::scene(int count) {
    engine::Scene* scene = engine::Scene::create();
    FT_FailedScene* layer = FT_FailedScene::create();
    layer->m_background = SHBgLayer::layerWithFile(FitnessUtil::getJiFenPath("bg.png"));
    // All five nodes share z-order 0, so the order of these calls is what keeps the background
    // behind the buttons, the figure and the title.
    scene->addChild(layer, 0);
    scene->addChild(layer->m_background, 0);
    scene->addChild(layer->m_buttonLayer.get(), 0);
    scene->addChild(layer->m_figureLayer.get(), 0);
    scene->addChild(layer->m_titleLayer.get(), 0);

    // A count of exactly 43 gets no message; 44 picks lose1.png and 42 picks lose2.png.
    if (count != kTargetLifts) {
        engine::Sprite* message = engine::Sprite::create(FT_StationRegistry::station(kStation).path(
            count > kTargetLifts ? "lose1.png" : "lose2.png"));
        message->setPosition(layer->m_designSize.width * 0.5f, layer->m_designSize.height * 0.7f);
        layer->m_titleLayer->addChild(message, 1);
    }
    // The scene holds the layers by now, so the references can go. The three members are null from
    // here on: code that runs later must not reach the layers through them, and the message above
    // had to be added first.
    layer->m_buttonLayer.reset();
    layer->m_figureLayer.reset();
    layer->m_titleLayer.reset();
    return scene;
}

FT_FailedScene* FT_FailedScene::create() { return engine::createAutoreleased<FT_FailedScene>(); }

bool FT_FailedScene::init() {
    if (!FT_BaseLayer::init()) return false;
    scheduleOnce(schedule_selector(FT_FailedScene::loadADInterstitial), 0.6f);

    // These layers have no parent until scene() adds them, so the members hold a reference to keep
    // them alive in between.
    m_figureLayer = engine::Layer::create();
    m_titleLayer = engine::Layer::create();
    m_buttonLayer = engine::Layer::create();
    // The title keeps to the top edge and the figure and buttons to the bottom, so on a screen of
    // another shape the spare height falls between them.
    SHUtilities::scaleLayerToLeftTop(m_titleLayer.get(), m_designSize);
    SHUtilities::scaleLayerToLeftbottom(m_figureLayer.get(), m_designSize);
    SHUtilities::scaleLayerToLeftbottom(m_buttonLayer.get(), m_designSize);

    engine::Sprite* title = engine::Sprite::create(FitnessUtil::getJiFenPath("failed.png"));
    title->setPosition(m_designSize.width * 0.5f, m_designSize.height * 0.88f);
    m_titleLayer->addChild(title, 1);

    m_replayButton = engine::MenuItemImage::create(
        FitnessUtil::getJiFenPath("re1.png"), FitnessUtil::getJiFenPath("re2.png"), this,
        menu_selector(FT_FailedScene::replayButtonClick));
    m_replayButton->setPosition(m_designSize.width * 0.25f, m_designSize.height * 0.46f);
    m_exitButton = engine::MenuItemImage::create(FitnessUtil::getJiFenPath("ex1.png"),
                                                 FitnessUtil::getJiFenPath("ex2.png"), this,
                                                 menu_selector(FT_FailedScene::exitButtonClick));
    m_exitButton->setPosition(m_designSize.width * 0.75f, m_designSize.height * 0.46f);
    engine::Menu* menu = engine::Menu::create(m_replayButton, m_exitButton);
    menu->setPosition(0, 0);
    m_buttonLayer->addChild(menu, 3);
    // Captions are placed from the size of their button, so the buttons must exist first.
    m_replayText = captionBelow(m_replayButton, "replay.png");
    m_exitText = captionBelow(m_exitButton, "exit.png");

    engine::Sprite* figure = engine::Sprite::create(FitnessUtil::getJiFenPath("ren.png"));
    // Anchored at the middle of its feet, so that y 0 stands the figure on the bottom edge
    // whatever the picture's height.
    figure->setAnchorPoint({0.5f, 0.0f});
    figure->setPosition(m_designSize.width * 0.5f, 0.0f);
    m_figureLayer->addChild(figure, 8);
    return true;
}

void FT_FailedScene::onEnter() {
    FT_BaseLayer::onEnter();
    PXAD::showAD(false);
}

void FT_FailedScene::loadADInterstitial(float) { PXAD::showInterstritial(); }

void FT_FailedScene::replayButtonClick(engine::Object*) {
    engine::AudioEngine::shared().playEffect("main_button.wav");
    const FT_SceneFactory round = FT_StationRegistry::station(kStation).scene;
    // A station without a round factory leaves the player on this screen; the check comes before
    // the scene stack is touched.
    if (!round) return;
    engine::Director* director = engine::Director::getInstance();
    director->pushScene(round());
    // Nothing below this screen is ever returned to: the failed round, and the map and
    // earlier failures under it, would otherwise pile up with every replay. This screen
    // stays until the next one (or a new map) drops it.
    director->dropSuspendedScenes();
}

void FT_FailedScene::exitButtonClick(engine::Object*) {
    engine::AudioEngine::shared().playEffect("main_button.wav");
    engine::Director::getInstance()->pushScene(FT_MapScene::scene());
}
