#include "games/trampoline/FT_TrampolineScene.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "engine/actions/Animate.hpp"
#include "engine/actions/Animation.hpp"
#include "engine/actions/BezierBy.hpp"
#include "engine/actions/CallFunc.hpp"
#include "engine/actions/DelayTime.hpp"
#include "engine/actions/FadeTo.hpp"
#include "engine/actions/MoveTo.hpp"
#include "engine/actions/RotateTo.hpp"
#include "engine/actions/ScaleTo.hpp"
#include "engine/actions/Sequence.hpp"
#include "engine/actions/Spawn.hpp"
#include "engine/assets/FileUtils.hpp"
#include "engine/assets/TextureCache.hpp"
#include "engine/core/Director.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Menu.hpp"
#include "engine/scene/MenuItemImage.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "flow/FT_StationRegistry.hpp"
#include "games/FT_GameSceneBuilder.hpp"
#include "games/trampoline/JianTou.hpp"
#include "games/trampoline/Jumper.hpp"
#include "games/trampoline/ProgressBar.hpp"
#include "shell/bridge/PXAD.hpp"
#include "toolkit/FT_BgLayer.hpp"
#include "toolkit/FT_ImageLabelSprite.hpp"
#include "toolkit/FitnessUtil.hpp"

namespace {

constexpr int kAdStripZ = 10;
constexpr int kManZ = 2;
constexpr int kBarZ = 2;
constexpr int kArrowZ = 2;
constexpr int kRockZ = 4;
constexpr int kPopupZ = 7;
constexpr int kRatingZ = 1;
constexpr int kPromptZ = 30;
constexpr float kManScale = 0.8f;
constexpr float kPromptSecondsPerFrame = 0.5f;

// Seconds of a jump's timeline, from the press.
constexpr float kBedResetDelay = 0.2f;      // the bed's bounce is cut, the jump judged
constexpr float kRatingAfterBounce = 0.3f;  // normal jump: rating at 0.5 s
constexpr float kKnockOutDelay = 0.8f;      // crash: the man is knocked out at 1.0 s
constexpr float kButtonBackDelay = 1.0f;    // after the rating
constexpr float kBedFrameSeconds = 0.1f;
constexpr float kPopupSeconds = 0.6f;

// A uniform draw from 0 to 2^31 - 1, the range the rocks' rules are written for.
int randomDraw() { return FitnessUtil::createRandomInt(0, INT_MAX); }

// The station's own pictures, through its row.
const char* path(const char* file) {
    return FT_StationRegistry::station(FT_StationId::fromGameId(FT_TrampolineScene::kGameId))
        .path(file);
}

}  // namespace

FT_TrampolineScene::FT_TrampolineScene() : FT_MiniGameContract(FT_StationId::fromGameId(kGameId)) {}

FT_TrampolineScene* FT_TrampolineScene::create() {
    return engine::createAutoreleased<FT_TrampolineScene>();
}

engine::Scene* FT_TrampolineScene::scene() {
    FT_TrampolineScene* game = create();
    if (!game) return nullptr;
    // The roof layer goes in after the HUD but at z 1, so it is drawn below the play layer
    // and the man crashing into the roof covers it.
    return FT_GameSceneBuilder(game)
        .background(FT_BgLayer::layerWithFile(path("bg.png")), 0)
        .gameLayer(0)
        .layer(game->m_playLayerHold, 2)
        .layer(game->m_buttonLayerHold, 3)
        .hud(3)
        .layer(game->m_roofLayerHold, 1)
        .layer(game->m_ratingLayerHold, 5)
        .finish();
}

