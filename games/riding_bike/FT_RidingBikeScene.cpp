/*
 * Runs a timed round in which strokes on two pedals, taken in turn, score points. init builds the
 * layers, pedals, hint and figure, and scene() stacks the held layers around the game. A touched
 * pedal or a raised knee seen by the camera ends in menuCallBack, which records the stroke in
 * m_pedals, switches the pose and scores unless it is an opening stroke on the left. Each played
 * frame runs the countdown, and stopPlay disables both pedals.
 */
#include "games/riding_bike/FT_RidingBikeScene.hpp"

#include <string>

#include "engine/actions/CallFunc.hpp"
#include "engine/actions/DelayTime.hpp"
#include "engine/actions/Sequence.hpp"
#include "engine/assets/TextureCache.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Menu.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "games/FT_GameSceneBuilder.hpp"
#include "toolkit/FitnessUtil.hpp"
#include "toolkit/SHBgLayer.hpp"
#include "toolkit/SHMenuLockItemImage.hpp"

namespace {

constexpr int kMenuZ = 2;
constexpr int kHintZ = 5;
constexpr int kManZ = 3;
constexpr float kHintSecondsPerFrame = 0.2f;

SHMenuLockItemImage* pedal(const FT_StationDef& station, const char* up, const char* down,
                           engine::Object* target) {
    const std::string upPath = station.path(up);
    const std::string downPath = station.path(down);
    return SHMenuLockItemImage::createLockItem(upPath.c_str(), downPath.c_str(), downPath.c_str(),
                                               target,
                                               menu_selector(FT_RidingBikeScene::menuCallBack));
}

}  // namespace

FT_RidingBikeScene::FT_RidingBikeScene() : FT_MiniGameContract(FT_StationId::fromGameId(kGameId)) {}

FT_RidingBikeScene* FT_RidingBikeScene::create() {
    return engine::createAutoreleased<FT_RidingBikeScene>();
}

// The added layers share z 0, so the order of the calls decides what covers what: figure above
// background, controls above figure. The held layers exist only after init has succeeded.
engine::Scene* FT_RidingBikeScene::scene() {
    FT_RidingBikeScene* game = create();
    if (!game) return nullptr;
    // The background goes above the game layer, which itself stays empty.
    return FT_GameSceneBuilder(game)
        .gameLayer(0)
        .background(SHBgLayer::layerWithFile(game->station().path("beijing.png")), 0)
        .layer(game->m_figureLayerHold, 0)
        .layer(game->m_controlLayerHold, 0)
        .layer(game->m_spareLayerHold, 0)
        .hud(3)
        .finish();
}

bool FT_RidingBikeScene::init() {
    if (!initContract()) return false;

    m_controlLayerHold = engine::Layer::create();
    m_spareLayerHold = engine::Layer::create();
    m_figureLayerHold = engine::Layer::create();
    m_controlLayer = m_controlLayerHold.get();
    m_figureLayer = m_figureLayerHold.get();

    SHMenuLockItemImage* left = pedal(station(), "anniur1.png", "anniur2.png", this);
    // menuCallBack tells the sides apart by this tag; any other tag is treated as the right pedal.
    left->setTag(kLeftPedalTag);
    left->setPosition(m_size.width * 0.25f, m_size.height * 0.1f);
    SHMenuLockItemImage* right = pedal(station(), "anjiul1.png", "anjiul2.png", this);
    right->setTag(kRightPedalTag);
    right->setPosition(m_size.width * 0.75f, m_size.height * 0.1f);
    // Must come before the hint starts to hop and before play, since both reach the pedals through
    // m_pedals.
    m_pedals.setButtons(left, right);
    engine::Menu* menu = engine::Menu::create(left, right);
    menu->setPosition(0, 0);
    m_controlLayer->addChild(menu, kMenuZ);

    m_tapHint.show(m_controlLayer, FT_AlternatingButtons::hintSpot(right), kHintZ,
                   kHintSecondsPerFrame);
    runAction(engine::Sequence::create(engine::DelayTime::create(kHintHopSeconds),
                                       engine::CallFunc::create([this] { setPosition2(); })));

    m_man = engine::Sprite::create(station().path("dongzuo1.png"));
    m_man->setPosition(m_size.width * 0.5f, m_size.height * 0.43f);
    m_figureLayer->addChild(m_man, kManZ);
    FT_PlusOneEffect::preload();
    return true;
}

void FT_RidingBikeScene::setPosition1() {
    m_tapHint.sprite()->setPosition(FT_AlternatingButtons::hintSpot(m_pedals.left()));
    // The action belongs to this layer, so it can never call into a layer that is gone.
    runAction(engine::Sequence::create(engine::DelayTime::create(kHintHopSeconds),
                                       engine::CallFunc::create([this] { setPosition2(); })));
}

void FT_RidingBikeScene::setPosition2() {
    m_tapHint.sprite()->setPosition(FT_AlternatingButtons::hintSpot(m_pedals.right()));
    runAction(engine::Sequence::create(engine::DelayTime::create(kHintHopSeconds),
                                       engine::CallFunc::create([this] { setPosition1(); })));
}

// No last pedal is set here: menuCallBack relies on m_pedals holding none to recognise the first
// stroke, so presetting a side would make an opening left stroke score.
void FT_RidingBikeScene::startPlay() {
    scheduleUpdate();
    m_pedals.left()->setVisible(true);
    m_pedals.right()->setVisible(true);
}

void FT_RidingBikeScene::playFrame() { runCountDownFrame(); }

// Disabled pedals also stop camera strokes, because playBody checks isEnabled before it calls
// menuCallBack.
void FT_RidingBikeScene::stopPlay() { m_pedals.disableBoth(); }

void FT_RidingBikeScene::menuCallBack(engine::Object* sender) {
    auto* pressed = dynamic_cast<engine::MenuItem*>(sender);
    if (!pressed) return;
    m_tapHint.dismiss();

    FT_AlternatingButtons::playStrokeSound();

    // A null result means that no pedal was pressed before this one. Left, right, left, right
    // therefore scores 3 points, while right, left, right, left scores 4.
    const bool firstStroke = m_pedals.press(pressed) == nullptr;
    engine::TextureCache& textures = engine::TextureCache::shared();
    if (pressed->getTag() == kLeftPedalTag) {
        m_man->setTexture(textures.addImage(station().path("dongzuo1.png")));
        // The man starts in the left pose: a first stroke on the left moves nothing.
        if (!firstStroke) showAddScore();
    } else {
        m_man->setTexture(textures.addImage(station().path("dongzuo2.png")));
        showAddScore();
    }
}

void FT_RidingBikeScene::showAddScore() {
    addScore();
    m_plusOne.show(m_figureLayer);
}

// A knee raised is that side's pedal, taken only where the pedal would take a press.
void FT_RidingBikeScene::playBody(const engine::BodySample& sample) {
    // Fed before the play check, so the recogniser keeps track of the knees outside play too: a
    // knee already up when play starts must come down before it can count.
    const PedalRecogniser::Pedal pedal = m_cameraPedals.feed(sample);
    if (pedal == PedalRecogniser::Pedal::None || !isPlaying()) return;
    engine::MenuItem* item = pedal == PedalRecogniser::Pedal::Left
                                 ? static_cast<engine::MenuItem*>(m_pedals.left())
                                 : static_cast<engine::MenuItem*>(m_pedals.right());
    // A direct call bypasses the menu, so the enabled check stands in for it: a knee raised on a
    // side whose pedal is disabled neither scores nor changes the pose.
    if (item && item->isEnabled()) menuCallBack(item);
}
