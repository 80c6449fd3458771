/*
 * Draws the map from the progress values loaded at the start of initScene(), then turns a tap into
 * a walk and the walk into a scene change. Both kinds of button end in chooseStation(), which
 * starts the walk through ClickProcess(); update() counts its frames and GotoRemider() pushes the
 * instruction page. While m_walking is set, further taps are ignored. The steps of initScene()
 * depend on their order, because the buttons are enabled from values that a later step moves on.
 */
#include "flow/FT_MapScene.hpp"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/actions/Blink.hpp"
#include "engine/actions/MoveTo.hpp"
#include "engine/actions/RepeatForever.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/core/Director.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Menu.hpp"
#include "engine/scene/MenuItemImage.hpp"
#include "engine/scene/ProgressTimer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/TransitionScene.hpp"
#include "flow/FT_GameConfig.hpp"
#include "flow/FT_Progress.hpp"
#include "flow/FT_Reminder.hpp"
#include "flow/FT_StationRegistry.hpp"
#include "shell/bridge/PXAD.hpp"
#include "toolkit/FT_ImageLabelSprite.hpp"
#include "toolkit/FitnessUtil.hpp"
#include "toolkit/SHBgLayer.hpp"

namespace {

constexpr const char* kClickSound = "sub_button.wav";
constexpr float kWalkSeconds = 0.5f;
constexpr float kReminderMoveInSeconds = 0.2f;

// The look picks the picture: 1 is the open station, 2 the blinking marker, 3 the closed station.
// The number is appended to the row's stem, so look 3 ends in "3.png".
std::string stationImage(int station, int look) {
    return std::string(FT_StationRegistry::station(FT_StationId::fromIndex(station)).mapStem) +
           std::to_string(look) + ".png";
}

FT_ImageLabelSprite* digitLabel(const char* imagePrefix, int value) {
    FT_ImageLabelSprite* label = FT_ImageLabelSprite::digitLabel(imagePrefix);
    label->setNumber(value, FT_ImageLabelSpriteTextAlignmentLeft);
    return label;
}

}  // namespace

engine::Scene* FT_MapScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    FT_MapScene* layer = FT_MapScene::create();
    scene->addChild(SHBgLayer::layerWithFile("mapbg.png"), 0);
    scene->addChild(layer, 0);
    // The info layer becomes a sibling of the map, not a child, so the map's scale and placement
    // do not apply to it. The scene has to hold it before the reset below, which gives up the
    // map's own reference.
    scene->addChild(layer->m_infoLayer.get(), 0);
    layer->m_infoLayer.reset();
    return scene;
}

FT_MapScene* FT_MapScene::create() { return engine::createAutoreleased<FT_MapScene>(); }

bool FT_MapScene::init() {
    if (!FT_BaseLayer::init()) return false;
    PXAD::showAD(false);
    PXAD::logFlurryEvent("FT_MapScene");

    m_layoutSize = engine::Size{320.0f, 480.0f};
    m_winSize = engine::Director::getInstance()->getWinSize();
    // Wider windows spread the stations sideways: at 960 the factor is 1.5, so a table x of 100
    // counts as 150. Up to 640 the factor stays 1.
    m_horizontalFactor = m_winSize.width > 640.0f ? m_winSize.width / 640.0f : 1.0f;

    m_infoLayer = engine::Layer::create();
    m_pictureItems.reserve(FT_StationId::kCount);
    m_levelItems.reserve(FT_StationId::kCount);

    FitnessUtil::scaleLayerToMiddleBottom(this, m_layoutSize);
    // The map is placed against the bottom of the screen and the info panel against the top, so
    // each needs a layer of its own.
    FitnessUtil::scaleLayerToMiddleTop(m_infoLayer.get(), m_layoutSize);

    // The info layer and the stretch factor must be set by now: initManInfo() adds its panel to
    // the one, and stationPoint() uses the other.
    initScene();
    setTouchEnabled(true);
    scheduleUpdate();
    return true;
}

void FT_MapScene::onEnterTransitionDidFinish() {
    FT_BaseLayer::onEnterTransitionDidFinish();
    // Every way back to the map builds a new one on top of the finished round's scenes;
    // nothing below can be returned to any more, so the stack stays one map deep.
    engine::Director::getInstance()->dropSuspendedScenes();
}

void FT_MapScene::initScene() {
    // The store is a file that can be damaged or edited: indexes are clamped on the way in,
    // so a bad value can open too much or too little but never read past a table.
    FT_Progress::loadMapCopies();
    // Read before the figure is created, since initManSprite() places it by this index.
    m_lastStation = FT_Progress::lastChosenStation();

    initButtonPic();
    initButton();
    initManSprite();
    // The level buttons were enabled from the stored value; from here on the newest open
    // station counts as reached, so its picture can be walked to before its first visit.
    FT_Progress::reachNewestStation();
    initManInfo();
}

