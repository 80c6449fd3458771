/*
 * Assembles the title screen and routes its taps. scene() puts the background in first, then the
 * main layer, then the three edge layers that init() made and filled while there was no scene to
 * own them. init() also decides between the play button and the choice of child, loads the first
 * station's pictures ahead, and starts the portal's entrance. Play and the parents' button replace
 * the scene, the sound switch changes state in place, and the portal hands over to PXSpread.
 */
#include "flow/StartScene.hpp"

#include "engine/actions/DelayTime.hpp"
#include "engine/actions/ScaleTo.hpp"
#include "engine/actions/Sequence.hpp"
#include "engine/assets/SpriteFrameCache.hpp"
#include "engine/assets/TextureCache.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/core/Director.hpp"
#include "engine/scene/Menu.hpp"
#include "engine/scene/MenuItemImage.hpp"
#include "engine/scene/Scale9Sprite.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "flow/FT_Family.hpp"
#include "flow/FT_MapScene.hpp"
#include "flow/FT_ParentGate.hpp"
#include "flow/FT_StationRegistry.hpp"
#include "flow/FT_WhoIsPlaying.hpp"
#include "flow/SHQorviSprite.hpp"
#include "shell/bridge/GameSharedService.hpp"
#include "shell/bridge/PXAD.hpp"
#include "shell/bridge/PXSpread.hpp"
#include "toolkit/FitnessUtil.hpp"
#include "toolkit/SHBgLayer.hpp"
#include "toolkit/SHUtilities.hpp"

namespace {

constexpr float kW = 320;
constexpr float kH = 480;

}  // namespace

engine::Scene* StartScene::scene() {
    auto* scene = engine::Scene::create();
    StartScene* layer = StartScene::create();
    SHBgLayer* background = SHBgLayer::layerWithFile("bg.png");
    scene->addChild(background, 0);
    // Without a title layer the scene still comes back with its background, so the caller gets
    // something it can show.
    if (!layer) return scene;
    scene->addChild(layer, 0);
    // The children here share z 0, so the order of adding is the drawing order: background, main
    // layer, then these. Each reference is dropped only after the scene has taken its layer.
    for (engine::Ref<engine::Layer>* extra :
         {&layer->m_bottomRightLayer, &layer->m_bottomLeftLayer, &layer->m_topLeftLayer}) {
        scene->addChild(extra->get(), 0);
        extra->reset();
    }
    return scene;
}

StartScene* StartScene::create() { return engine::createAutoreleased<StartScene>(); }

bool StartScene::init() {
    if (!FT_BaseLayer::init()) return false;
    PXAD::showAD(false);
    PXAD::logFlurryEvent("StartScene");

    m_layoutSize = engine::Size(kW, kH);
    m_bottomLeftLayer = engine::Layer::create();
    m_topLeftLayer = engine::Layer::create();
    m_bottomRightLayer = engine::Layer::create();

    SHUtilities::scaleLayerToMiddleBottom(this, m_layoutSize);
    SHUtilities::scaleLayerToLeftbottom(m_bottomLeftLayer.get(), m_layoutSize);
    // Centred rather than pinned to the left, so on screens wider than 2:3 the title sits
    // over the play button; on taller screens both placers give the same position.
    FitnessUtil::scaleLayerToMiddleTop(m_topLeftLayer.get(), m_layoutSize);
    SHUtilities::scaleLayerToRightbottom(m_bottomRightLayer.get(), m_layoutSize);

    engine::Sprite* title = engine::Sprite::create("title.png");
    title->setAnchorPoint({0.5f, 0.5f});
    title->setPosition(0.5f * kW, 0.7f * kH);
    m_topLeftLayer->addChild(title, 3);

    engine::Sprite* left = engine::Sprite::create("ren1.png");
    left->setAnchorPoint({0.5f, 0});
    left->setPosition(0.2f * kW, 0);
    addChild(left, 2);
    engine::Sprite* right = engine::Sprite::create("ren2.png");
    right->setAnchorPoint({0.5f, 0});
    right->setPosition(0.8f * kW, 0);
    addChild(right, 2);

    auto* play = engine::MenuItemImage::create("start1.png", "start2.png", this,
                                               menu_selector(StartScene::clickPlay));
    auto* playMenu = engine::Menu::create(play);
    playMenu->setAnchorPoint({0.5f, 0.5f});
    playMenu->setPosition(0.5f * kW, 0.4f * kH);
    // A family picks who plays instead; a single child goes straight on as before.
    if (FT_Family::childCount() > 1) {
        addChild(FT_WhoIsPlaying::create(), 3);
    } else {
        // The play menu is built in both cases but joins the layer only here; with several
        // children the faces take its place and pickChild opens the map instead of clickPlay.
        addChild(playMenu, 3);
    }

    // Needs m_topLeftLayer, which receives the menu, so it has to come after the layers are made.
    initButton();

    // The first station is the first one played: have its pictures ready.
    const FT_StationDef& first = FT_StationRegistry::station(FT_StationId::fromIndex(0));
    for (const char* image : first.titlePreloadImages) {
        // path() returns a string that lasts only to the end of the frame, so it is used at once
        // and not kept.
        engine::TextureCache::shared().addImage(first.path(image));
    }
    for (const char* sheet : first.titlePreloadSheets) {
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet);
    }

    auto* normal = engine::Scale9Sprite::create("ui_start.png");
    const engine::Size natural = normal->getOriginalSize();
    auto* portal = engine::ControlButton::create(normal);
    portal->setBackgroundSpriteForState(engine::Scale9Sprite::create("ui_start1.png"),
                                        engine::ControlState::Highlighted);
    portal->addTargetWithActionForControlEvents(
        this, static_cast<engine::SEL_CCControlHandler>(&StartScene::openQorviClick),
        engine::ControlEvent::TouchUpInside);
    // The portal's scale is driven by the action sequence below; a zoom on touch would change the
    // same value.
    portal->setZoomOnTouchDown(false);
    portal->setPreferredSize(natural);
    portal->setAnchorPoint({0.5f, 0.5f});
    // At full scale the portal sits flush in the lower right corner of the 320 by 480 layout.
    // Settled at 0.8 it has shrunk about its centre, leaving a gap of a tenth of its size on each
    // side.
    portal->setPosition(kW - 0.5f * natural.width, 0.5f * natural.height);
    portal->setScale(0);
    addChild(portal, 10);

    // As a child of the portal the badge is hidden and scaled along with it. For a portal 100 wide
    // the letters run on a circle of radius 40 around its centre. The start delay of 1.4 s equals
    // the 1.0 + 0.2 + 0.2 s the portal takes to settle, so change the two together.
    SHQorviSprite* badge = SHQorviSprite::create(0, 0.4f * natural.width, 1.4f);
    badge->setPosition(0.5f * natural.width, 0.5f * natural.height);
    portal->addChild(badge);

    // Invisible for a second because of the scale of 0 set above, then it grows to full size and
    // settles at 0.8. The closing delay changes nothing on screen.
    portal->runAction(engine::Sequence::create(
        engine::DelayTime::create(1.0f), engine::ScaleTo::create(0.2f, 1.0f),
        engine::ScaleTo::create(0.2f, 0.8f), engine::DelayTime::create(0.5f)));
    return true;
}