bool FT_TrampolineScene::init() {
    // The banner is asked for in onEnter, every time the scene comes back on screen.
    if (!initContract(false)) return false;
    const float w = m_size.width;
    const float h = m_size.height;

    m_playLayerHold = engine::Layer::create();
    m_buttonLayerHold = engine::Layer::create();
    m_roofLayerHold = engine::Layer::create();
    m_ratingLayerHold = engine::Layer::create();
    m_playLayer = m_playLayerHold.get();
    m_buttonLayer = m_buttonLayerHold.get();
    m_roofLayer = m_roofLayerHold.get();
    m_ratingLayer = m_ratingLayerHold.get();
    m_rocks.clear();
    m_rocks.reserve(kRockCount);
    for (int i = 0; i < kRockCount; ++i) {
        char file[16];
        std::snprintf(file, sizeof file, "rock%d.png", i);
        m_rockInPack[static_cast<std::size_t>(i)] = engine::FileUtils::shared().exists(path(file));
    }
    FitnessUtil::scaleLayerToLeftbottom(m_playLayer, m_size);
    FitnessUtil::scaleLayerToMiddleBottom(m_buttonLayer, m_size);
    FitnessUtil::scaleLayerToMiddleTop(m_roofLayer, m_size);

    m_adStrip = engine::Sprite::create("ui_ad.png");
    m_adStrip->setAnchorPoint({0.5f, 1.0f});
    if (const float adWidth = m_adStrip->getContentSize().width; adWidth > 0.0f) {
        m_adStrip->setScaleX(w / adWidth);
    }
    m_adStrip->setPosition(0.5f * w, h);
    m_roofLayer->addChild(m_adStrip, kAdStripZ);

    m_bed = engine::Sprite::createWithTexture(
        engine::TextureCache::shared().addImage(path("trampoline_1.png")));
    m_bed->setPosition(0.5f * w, 0.12f * h);
    m_playLayer->addChild(m_bed);
    const engine::Size bed = m_bed->getContentSize();
    m_shadow = engine::Sprite::create(path("shadow.png"));
    m_shadow->setAnchorPoint({0.5f, 0.5f});
    m_shadow->setPosition(0.5f * bed.width,
                          0.87f * bed.height - 0.5f * m_shadow->getContentSize().height);
    m_bed->addChild(m_shadow, 1);
    engine::Sprite* bedShadow = engine::Sprite::create(path("chuangshadow.png"));
    bedShadow->setPosition(0.5f * bed.width, 0.4f * bed.height);
    m_bed->addChild(bedShadow, -1);

    m_roof = engine::Sprite::create(path("fangding.png"));
    m_roof->setAnchorPoint({0.5f, 1.0f});
    m_roof->setPosition(0.5f * w, h - m_adStrip->getContentSize().height);
    if (const float roofWidth = m_roof->getContentSize().width; roofWidth > 0.0f) {
        m_roof->setScaleX(w / roofWidth);
    }
    m_roofLayer->addChild(m_roof);

    m_man = newMan();

    // The screen's top edge as the play layer sees it: the two layers are placed apart on
    // screens that are not 2:3.
    m_topPoint =
        m_playLayer->convertToNodeSpace(m_roofLayer->convertToWorldSpace(m_adStrip->getPosition()));

    m_powerIcon = engine::Sprite::create(path("power.png"));
    m_powerIcon->setPosition(0.9f * w, 0.17f * h);
    m_playLayer->addChild(m_powerIcon, kBarZ);

    m_powerBar = ProgressBar::create();
    m_powerBar->setImage(engine::Sprite::create(path("powerbar3.png")));
    m_powerBar->setPosition(0.9f * w, 0.43f * h);
    m_playLayer->addChild(m_powerBar, kBarZ);

    engine::Sprite* barImage = m_powerBar->getImage();
    const engine::Size bar = barImage->getContentSize();
    m_arrow = JianTou::create();
    m_arrow->setImage(engine::Sprite::create(path("jiantou.png")));
    m_arrow->setPosition(0.5f * bar.width, JianTou::kBottom * bar.height);
    barImage->addChild(m_arrow, kArrowZ);

    m_jumpButton = engine::MenuItemImage::create(path("jump1.png"), path("jump2.png"), this,
                                                 menu_selector(FT_TrampolineScene::menuCallBack));
    m_jumpButton->setPosition(0.5f * w, 0.35f * m_jumpButton->getContentSize().height);
    engine::Menu* menu = engine::Menu::create(m_jumpButton);
    menu->setPosition(0, 0);
    m_buttonLayer->addChild(menu);

    showPrompt1();
    // The score popup's pictures (the boxing folder's) load now, not on the first landing.
    engine::TextureCache::shared().addImage(FitnessUtil::getBoxingPath("score_plus.png"));
    return true;
}