engine::Vec2 FT_MapScene::stationPoint(int x, int y) const {
    // The stretch applies to x alone; y goes through the same conversion without it.
    return {FitnessUtil::dynamicValue(static_cast<float>(x) * m_horizontalFactor),
            FitnessUtil::dynamicValue(static_cast<float>(y))};
}

void FT_MapScene::initButtonPic() {
    engine::Menu* menu = engine::Menu::create();
    for (int i = 0; i < FT_StationId::kCount; ++i) {
        const std::string normal = stationImage(i, 1);
        const std::string closed = stationImage(i, 3);
        engine::MenuItemImage* item =
            engine::MenuItemImage::create(normal.c_str(), normal.c_str(), closed.c_str(), this,
                                          menu_selector(FT_MapScene::clickButtonPic));
        item->setTag(i);
        const engine::Vec2 at = stationPoint(buttonPicPosX[i], buttonPicPosY[i]);
        item->setPosition(at);
        // With blinkStageId at 2, pictures 0, 1 and 2 can be tapped and the rest show their closed
        // look.
        if (i > blinkStageId) item->setEnabled(false);
        if (isBlink == kStationUnvisited && i == blinkStageId) {
            m_blinkMarker = engine::Sprite::create(stationImage(i, 2).c_str());
            m_blinkMarker->setPosition(at);
            // Layer 3 puts the marker over the picture menu at 2 and under the figure at 6.
            addChild(m_blinkMarker, 3);
            m_blinkMarker->runAction(engine::RepeatForever::create(engine::Blink::create(0.5f, 2)));
        }
        m_pictureItems.emplace_back(item);
        menu->addChild(item);
    }
    menu->setPosition(0, 0);
    addChild(menu, 2, kPictureMenuTag);
}

void FT_MapScene::initButton() {
    engine::Menu* menu = engine::Menu::create();
    for (int i = 0; i < FT_StationId::kCount; ++i) {
        // The look follows blinkStageId, while enabling further down follows curStageId. With
        // curStageId at 1 and blinkStageId at 2, button 2 is drawn open but does not react,
        // whereas picture 2 does.
        const bool open = i <= blinkStageId;
        engine::MenuItemImage* item = engine::MenuItemImage::create(
            open ? "anniu2.png" : "anniu1.png", open ? "anniu2_1.png" : "anniu1_1.png", this,
            menu_selector(FT_MapScene::clickButton));
        // Level buttons carry the station index plus 10, so station 3 has tag 13; clickButton()
        // takes the offset off again. Picture items use the bare index.
        item->setTag(i + kLevelItemTagOffset);
        item->setPosition(stationPoint(buttonPX[i], buttonPY[i]));
        m_itemSize = item->getContentSize();
        const float bw = m_itemSize.width;
        const float bh = m_itemSize.height;

        const std::string number = "stageNum_" + std::to_string(i) + ".png";
        engine::Sprite* numberSprite = engine::Sprite::create(number.c_str());
        // This and the positions below are fractions of the button's size, so they follow its
        // artwork.
        numberSprite->setPosition(0.5f * bw, 0.5f * bh);
        item->addChild(numberSprite, 0);

        engine::Sprite* lvBar = engine::Sprite::create("lvbar.png");
        lvBar->setPosition(0.5f * bw, 0.02f * bh);
        // A negative order draws the bar behind the button's other children.
        item->addChild(lvBar, -1);

        engine::Sprite* lvText = engine::Sprite::create("stagelv.png");
        lvText->setPosition(0.4f * bw, 0.02f * bh);
        item->addChild(lvText, 0);

        FT_ImageLabelSprite* level = digitLabel("stageLvNum_", needLevel[i]);
        level->setPosition(0.55f * bw, -0.11f * bh);
        item->addChild(level, 0);

        if (curStageId < i) item->setEnabled(false);
        m_levelItems.emplace_back(item);
        menu->addChild(item);
    }
    menu->setPosition(0, 0);
    addChild(menu, 2, kLevelMenuTag);
}

void FT_MapScene::initManSprite() {
    m_man = engine::Sprite::create("xman.png");
    const engine::Size size = m_man->getContentSize();
    // Before the course begins the figure stands in the layer's lower left corner, moved in by
    // half its size so that it shows whole. Afterwards it waits at the station chosen last.
    if (played == kCourseNotBegun) {
        m_man->setPosition(0.5f * size.width, 0.5f * size.height);
    } else {
        m_man->setPosition(
            stationPoint(buttonPicPosX[m_lastStation], buttonPicPosY[m_lastStation]));
    }
    m_walking = false;
    addChild(m_man, 6);
}

