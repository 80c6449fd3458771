/*
 * Builds the celebration screen from separately placed layers and fades back to the map when its
 * button is tapped. init() makes a title, a figure and a button layer, scales each against the 320
 * by 480 design size towards its own part of the screen, and fills them. scene() then hangs them
 * beside the main layer, over the background, and gives up the references that kept them alive in
 * between. The face moves by endless actions started in init(), so there is no per-frame code
 * here.
 */
#include "flow/FT_SuccessScene.hpp"

#include "engine/actions/MoveBy.hpp"
#include "engine/actions/RepeatForever.hpp"
#include "engine/actions/Sequence.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/core/Director.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Menu.hpp"
#include "engine/scene/MenuItemImage.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/TransitionScene.hpp"
#include "flow/FT_MapScene.hpp"
#include "shell/bridge/PXAD.hpp"
#include "toolkit/FT_BgLayer.hpp"
#include "toolkit/FitnessUtil.hpp"
#include "toolkit/SHUtilities.hpp"

namespace {

/// Up by `rise` and back down, each half taking `half` seconds, for ever.
engine::RepeatForever* bob(float rise, float half) {
    // The two moves cancel out, so a picture is back at its starting height after 2 * half seconds
    // and does not drift however long the scene stays open. With half = 0.1 the mouth bobs five
    // times a second; with 0.05 the brows bob ten times.
    return engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(half, {0.0f, rise}), engine::MoveBy::create(half, {0.0f, -rise})));
}

engine::Sprite* uiSprite(const char* file) {
    return engine::Sprite::create(FitnessUtil::getUICommonPath(file));
}

}  // namespace

engine::Scene* FT_SuccessScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    FT_SuccessScene* layer = FT_SuccessScene::create();
    scene->addChild(layer, 0);
    // Same z as the main layer but added later, so it draws over it. That hides nothing: init()
    // puts the pictures into the three layers at 3 to 5, not into the main layer itself.
    scene->addChild(FT_BgLayer::layerWithFile(FitnessUtil::getUICommonPath("Win_bg.png")), 0);
    scene->addChild(layer->m_buttonLayer.get(), 3);
    scene->addChild(layer->m_figureLayer.get(), 5);
    scene->addChild(layer->m_titleLayer.get(), 4);
    // The scene holds these layers as children by now. Resetting a reference before its addChild
    // could free the layer too early.
    layer->m_buttonLayer.reset();
    layer->m_figureLayer.reset();
    layer->m_titleLayer.reset();
    return scene;
}

FT_SuccessScene* FT_SuccessScene::create() { return engine::createAutoreleased<FT_SuccessScene>(); }

bool FT_SuccessScene::init() {
    if (!FT_BaseLayer::init()) return false;
    PXAD::showAD(false);
    PXAD::logFlurryEvent("FT_SuccessScene");

    m_buttonLayer = engine::Layer::create();
    m_figureLayer = engine::Layer::create();
    m_titleLayer = engine::Layer::create();
    SHUtilities::scaleLayerToLeftTop(m_titleLayer.get(), m_designSize);
    SHUtilities::scaleLayerToMiddleBottom(this, m_designSize);
    SHUtilities::scaleLayerToMiddleBottom(m_figureLayer.get(), m_designSize);
    SHUtilities::scaleLayerToRightbottom(m_buttonLayer.get(), m_designSize);

    engine::Sprite* title = uiSprite("Win_congra.png");
    title->setPosition(m_designSize.width * 0.5f, m_designSize.height * 0.9f);
    m_titleLayer->addChild(title);

    engine::Sprite* figure = uiSprite("Win_ren1.png");
    figure->setPosition(m_designSize.width * 0.5f, m_designSize.height * 0.45f);
    m_figureLayer->addChild(figure);
    // The mouth and brows are children of the figure, so they are placed by fractions of its own
    // size and stay on the face if the figure is moved.
    const engine::Size fs = figure->getContentSize();
    engine::Sprite* mouth = uiSprite("Win_zui.png");
    mouth->setPosition(fs.width * 0.5f, fs.height * 0.68f);
    mouth->runAction(bob(FitnessUtil::dynamicValue(2), 0.1f));
    figure->addChild(mouth);
    engine::Sprite* leftBrow = uiSprite("Win_meimaol.png");
    leftBrow->setPosition(fs.width * 0.448f, fs.height * 0.778f);
    leftBrow->runAction(bob(FitnessUtil::dynamicValue(1), 0.05f));
    figure->addChild(leftBrow);
    engine::Sprite* rightBrow = uiSprite("Win_meimaor.png");
    rightBrow->setPosition(fs.width * 0.55f, fs.height * 0.778f);
    rightBrow->runAction(bob(FitnessUtil::dynamicValue(1), 0.05f));
    figure->addChild(rightBrow);

    m_homeButton = engine::MenuItemImage::create(
        FitnessUtil::getUICommonPath("home1.png"), FitnessUtil::getUICommonPath("home2.png"), this,
        menu_selector(FT_SuccessScene::replayClickCallBack));
    m_homeButton->setPosition(m_designSize.width * 0.5f,
                              m_homeButton->getContentSize().height * 0.6f);
    engine::Menu* menu = engine::Menu::create(m_homeButton);
    menu->setPosition(0, 0);
    m_buttonLayer->addChild(menu);
    return true;
}

void FT_SuccessScene::replayClickCallBack(engine::Object*) {
    engine::AudioEngine::shared().playEffect("sub_button.wav");
    engine::Director::getInstance()->replaceScene(
        engine::TransitionFade::create(0.2f, FT_MapScene::scene()));
}