Jumper* FT_TrampolineScene::newMan() {
    Jumper* man = Jumper::create();
    man->setImage(engine::Sprite::create(path("ren1.png")));
    man->setScale(kManScale);
    man->setAnchorPoint({0.5f, 0.0f});
    man->setPosition(0.5f * m_size.width,
                     m_bed->getPositionY() + kManScale * m_bed->getContentSize().height);
    m_playLayer->addChild(man, kManZ);
    return man;
}

void FT_TrampolineScene::onEnter() {
    FT_MiniGameContract::onEnter();
    PXAD::showInmobi(true);
}

void FT_TrampolineScene::showPrompt1() {
    if (m_prompt.sprite()) return;
    const float buttonHeight = m_jumpButton->getContentSize().height;
    // The hand's fingertip is the middle of its picture and goes on the point, on the
    // button's left half; hung from its top-left corner there, as a hand with the tip in
    // that corner would be, it would point below the screen.
    m_prompt.show(m_buttonLayer, {0.4f * m_size.width, 0.58f * buttonHeight}, kPromptZ,
                  kPromptSecondsPerFrame, "shou1.png", "shou2.png");
}

void FT_TrampolineScene::changePrompt() { m_prompt.dismissAndRemove(); }

void FT_TrampolineScene::startPlay() {
    m_arrow->scheduleUpdatePosition();
    // The timer runs from a schedule rather than the per-frame update, after the arrow's
    // step of the same frame.
    schedule(schedule_selector(FT_TrampolineScene::updateScore), 0.001f);
}

void FT_TrampolineScene::updateScore(float) {
    // This runs after the arrow's step of the frame: the power it shows until the next.
    m_powerHistory[static_cast<std::size_t>(m_powerNext)] = m_arrow->moveRotatio();
    m_powerNext = (m_powerNext + 1) % kPowerHistory;
    m_powerCount = std::min(m_powerCount + 1, kPowerHistory);
    if (isPlaying()) playFrame();
}

void FT_TrampolineScene::playFrame() { runCountDownFrame(); }

void FT_TrampolineScene::stopPlay() {
    // The jump button stays: the game-over panel takes every touch, and a jump under way
    // still plays to its end.
    m_powerBar->setVisible(false);
    m_powerIcon->setVisible(false);
}

void FT_TrampolineScene::cleanUpBeforeResult() {
    m_jumpButton->setEnabled(false);
    m_arrow->unScheduleUpdatePosition();
    m_arrow->setInterval(0.0f);
    unschedule(schedule_selector(FT_TrampolineScene::updateScore));
}

float FT_TrampolineScene::manImageHeight() const {
    engine::Sprite* image = m_man ? m_man->getImage() : nullptr;
    return image ? image->getContentSize().height : 0.0f;
}

ProgressBar::Zone FT_TrampolineScene::zoneOfPower(float power) {
    if (power > kPerfectTop && power <= 1.0f) return ProgressBar::Zone::TooStrong;
    if (static_cast<double>(power) >= kPerfectBottom && power <= kPerfectTop) {
        return ProgressBar::Zone::Perfect;
    }
    if (power >= 0.0f && static_cast<double>(power) < kPerfectBottom)
        return ProgressBar::Zone::Weak;
    return ProgressBar::Zone::NoJump;
}