void FT_MapScene::initManInfo() {
    // Past the last level the newest station index is one beyond the tables; the panel then
    // shows the last level, whose bar is full by then.
    const int level = FT_StationId::fromIndex(curStageId).index();

    engine::Sprite* panel = engine::Sprite::create("touxiang.png");
    const engine::Size p = panel->getContentSize();
    // Half its size in from the left and top edges puts the panel flush in the upper left corner
    // of the 320 by 480 layout.
    panel->setPosition(0.5f * p.width, m_layoutSize.height - 0.5f * p.height);

    engine::Sprite* caption = engine::Sprite::create("renlv.png");
    caption->setPosition(0.55f * p.width, 0.6f * p.height);
    panel->addChild(caption);

    FT_ImageLabelSprite* number = digitLabel("renLvNum_", needLevel[level]);
    number->setPosition(0.65f * p.width, 0.4f * p.height);
    panel->addChild(number);

    m_barFrame = engine::Sprite::create("jingyantiao1.png");
    m_barFrame->setPosition(0.65f * p.width, 0.35f * p.height);
    m_barFrame->setVisible(true);
    panel->addChild(m_barFrame, 0, kBarFrameTag);

    const engine::Size f = m_barFrame->getContentSize();
    m_calorieBar = engine::ProgressTimer::create(engine::Sprite::create("jingyantiao2.png"));
    const engine::Size c = m_calorieBar->getContentSize();
    // A midpoint at the left and a change rate along x alone make the bar fill from left to right.
    m_calorieBar->setMidpoint({0.0f, 0.0f});
    m_calorieBar->setBarChangeRate({1.0f, 0.0f});
    m_calorieBar->setAnchorPoint({0.0f, 0.0f});
    m_calorieBar->setPosition((f.width - c.width) * 0.5f, (f.height - c.height) * 0.55f);
    m_barFrame->addChild(m_calorieBar);

    // 64-bit so that an edited, huge calorie total cannot overflow; in range it is the same
    // integer arithmetic.
    const std::int64_t banked =
        std::int64_t{FT_Progress::calories()} - ft::caloriesBelowLevel(level);
    // If the levels below need 300 calories, this one needs 200 and 350 are stored, then 50 are
    // banked and the bar shows 25. Multiplying before dividing matters, as 50 / 200 in integers
    // would be 0. The clamp below turns a total short of the lower levels into 0 and a surplus
    // into 100.
    const std::int64_t percent = banked * 100 / needLevelCalorie[level];
    m_calorieBar->setPercentage(static_cast<float>(std::clamp<std::int64_t>(percent, 0, 100)));

    m_infoLayer->addChild(panel, 3);
}

void FT_MapScene::clickButtonPic(engine::Object* sender) {
    chooseStation(static_cast<engine::Node*>(sender)->getTag());
}

void FT_MapScene::clickButton(engine::Object* sender) {
    chooseStation(static_cast<engine::Node*>(sender)->getTag() - kLevelItemTagOffset);
}

void FT_MapScene::chooseStation(int station) {
    // A second tap during a walk would change the target and start another move, so it is dropped
    // before the sound plays.
    if (m_walking) return;
    engine::AudioEngine::shared().playEffect(kClickSound);
    // The test below and the walk both read goGameId, so the choice has to be made first. A
    // station beyond curStageId gives the click sound but no walk.
    FT_Progress::chooseStation(FT_StationId::fromIndex(station));
    if (curStageId >= goGameId) ClickProcess();
}

void FT_MapScene::ClickProcess() {
    m_man->runAction(engine::MoveTo::create(
        kWalkSeconds, stationPoint(buttonPicPosX[goGameId], buttonPicPosY[goGameId])));
    m_walking = true;

    // The visit counts from the start of the walk, not from the arrival. The marker's pointer is
    // cleared along with its removal, because the map holds no reference that would keep the
    // sprite alive.
    if (isBlink == kStationUnvisited && goGameId == blinkStageId) {
        if (m_blinkMarker) {
            m_blinkMarker->removeFromParent();
            m_blinkMarker = nullptr;
        }
        FT_Progress::recordFirstVisit();
    }
}

void FT_MapScene::update(float) {
    if (!m_walking) return;
    // The walk is timed in updates while the figure moves in seconds; the two match at 60 updates
    // a second, where 30 frames last 0.5 s. The count returns to 0 at the end, so another walk
    // gets its full length.
    if (++m_walkFrames < kWalkFrames) return;
    m_walking = false;
    m_walkFrames = 0;
    GotoRemider();
}

void FT_MapScene::GotoRemider() {
    // Recorded before the page opens, so that a map built later puts the figure at this station.
    FT_Progress::recordChosenStation();
    // The instruction page takes station numbers from 1, so index 0 is passed as 1.
    engine::Director::getInstance()->pushScene(engine::TransitionMoveInB::create(
        kReminderMoveInSeconds, FT_Reminder::scene(goGameId + 1)));
}