void StartScene::initButton() {
    m_soundItem = engine::MenuItemImage::create("sound1.png", "sound2.png", this,
                                                menu_selector(StartScene::musicClick));
    const engine::Size item = m_soundItem->getContentSize();
    m_soundItem->setPosition(kW - 0.8f * item.width, kH - 0.5f * item.height);
    // The item is created with the pictures for music on; with music off both states show
    // sound3.png. musicClick() uses the same pairs, so a new picture has to be changed in both
    // places.
    if (!GameSharedService::getGameInstance()->musicOn()) {
        m_soundItem->setNormalImage(engine::Sprite::create("sound3.png"));
        m_soundItem->setSelectedImage(engine::Sprite::create("sound3.png"));
    }
    auto* menu = engine::Menu::create(m_soundItem);
    menu->setPosition(0, 0);
    m_topLeftLayer->addChild(menu, 0);

    // The grown-ups' way to the parent's page, under the sound switch: the other top corner
    // holds the sun's face and the bottom ones the portal and the man.
    auto* parents = engine::MenuItemImage::create("parents1.png", "parents2.png", this,
                                                  menu_selector(StartScene::parentsClick));
    const engine::Size p = parents->getContentSize();
    // Shares the switch's x by using the switch's width, not its own. With a switch 40 high and
    // this button 30 high, y = 480 - 40 - 18 = 422, so its top edge at 437 is 3 units below the
    // switch.
    parents->setPosition(kW - 0.8f * item.width, kH - item.height - 0.6f * p.height);
    menu->addChild(parents);
}

void StartScene::parentsClick(engine::Object*) {
    engine::AudioEngine::shared().playEffect("sub_button.wav");
    engine::Director::getInstance()->replaceScene(FT_ParentGate::scene());
}

void StartScene::clickPlay(engine::Object*) {
    engine::AudioEngine::shared().playEffect("sub_button.wav");
    engine::Director::getInstance()->replaceScene(FT_MapScene::scene());
}

void StartScene::musicClick(engine::Object*) {
    GameSharedService* shared = GameSharedService::getGameInstance();
    // Each branch changes the sound, both pictures and the shared flag together. The flag picks
    // the branch on the next tap, and FT_WhoIsPlaying compares against it too, so it must match
    // what is playing.
    if (shared->musicOn()) {
        engine::AudioEngine::shared().stopBackgroundMusic();
        m_soundItem->setNormalImage(engine::Sprite::create("sound3.png"));
        m_soundItem->setSelectedImage(engine::Sprite::create("sound3.png"));
        shared->setMusicOn(false);
    } else {
        engine::AudioEngine::shared().playBackgroundMusic("game.mp3", true);
        m_soundItem->setNormalImage(engine::Sprite::create("sound1.png"));
        m_soundItem->setSelectedImage(engine::Sprite::create("sound2.png"));
        shared->setMusicOn(true);
    }
}

void StartScene::openQorviClick(engine::Object*, engine::ControlEvent) { PXSpread::openQorviUrl(); }
