/*
 * Builds the barbell round's layers, man, scale and buttons, and steers the round from frame to
 * frame. Button taps and camera leans both end in the two click callbacks, which push the man and
 * take the hint hands away. The man drifts in his own update; the scene then reads his angle for
 * the needle and counts the time he stays up. Once fall() has set m_fallen, the same per-frame
 * hook stops counting and waits out the fall before it ends the round.
 */
#include "games/barbell/FT_BarbellScene.hpp"

#include "engine/core/Director.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Menu.hpp"
#include "engine/scene/MenuItemImage.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "games/FT_GameSceneBuilder.hpp"
#include "games/barbell/BarbellManTag.hpp"
#include "toolkit/FT_BgLayer.hpp"
#include "toolkit/FitnessUtil.hpp"

namespace {

const engine::Size kLayout{320.0f, 480.0f};
// The man and the scale are children of this layer, the menu and the hints of the control layer,
// so the equal values of kScaleZ and kMenuZ never compete.
constexpr int kManZ = 0;
constexpr int kScaleZ = 2;
constexpr int kMenuZ = 2;
constexpr int kHintZ = 5;
constexpr float kHintSecondsPerFrame = 0.2f;
// The scale and its needle turn about a point a quarter of their height up.
const engine::Vec2 kScaleAnchor{0.5f, 0.25f};

float d(float v) { return FitnessUtil::dynamicValue(v); }

}  // namespace

FT_BarbellScene::FT_BarbellScene() : FT_MiniGameContract(FT_StationId::fromGameId(kGameId)) {}

FT_BarbellScene* FT_BarbellScene::create() { return engine::createAutoreleased<FT_BarbellScene>(); }

engine::Scene* FT_BarbellScene::scene() {
    FT_BarbellScene* game = create();
    if (!game) return nullptr;
    return FT_GameSceneBuilder(game)
        .background(FT_BgLayer::layerWithFile(game->station().path("bg.png")), -2)
        .gameLayer(0)
        .hud(3)
        .layer(game->m_controlLayerHold, 5)
        .finish();
}

bool FT_BarbellScene::init() {
    if (!initContract()) return false;
    m_size = engine::Director::getInstance()->getWinSize();
    const float w = m_size.width;
    const float h = m_size.height;

    m_controlLayerHold = engine::Layer::create();
    m_controlLayer = m_controlLayerHold.get();
    FitnessUtil::scaleLayerToMiddleBottom(m_controlLayer, kLayout);
    FitnessUtil::scaleLayerToMiddleBottom(this, kLayout);

    // AddManToScene returns nothing, so m_man is the only sign that it failed. Giving up here lets
    // the click callbacks and playFrame use m_man without a null check.
    AddManToScene();
    if (!m_man) return false;

    // Scale and needle get the same anchor and the same spot, (160, 12) in the layout, so the
    // needle turns about a fixed point of the scale. Changing one without the other pulls them
    // apart.
    const engine::Vec2 scaleAt{kLayout.width * 0.5f, kLayout.height * 0.025f};
    m_scale = engine::Sprite::create(station().path("duichengbiao.png"));
    m_scale->setAnchorPoint(kScaleAnchor);
    m_scale->setPosition(scaleAt);
    addChild(m_scale, kScaleZ);
    m_needle = engine::Sprite::create(FitnessUtil::getYogaPath("duichengbiao2.png"));
    m_needle->setAnchorPoint(kScaleAnchor);
    m_needle->setPosition(scaleAt);
    addChild(m_needle, kScaleZ);

    const engine::Vec2 leftAt{0.2f * w, 0.1f * h};
    const engine::Vec2 rightAt{0.8f * w, 0.1f * h};
    engine::MenuItemImage* left =
        engine::MenuItemImage::create(station().path("left_1.png"), station().path("left_2.png"),
                                      this, menu_selector(FT_BarbellScene::ClickLeftCallBack));
    left->setPosition(leftAt);
    engine::MenuItemImage* right =
        engine::MenuItemImage::create(station().path("right_1.png"), station().path("right_2.png"),
                                      this, menu_selector(FT_BarbellScene::ClickRightCallBack));
    right->setPosition(rightAt);
    engine::Menu* menu = engine::Menu::create(left, right);
    menu->setPosition(0, 0);
    m_controlLayer->addChild(menu, kMenuZ, kButtonMenuTag);

    // The two hands tap in turn: while one is down the other is up.
    m_rightHint.show(m_controlLayer, rightAt, kHintZ, kHintSecondsPerFrame, "shou2.png",
                     "shou1.png");
    // Both hints use the same two pictures; show() hands back the left one's sprite so that it can
    // be flipped into the other hand.
    engine::Sprite* mirrored = m_leftHint.show(m_controlLayer, leftAt, kHintZ, kHintSecondsPerFrame,
                                               "shou1.png", "shou2.png");
    mirrored->setScaleX(-1.0f);

    scheduleUpdate();
    setTouchEnabled(true);
    return true;
}

void FT_BarbellScene::AddManToScene() {
    m_man =
        BarbellManTag::create({kLayout.width * 0.5f - d(3.0f), kLayout.height * 0.4f - d(56.5f)});
    if (!m_man) return;
    addChild(m_man, kManZ);
    // Scheduled before the scene's own update, so each frame the scene sees the man's
    // tilt and fall of that same frame.
    m_man->scheduleUpdate();
}

FT_BarbellScene::Phase FT_BarbellScene::getPhase() const {
    // m_fallen counts only while the contract is playing: after the round has ended the phase is
    // Over, although the flag is still set.
    switch (roundState()) {
        case FT_RoundState::Waiting:
            return Phase::Waiting;
        case FT_RoundState::Playing:
            return m_fallen ? Phase::Fallen : Phase::Playing;
        case FT_RoundState::Ended:
            break;
    }
    return Phase::Over;
}

// The sender is not read, which is why playBody can pass null.
void FT_BarbellScene::ClickLeftCallBack(engine::Object*) {
    m_man->pushAnticlockwise();
    dismissHints();
}

void FT_BarbellScene::ClickRightCallBack(engine::Object*) {
    m_man->pushClockwise();
    dismissHints();
}

void FT_BarbellScene::dismissHints() {
    m_leftHint.dismiss();
    m_rightHint.dismiss();
}

void FT_BarbellScene::playFrame() {
    // The needle takes the man's tilt as it is, in degrees with clockwise positive. In the frame
    // that finds him fallen neither the needle nor the time moves on, so both keep their last
    // upright values.
    if (!m_fallen) {
        m_needle->setRotation(m_man->getAngle());
        runCountUpFrame();
    } else if (runFallFrame()) {
        endRound();
    }
}

// A lean to a side is that side's button, while he is up (the buttons are covered by the
// countdown before and the game-over panel after).
void FT_BarbellScene::playBody(const engine::BodySample& sample) {
    // The recogniser is fed before the phase is checked, so it sees the samples of the countdown
    // and the fall too; only its presses are dropped then.
    const BarbellLeanRecogniser::Press press = m_cameraLean.feed(sample);
    if (getPhase() != Phase::Playing) return;
    if (press == BarbellLeanRecogniser::Press::Left) ClickLeftCallBack(nullptr);
    if (press == BarbellLeanRecogniser::Press::Right) ClickRightCallBack(nullptr);
}