int FT_TrampolineScene::pointsFor(ProgressBar::Zone zone, float power, float barHeight) {
    if (zone == ProgressBar::Zone::Perfect) return kPerfectPoints;
    if (zone != ProgressBar::Zone::Weak) return 0;
    // Step by step in single precision: the order decides where the truncation lands.
    float points = 2.0f * power;
    points *= barHeight;
    points /= 310.0f;
    points *= 100.0f;
    points /= 10.0f;
    return static_cast<int>(points);
}

const char* FT_TrampolineScene::ratingFor(int points) {
    if (points <= 0) return "bad.png";
    if (points <= 7) return "cool.png";
    // Above 10 only a weak jump on a taller bar can score: it still missed the perfect
    // zone, so it gets the best rating of a weak jump.
    if (points != kPerfectPoints) return "great.png";
    return "perfect.png";
}

void FT_TrampolineScene::menuCallBack(engine::Object*) { jumpAt(m_arrow->moveRotatio()); }

void FT_TrampolineScene::jumpAt(float power) {
    changePrompt();
    m_points = 0;
    m_jumpButton->setEnabled(false);
    m_jumpButton->setVisible(false);

    m_power = power;

    const float fullHeight = m_topPoint.y - 0.89f * manImageHeight();
    m_man->setState(Jumper::State::JumpRequested);
    if (m_power > kPerfectTop && m_power <= 1.0f) {
        m_man->setKind(Jumper::Kind::Crash);
        m_power = 1.0f;
        m_jumpHeight = fullHeight;
    } else if (m_power >= 0.0f && m_power <= kPerfectTop) {
        m_man->setKind(Jumper::Kind::Bounce);
        m_jumpHeight = fullHeight * m_power;
    }
    m_man->setHeight(m_jumpHeight);

    runAction(engine::Sequence::create(
        engine::CallFunc::create(this,
                                 callfunc_selector(FT_TrampolineScene::unscheduleJianTouPosition)),
        engine::CallFunc::create(this, callfunc_selector(FT_TrampolineScene::updateProgramKind)),
        engine::CallFunc::create(this, callfunc_selector(FT_TrampolineScene::showAddScore)),
        engine::CallFunc::create(this, callfunc_selector(FT_TrampolineScene::updateJumperPosition)),
        engine::CallFunc::create(this, callfunc_selector(FT_TrampolineScene::playChuangAnimation)),
        engine::DelayTime::create(kBedResetDelay),
        engine::CallFunc::create(this,
                                 callfunc_selector(FT_TrampolineScene::afterJumpeAnimation))));
}

void FT_TrampolineScene::unscheduleJianTouPosition() {
    m_arrow->unScheduleUpdatePosition();
    m_arrow->setInterval(0.0f);
    m_arrow->setStep(m_arrow->getStep() + 1);
}

void FT_TrampolineScene::updateProgramKind() { m_powerBar->setZone(zoneOfPower(m_power)); }

void FT_TrampolineScene::showAddScore() {
    const float barHeight = m_powerBar->getImage()->getContentSize().height;
    m_points = pointsFor(m_powerBar->getZone(), m_power, barHeight);
    addScore(m_points);

    if (m_scorePopup && m_scorePopup->getParent()) {
        m_scorePopup->stopAllActions();
        m_scorePopup->removeFromParent();
    }
    m_scorePopup = nullptr;

    engine::Sprite* popup = engine::Sprite::create(FitnessUtil::getBoxingPath("score_plus.png"));
    popup->setPosition(0.45f * m_size.width, 0.6f * m_size.height);
    m_playLayer->addChild(popup, kPopupZ);

    FT_ImageLabelSprite* label =
        FT_ImageLabelSprite::digitLabel("score_", &FitnessUtil::getBoxingPath);
    label->setNumber(m_points, FT_ImageLabelSpriteTextAlignmentLeft);
    label->setAnchorPoint({0.0f, 0.5f});
    label->setPosition(popup->getContentSize().width, 0.0f);
    popup->addChild(label, 1);

    const engine::Vec2 at = popup->getPosition();
    popup->runAction(engine::Spawn::create(
        engine::MoveTo::create(kPopupSeconds, {at.x, at.y + m_size.height / 10.0f}),
        engine::FadeOut::create(kPopupSeconds)));
    // Opacity does not pass down to children, so the digits fade on their own.
    label->runAction(engine::FadeOut::create(kPopupSeconds));
    for (engine::Node* glyph : label->getChildren()) {
        glyph->runAction(engine::FadeOut::create(kPopupSeconds));
    }
    m_scorePopup = popup;
}

