/*
 * Builds the display over a round and redraws it from values the game pushes in. creatUILayer()
 * stores the mode, then init() builds the pause button and whichever of the timer and score that
 * mode calls for. getScoreAndTimer() just stores numbers, and update() turns them into pictures.
 * The labels exist only in the modes that show them, so update() repeats the conditions init()
 * used to create them.
 */
#include "flow/FT_CommonBgLayer.hpp"

#include <cstdio>
#include <string>

#include "engine/audio/AudioEngine.hpp"
#include "engine/core/Director.hpp"
#include "engine/scene/Menu.hpp"
#include "engine/scene/MenuItemImage.hpp"
#include "engine/scene/Sprite.hpp"
#include "flow/FT_Pause.hpp"
#include "shell/bridge/PXAD.hpp"
#include "toolkit/FT_ImageLabelSprite.hpp"
#include "toolkit/FitnessUtil.hpp"

namespace {

// Heights in the 480-unit box: the timer row, and the pause button 10 units below it.
constexpr float kTimerRow = 0.83f;
constexpr float kScoreRow = 0.85f;
constexpr float kScoreLabelRow = 0.86f;
constexpr float kCountUpLabelRow = 0.7f;

}  // namespace

FT_CommonBgLayer* FT_CommonBgLayer::creatUILayer(bool showTimer, int countUp, int timerStart) {
    // The mode and starting time must be in place before init(), which reads them to choose what
    // to build and to draw the first time text.
    auto* hud = new FT_CommonBgLayer();
    hud->m_showTimer = showTimer;
    hud->m_countUp = countUp;
    hud->m_timer = timerStart;
    hud->autorelease();
    // No failure path of its own: a HUD that cannot build its pictures still takes values.
    hud->init();
    return hud;
}

// Both divisions cut off rather than round, so for a count of zero or more the tenths stay within
// 0 to 9. 754 frames give 12 seconds with 34 frames over, hence "12.5s"; 599 frames give "09.9s",
// not "10.0s".
FT_CommonBgLayer::TimeText FT_CommonBgLayer::timeText(int frames) {
    const int seconds = frames / 60;
    const int tenths = (frames - 60 * seconds) / 6;
    TimeText text{};
    std::snprintf(text.data(), text.size(), seconds > 9 ? "%d.%ds" : "0%d.%ds", seconds, tenths);
    return text;
}

bool FT_CommonBgLayer::init() {
    PXAD::showInmobi(true);
    if (!engine::Layer::init()) return false;

    m_designSize = engine::Size(320.0f, 480.0f);
    // Everything visible hangs from this scaled layer, so the positions below are in 320 by 480
    // design units whatever the screen size.
    m_uiLayer = engine::Layer::create();
    FitnessUtil::scaleLayerToMiddleTop(m_uiLayer, m_designSize);
    addChild(m_uiLayer, 5);

    // The host draws its banner over this strip, so it spans the whole top edge.
    engine::Sprite* adStrip = engine::Sprite::create("ui_ad.png");
    const engine::Size adSize = adStrip->getContentSize();
    adStrip->setPosition(m_designSize.width * 0.5f, m_designSize.height - adSize.height * 0.5f);
    // Stretches the width alone, so the height used for the position above still holds. A picture
    // 480 wide gets a scale of about 0.67; one without width is left as it is, which avoids
    // dividing by zero.
    if (adSize.width > 0) adStrip->setScaleX(m_designSize.width / adSize.width);
    m_uiLayer->addChild(adStrip);

    engine::MenuItemImage* pauseButton = engine::MenuItemImage::create(
        FitnessUtil::getUICommonPath("zanting1.png"), FitnessUtil::getUICommonPath("zanting2.png"),
        this, menu_selector(FT_CommonBgLayer::Pause));
    // Kept because initCountDown() places the timer against this button, so the button has to be
    // built before the timer.
    m_pauseButtonSize = pauseButton->getContentSize();
    pauseButton->setPosition(m_designSize.width - m_pauseButtonSize.width * 0.5f,
                             m_designSize.height * kTimerRow - 10.0f);
    engine::Menu* menu = engine::Menu::create(pauseButton);
    // With the menu at the origin, the button's own position is also its position in the design
    // box.
    menu->setPosition(0, 0);
    m_uiLayer->addChild(menu);

    if (m_showTimer) {
        if (m_countUp != 0)
            initCountUp();
        else
            initCountDown();
    }
    if (m_countUp == 0) initScore();

    scheduleUpdate();
    return true;
}

