#include "games/rope_skipping/FT_RopeSkippingScene.hpp"

#include "engine/assets/SpriteFrameCache.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/core/Director.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Menu.hpp"
#include "engine/scene/MenuItemImage.hpp"
#include "engine/scene/Scene.hpp"
#include "games/FT_GameSceneBuilder.hpp"
#include "games/rope_skipping/FatManTag.hpp"
#include "games/rope_skipping/RopeTag.hpp"
#include "toolkit/FT_BgLayer.hpp"
#include "toolkit/FitnessUtil.hpp"

namespace {

const engine::Size kLayout{320.0f, 480.0f};
// The man and the rope share a z; the rope moves one below it while it passes behind him.
constexpr int kFigureZ = 2;
constexpr int kMenuZ = 2;
constexpr int kHintZ = 5;
constexpr float kHintSecondsPerFrame = 0.25f;

}  // namespace

FT_RopeSkippingScene::FT_RopeSkippingScene()
    : FT_MiniGameContract(FT_StationId::fromGameId(kGameId)) {}

FT_RopeSkippingScene* FT_RopeSkippingScene::create() {
    return engine::createAutoreleased<FT_RopeSkippingScene>();
}

engine::Scene* FT_RopeSkippingScene::scene() {
    FT_RopeSkippingScene* game = create();
    if (!game) return nullptr;
    return FT_GameSceneBuilder(game)
        .background(FT_BgLayer::layerWithFile(game->station().path("bg.png")), -2)
        .gameLayer(0)
        .hud(3)
        .layer(game->m_controlLayerHold, 5)
        .finish();
}

bool FT_RopeSkippingScene::init() {
    if (!initContract()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();

    m_controlLayerHold = engine::Layer::create();
    m_controlLayer = m_controlLayerHold.get();
    FitnessUtil::scaleLayerToMiddleBottom(m_controlLayer, kLayout);
    FitnessUtil::scaleLayerToMiddleBottom(this, kLayout);

    m_man = FatManTag::create();
    m_man->setAnchorPoint({0.5f, 0.0f});
    m_man->setPosition(kLayout.width * 0.5f, kLayout.height * 0.2f);
    m_man->setBaseY(kLayout.height * 0.2f);
    m_man->scheduleUpdate();
    addChild(m_man, kFigureZ);

    // The title scene loads the sheet already; a round built without it still gets its rope.
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile("ts.plist");
    m_rope = RopeTag::createRopeWithSpriteFrame(
        engine::SpriteFrameCache::shared().spriteFrameByName("ts_20.png"));
    if (!m_rope) return false;
    const engine::Size frame = m_rope->getContentSize();
    if (frame.width > 0 && frame.height > 0) {
        m_rope->setScaleX(win.width / frame.width);
        m_rope->setScaleY(kLayout.height / frame.height);
    }
    m_rope->setPosition(kLayout.width * 0.5f, kLayout.height * 0.55f);
    m_rope->scheduleUpdate();
    addChild(m_rope, kFigureZ);

    engine::MenuItemImage* jump = engine::MenuItemImage::create(
        station().path("jump1.png"), station().path("jump2.png"), this,
        menu_selector(FT_RopeSkippingScene::buttonClickCallBack));
    jump->setPosition(win.width * 0.5f, win.height * 0.1f);
    engine::Menu* menu = engine::Menu::create(jump);
    menu->setPosition(0, 0);
    m_controlLayer->addChild(menu, kMenuZ, kJumpMenuTag);

    m_tapHint.show(m_controlLayer, {win.width * 0.5f, win.height * 0.1f}, kHintZ,
                   kHintSecondsPerFrame);

    scheduleUpdate();
    setTouchEnabled(true);
    return true;
}

FT_RopeSkippingScene::Phase FT_RopeSkippingScene::getPhase() const {
    switch (roundState()) {
        case FT_RoundState::Waiting:
            return Phase::Waiting;
        case FT_RoundState::Playing:
            return m_tripped ? Phase::Tripped : Phase::Playing;
        case FT_RoundState::Ended:
            break;
    }
    return Phase::Over;
}

void FT_RopeSkippingScene::startPlay() {
    m_rope->schedule(schedule_selector(RopeTag::RopeAction), kRopeStepSeconds);
}

void FT_RopeSkippingScene::buttonClickCallBack(engine::Object*) {
    if (m_man->isJumping() || getPhase() != Phase::Playing) return;
    m_man->setJumping(true);
    engine::AudioEngine::shared().playEffect("jump.mp3");
    m_tapHint.dismiss();
}

void FT_RopeSkippingScene::playFrame() {
    const int left = runCountDownFrame();
    if (left < 1 || !m_tripped) return;
    if (++m_tripCounter < kTripFrames) return;
    m_tripped = false;
    m_tripCounter = 0;
    // The rope goes on one frame past the man's feet, so the pass that tripped him does
    // not count again.
    m_rope->setFrameCounter(m_rope->getFrameCounter() + 1);
    m_rope->setTurning(true);
    m_man->showStanding();
}

void FT_RopeSkippingScene::stopPlay() {
    // A step still pending would fire after the end and leave him in the air under the
    // game-over panel.
    m_man->land();
    m_rope->unschedule(schedule_selector(RopeTag::RopeAction));
    m_rope->showFrame(RopeTag::kBehindFrame);
}

// A real jump is a press of the jump button, with the button's own rules.
void FT_RopeSkippingScene::playBody(const engine::BodySample& sample) {
    if (m_cameraJumps.feed(sample)) buttonClickCallBack(nullptr);
}