void FT_TrampolineScene::updateJumperPosition() {
    playYingZiAnimation();
    m_man->update();
}

void FT_TrampolineScene::playYingZiAnimation() {
    if (m_man->getState() != Jumper::State::JumpRequested) return;
    if (m_man->getKind() == Jumper::Kind::Crash) {
        m_shadow->runAction(engine::ScaleTo::create(0.3f, 0.3f));
    } else if (m_man->getKind() == Jumper::Kind::Bounce) {
        m_shadow->runAction(engine::Sequence::create(engine::ScaleTo::create(0.19f, 1.0f - m_power),
                                                     engine::ScaleTo::create(0.19f, 1.0f)));
    }
}

void FT_TrampolineScene::playChuangAnimation() {
    engine::Animation* bounce = engine::Animation::create();
    char file[24];
    for (int k = 1; k <= 4; ++k) {
        std::snprintf(file, sizeof file, "trampoline_%d.png", k);
        bounce->addSpriteFrameWithFileName(path(file));
    }
    bounce->setDelayPerUnit(kBedFrameSeconds);
    m_bed->runAction(engine::Animate::create(bounce));
}

void FT_TrampolineScene::afterPlayChuangAnimation() {
    // The bounce frames would run on past this reset and leave the bed dented after every
    // normal jump; the reset ends them.
    m_bed->stopAllActions();
    m_bed->setTexture(engine::TextureCache::shared().addImage(path("trampoline_1.png")));
}

engine::Vec2 FT_TrampolineScene::rockOrigin() const {
    const engine::Vec2 roof = m_roof->getPosition();
    return {roof.x, roof.y - 0.5f * m_roof->getContentSize().height};
}

void FT_TrampolineScene::afterJumpeAnimation() {
    if (m_man->getState() == Jumper::State::JumpRequested &&
        m_man->getKind() == Jumper::Kind::Crash) {
        const engine::Vec2 origin = rockOrigin();
        char file[16];
        for (int i = 0; i < kRockCount; ++i) {
            if (!m_rockInPack[static_cast<std::size_t>(i)]) continue;
            std::snprintf(file, sizeof file, "rock%d.png", i);
            const char* rockPath = path(file);
            engine::Sprite* rock = engine::Sprite::create(rockPath);
            (void)randomDraw();  // drawn and dropped: the side comes from the next draw
            const float side = randomDraw() > 50 ? 1.0f : -1.0f;
            const float spread = static_cast<float>(randomDraw() % 100) * 0.01f;
            rock->setPosition(origin.x + side * rock->getContentSize().width * spread, origin.y);
            m_playLayer->addChild(rock, kRockZ);
            m_rocks.push_back(rock);
            stonAnimation(rock);
        }
        // The rating comes at once, the knock-out 0.8 s later.
        showLever(0);
        runAction(engine::Sequence::create(
            engine::DelayTime::create(kKnockOutDelay),
            engine::CallFunc::create(this, callfunc_selector(FT_TrampolineScene::jumperDie))));
    } else {
        afterPlayChuangAnimation();
        runAction(engine::Sequence::create(engine::DelayTime::create(kRatingAfterBounce),
                                           engine::CallFunc::create([this] { showLever(0); })));
    }
}

