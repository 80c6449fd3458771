#include "games/chin_ups/FT_ChinningScene.hpp"

#include <string>

#include "engine/actions/DelayTime.hpp"
#include "engine/actions/MoveTo.hpp"
#include "engine/actions/RepeatForever.hpp"
#include "engine/actions/Sequence.hpp"
#include "engine/assets/TextureCache.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Scene.hpp"
#include "games/FT_GameSceneBuilder.hpp"
#include "games/chin_ups/KZTouchableSprite.hpp"
#include "toolkit/FitnessUtil.hpp"
#include "toolkit/SHBgLayer.hpp"

namespace {

// The layers are not scaled: everything is placed in a 320 x 480 box from the bottom-left.
constexpr float kLayoutWidth = 320.0f;
constexpr float kLayoutHeight = 480.0f;

constexpr int kHudZ = 5;
// Figure layer: the posts are drawn over the man's hands, the "+1" (FT_PlusOneEffect's z)
// over everything.
constexpr int kManZ = 3;
constexpr int kPostZ = 4;
// Control layer: the pointer over the track.
constexpr int kBarZ = 1;
constexpr int kHintZ = 2;
// On the track: the arrows under the handle.
constexpr int kArrowZ = 2;
constexpr int kHandleZ = 3;

// The handle rests on the track between these fractions of its height (its bottom edge at
// the lower one, its top edge at the upper one).
constexpr float kTrackBottom = 0.03f;
constexpr double kTrackTop = 0.97;

constexpr float kHintStepSeconds = 0.2f;

}  // namespace

FT_ChinningScene::FT_ChinningScene() : FT_MiniGameContract(FT_StationId::fromGameId(kGameId)) {}

FT_ChinningScene* FT_ChinningScene::create() {
    return engine::createAutoreleased<FT_ChinningScene>();
}

engine::Scene* FT_ChinningScene::scene() {
    FT_ChinningScene* game = create();
    if (!game) return nullptr;
    game->m_background = SHBgLayer::layerWithFile(game->station().path("bj1.png"));
    return FT_GameSceneBuilder(game)
        .gameLayer(0)
        .background(game->m_background, 0)
        .layer(game->m_figureLayerHold, 0)
        .layer(game->m_controlLayerHold, 0)
        .layer(game->m_spareLayerHold, 0)
        .hud(kHudZ)
        .finish();
}

bool FT_ChinningScene::init() {
    if (!initContract()) return false;

    m_controlLayerHold = engine::Layer::create();
    m_spareLayerHold = engine::Layer::create();
    m_figureLayerHold = engine::Layer::create();
    m_controlLayer = m_controlLayerHold.get();
    m_spareLayer = m_spareLayerHold.get();
    m_figureLayer = m_figureLayerHold.get();
    m_designSize = engine::Size{kLayoutWidth, kLayoutHeight};
    m_dragHintDismissed = false;
    const float w = m_designSize.width;
    const float h = m_designSize.height;

    // The tablet's frame stands closer in, its posts a little higher.
    const bool tablet = FitnessUtil::isIpad();
    m_leftPost = engine::Sprite::create(station().path("jiazi2.png"));
    m_leftPost->setPosition(tablet ? 0.15f * w : 0.08f * w, tablet ? 0.36f * h : 0.35f * h);
    m_figureLayer->addChild(m_leftPost, kPostZ);
    m_rightPost = engine::Sprite::create(station().path("jiazi1.png"));
    m_rightPost->setPosition(tablet ? 0.85f * w : 0.92f * w, tablet ? 0.36f * h : 0.35f * h);
    m_figureLayer->addChild(m_rightPost, kPostZ);

    auto& textures = engine::TextureCache::shared();
    m_hanging = textures.addImage(station().path("ren1.png"));
    m_pulledUp = textures.addImage(station().path("ren2.png"));
    m_man = engine::Sprite::create(station().path("ren1.png"));
    m_man->setPosition(0.5f * w, 0.5f * h);
    m_figureLayer->addChild(m_man, kManZ);

    m_bar = engine::Sprite::create(station().path("bar.png"));
    m_bar->setPosition(0.85f * w, 0.35f * h);
    m_controlLayer->addChild(m_bar, kBarZ);
    const engine::Size bar = m_bar->getContentSize();

    m_handle = KZTouchableSprite::spriteWithFileName(station().path("anniu.png"));
    if (!m_handle) return false;
    m_handle->setAnchorPoint({0.5f, 0.0f});
    m_handle->setDelegate(this);
    m_handle->setPosition(0.5f * bar.width, handleBottom());
    m_bar->addChild(m_handle, kHandleZ);
    m_handle->setTouchEnabled(true);
    m_lastHandlePosition = m_handle->getPosition();

    m_upArrow = engine::Sprite::create(station().path("up.png"));
    m_upArrow->setAnchorPoint({0.5f, 1.0f});
    m_upArrow->setPosition(0.5f * bar.width, 0.92f * bar.height);
    m_bar->addChild(m_upArrow, kArrowZ);
    m_downArrow = engine::Sprite::create(station().path("down.png"));
    m_downArrow->setAnchorPoint({0.5f, 0.0f});
    m_downArrow->setPosition(0.5f * bar.width, 0.08f * bar.height);
    m_downArrow->setVisible(false);
    m_bar->addChild(m_downArrow, kArrowZ);

    m_dragHint = engine::Sprite::create(station().path("zhizhen.png"));
    m_dragHint->setPosition(0.88f * w, 0.12f * h);
    m_controlLayer->addChild(m_dragHint, kHintZ);
    const float hintX = m_dragHint->getPositionX();
    showTip({hintX, 0.12f * h}, {hintX, 0.7f * bar.height + 0.12f * h});
    FT_PlusOneEffect::preload();
    return true;
}