// The label is a child of the timer picture here, so setTimeLabel() places it by fractions of
// m_timerBgSize. That size must therefore be stored before setTimeLabel() runs.
void FT_CommonBgLayer::initCountDown() {
    engine::Sprite* background =
        engine::Sprite::create(FitnessUtil::getUICommonPath("jishiqi.png"));
    m_timerBgSize = background->getContentSize();
    // Right edge against the pause button's left edge.
    background->setPosition(
        (m_designSize.width - m_pauseButtonSize.width) - m_timerBgSize.width * 0.5f,
        m_designSize.height * kTimerRow);
    m_uiLayer->addChild(background);

    m_timeLabel = FT_ImageLabelSprite::digitLabel("blackNum_", &FitnessUtil::getUICommonPath,
                                                  "blackDian.png", "blackS.png");
    setTimeLabel();
    background->addChild(m_timeLabel);
}

// Unlike the count-down, the label joins the UI layer rather than the picture, because
// setTimeLabel() gives it design-box coordinates in this mode: x 160, y 336, below the picture's
// centre at about 398.
void FT_CommonBgLayer::initCountUp() {
    engine::Sprite* background = engine::Sprite::create(FitnessUtil::getUICommonPath("time.png"));
    m_timerBgSize = background->getContentSize();
    background->setPosition(m_designSize.width * 0.5f, m_designSize.height * kTimerRow);
    m_uiLayer->addChild(background);

    m_timeLabel = FT_ImageLabelSprite::digitLabel("timeNum_", &FitnessUtil::getUICommonPath,
                                                  "Timedian.png", "TimeS.png");
    setTimeLabel();
    m_uiLayer->addChild(m_timeLabel);
}

void FT_CommonBgLayer::initScore() {
    engine::Sprite* background = engine::Sprite::create(FitnessUtil::getUICommonPath("score.png"));
    const engine::Size bg = background->getContentSize();
    background->setPosition(bg.width * 0.6f, m_designSize.height * kScoreRow);
    m_uiLayer->addChild(background);

    m_scoreLabel = FT_ImageLabelSprite::digitLabel("scoreNum_", &FitnessUtil::getUICommonPath);
    m_scoreLabel->setScale(0.8f);
    // The label hangs two picture heights below its row: with a picture 30 units high, its centre
    // is at 412.8 - 60 = 352.8.
    m_scoreLabel->setPosition(bg.width * 0.6f,
                              m_designSize.height * kScoreLabelRow - bg.height * 2);
    m_scoreLabel->setNumber(m_score, FT_ImageLabelSpriteTextAlignmentCenter);
    m_uiLayer->addChild(m_scoreLabel);
}

void FT_CommonBgLayer::setTimeLabel() {
    const TimeText text = timeText(m_timer);
    FT_ImageLabelSpriteTextAlignment alignment;
    if (m_countUp != 0) {
        m_timeLabel->setPosition(m_designSize.width * 0.5f, m_designSize.height * kCountUpLabelRow);
        alignment = FT_ImageLabelSpriteTextAlignmentCenter;
    } else {
        m_timeLabel->setPosition(m_timerBgSize.width * 0.1f, m_timerBgSize.height * 0.33f);
        alignment = FT_ImageLabelSpriteTextAlignmentLeft;
    }
    m_timeLabel->setTextWithSpace(text.data(), 0, FT_ImageLabelSpriteFileTypeFile, alignment);
}

void FT_CommonBgLayer::getScoreAndTimer(int time, int score) {
    m_timer = time;
    m_score = score;
}

// The elapsed time is ignored: the HUD never advances the timer itself, it shows the frame count
// it was last given. A negative score leaves the number already on the label.
void FT_CommonBgLayer::update(float) {
    if (m_showTimer) setTimeLabel();
    if (m_countUp == 0 && m_score >= 0) {
        m_scoreLabel->setNumber(m_score, FT_ImageLabelSpriteTextAlignmentCenter);
    }
}

void FT_CommonBgLayer::Pause(engine::Object*) {
    // Stopping comes first, or it would cut off the button's own click as well.
    engine::AudioEngine::shared().stopAllEffects();
    engine::AudioEngine::shared().playEffect("sub_button.wav");
    // No transition: the round freezes on the frame of the press.
    engine::Director::getInstance()->pushScene(FT_Pause::scene());
}