void FT_TrampolineScene::stonAnimation(engine::Node* rock) {
    const engine::Vec2 origin = rockOrigin();
    const engine::Vec2 p = rock->getPosition();
    const float angle = static_cast<float>(randomDraw() % 360);
    const float duration = static_cast<float>(randomDraw() % 5) * 0.1f;
    const float side = randomDraw() % 100 <= 50 ? -1.0f : 1.0f;
    const float endX =
        origin.x + side * m_size.width * (static_cast<float>(randomDraw() % 100) * 0.01f);
    const float endY =
        origin.y - m_size.height * (static_cast<float>(randomDraw() % 50) * 0.01f + 0.615f);

    engine::BezierConfig curve;
    curve.controlPoint1 = p;
    curve.controlPoint2 = {p.x + (endX + 50.0f - p.x) * 0.5f,
                           p.y + (endY + 150.0f - p.y) * 0.5f + 200.0f};
    curve.endPosition = {endX - 30.0f,
                         endY + static_cast<float>(static_cast<int>(0.5f * manImageHeight()))};
    rock->setRotation(0.0f);
    rock->runAction(engine::Spawn::create(engine::BezierTo::create(duration, curve),
                                          engine::RotateTo::create(duration, angle)));
}

void FT_TrampolineScene::showLever(int) {
    engine::Sprite* rating = engine::Sprite::create(path(ratingFor(m_points)));
    rating->setPosition(0.5f * m_size.width, 0.5f * m_size.height);
    rating->setScale(0.0f);
    m_ratingLayer->addChild(rating, kRatingZ);
    rating->runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, 1.0f),
                                               engine::DelayTime::create(0.6f),
                                               engine::ScaleTo::create(0.2f, 0.0f)));
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kButtonBackDelay),
        engine::CallFunc::create(this, callfunc_selector(FT_TrampolineScene::setMenuEnableFalse)),
        engine::CallFunc::create(this,
                                 callfunc_selector(FT_TrampolineScene::updateJianTouPosition))));
}

void FT_TrampolineScene::jumperDie() {
    if (engine::Sprite* image = m_man->getImage()) {
        image->runAction(engine::Sequence::create(
            engine::FadeOut::create(0.08f),
            engine::CallFunc::create(this, callfunc_selector(FT_TrampolineScene::jumerRescue))));
    }
    for (engine::Sprite* rock : m_rocks) rock->runAction(engine::FadeOut::create(0.2f));
    m_rocks.clear();
}

void FT_TrampolineScene::jumerRescue() {
    if (engine::Sprite* image = m_man->getImage()) {
        // Its own fade is what called us: it must outlive this call.
        image->retain();
        image->autorelease();
        image->removeFromParent();
        m_man->clearImage();
    }
    m_man = newMan();
    m_shadow->stopAllActions();
    m_shadow->setScale(0.3f);
    m_shadow->runAction(
        engine::Spawn::create(engine::FadeIn::create(0.2f), engine::ScaleTo::create(0.2f, 1.0f)));
    m_bed->setTexture(engine::TextureCache::shared().addImage(path("trampoline_1.png")));
}

void FT_TrampolineScene::setMenuEnableFalse() {
    m_jumpButton->setVisible(true);
    m_jumpButton->setEnabled(true);
}

void FT_TrampolineScene::updateJianTouPosition() {
    m_arrow->setInterval(JianTou::kEveryFrame);
    m_arrow->scheduleUpdatePosition();
}

void FT_TrampolineScene::playBody(const engine::BodySample& sample) {
    const TrampolineJumpRecogniser::Jump jump = m_cameraJumps.feed(sample);
    if (!jump.jumped || !isPlaying() || !m_jumpButton->isEnabled() || !m_jumpButton->isVisible()) {
        return;
    }
    if (m_powerCount == 0) {
        jumpAt(m_arrow->moveRotatio());
        return;
    }
    const double frames =
        jump.lateSeconds / engine::Director::getInstance()->getAnimationInterval();
    const int back = std::clamp(static_cast<int>(std::lround(frames)), 0, m_powerCount - 1);
    jumpAt(m_powerHistory[static_cast<std::size_t>((m_powerNext - 1 - back + kPowerHistory) %
                                                   kPowerHistory)]);
}