void FT_ChinningScene::showTip(engine::Vec2 from, engine::Vec2 to) {
    if (m_dragHintDismissed || !m_dragHint) return;
    // One cycle takes 0.8 seconds: a move to the start, a pause, a move to the end and a pause. It
    // repeats until didStartMovingSprite() stops it.
    m_dragHint->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveTo::create(kHintStepSeconds, from), engine::DelayTime::create(kHintStepSeconds),
        engine::MoveTo::create(kHintStepSeconds, to),
        engine::DelayTime::create(kHintStepSeconds))));
}

void FT_ChinningScene::startPlay() { scheduleUpdate(); }

// All of the play happens in the handle's steps; a frame only counts the time down.
void FT_ChinningScene::playFrame() { runCountDownFrame(); }

void FT_ChinningScene::stopPlay() {
    // A finger still on the handle keeps its touch but moves nothing any more.
    m_handle->setTouchEnabled(false);
}

float FT_ChinningScene::handleBottom() const {
    return kTrackBottom * m_bar->getContentSize().height;
}

// The handle's own height is taken off because its y is its bottom edge. A bar of 200 and a handle
// of 40 give 194 - 40 = 154 here, and 6 for handleBottom().
float FT_ChinningScene::handleTop() const {
    const double track = kTrackTop * static_cast<double>(m_bar->getContentSize().height);
    return static_cast<float>(track - static_cast<double>(m_handle->getContentSize().height));
}

bool FT_ChinningScene::isPullUpDue() const { return m_upArrow->isVisible(); }

void FT_ChinningScene::didStartMovingSprite(KZTouchableSprite*) {
    // The direction test compares with this position, so each drag starts from where the handle
    // now stands.
    m_lastHandlePosition = m_handle->getPosition();
    if (m_dragHintDismissed) return;
    m_dragHintDismissed = true;
    m_dragHint->stopAllActions();
    m_dragHint->setVisible(false);
}

void FT_ChinningScene::didMoveSprite(KZTouchableSprite*) {
    // The limits are floats, as the handle's position is, so a handle that was put on a
    // limit is found exactly on it next time.
    const float bottom = handleBottom();
    const float top = handleTop();
    const float y = m_handle->getPositionY();
    // A drag may also pull the handle sideways; only its height matters, so x goes back to the
    // middle of the track.
    m_handle->setPositionX(0.5f * m_bar->getContentSize().width);
    if (y > bottom && y < top) {
        // With a pull-up due a lower y is refused, and with a let-down due a higher one. If the
        // handle last stood at 80 and a pull-up is due, a move to 70 puts it back to 80, while 90
        // is accepted.
        const bool wrongWay =
            isPullUpDue() ? y < m_lastHandlePosition.y : y > m_lastHandlePosition.y;
        if (wrongWay) m_handle->setPositionY(m_lastHandlePosition.y);
    } else if (y <= bottom) {
        m_handle->setPositionY(bottom);
        // The arrow test makes each end count once per trip. Moves that go on pressing against the
        // bottom find the up arrow showing and change nothing.
        if (m_downArrow->isVisible()) switchToPullUp();
    } else {
        // With limits of 6 and 154, a drag to 160 is set to 154 and scores if a pull-up is due.
        // The down arrow then shows, so a further move past the top adds no second point until the
        // bottom has been reached.
        m_handle->setPositionY(top);
        if (isPullUpDue()) switchToLetDown();
    }
    // Stored after the corrections, so a refused move does not shift the reference for the next
    // one.
    m_lastHandlePosition = m_handle->getPosition();
}

void FT_ChinningScene::didEndMovingSprite(KZTouchableSprite*) {}

void FT_ChinningScene::switchToLetDown() {
    // The point belongs to this half alone; switchToPullUp() only resets the pose and the arrows,
    // so one full trip is worth one point.
    showAddScore();
    m_upArrow->setVisible(false);
    m_downArrow->setVisible(true);
    playPullSound();
    m_man->setTexture(m_pulledUp.get());
}

void FT_ChinningScene::switchToPullUp() {
    m_downArrow->setVisible(false);
    m_upArrow->setVisible(true);
    playPullSound();
    m_man->setTexture(m_hanging.get());
}

void FT_ChinningScene::playPullSound() {
    const std::string file = "danche" + std::to_string(FitnessUtil::createRandomInt(1, 3)) + ".mp3";
    engine::AudioEngine::shared().playEffect(file.c_str());
}

void FT_ChinningScene::showAddScore() {
    // The score is the contract's, while the "+1" is drawn in the figure layer with the man.
    addScore();
    m_plusOne.show(m_figureLayer);
}

// The hands' pull puts the handle on its track as a drag would, and the track's own rules
// (only the way that is due, a pull counting at the top) do the rest.
void FT_ChinningScene::playBody(const engine::BodySample& sample) {
    const std::optional<float> pull = ChinUpPullRecogniser::pullFor(sample);
    if (!pull || !isPlaying() || !m_handle->isTouchEnabled()) return;
    if (!m_cameraMoving) {
        m_cameraMoving = true;
        didStartMovingSprite(m_handle);
    }
    m_handle->setPositionY(handleBottom() + *pull * (handleTop() - handleBottom()));
    didMoveSprite(m_handle);
}
