/*
 * Runs the boxing round: a timer tick moves one sandbag among three strips, and punches are judged
 * against the place it is at. Taps and camera punches both go through menuCallBack, which compares
 * the button's place with m_currentPlace and leads to a point or a miss. The tick keeps
 * m_currentPlace in step with the sandbags' show flags, and schedules itself again with a freshly
 * drawn delay. Places count from 1 throughout, and index() turns them into array positions. The
 * round clock runs apart from the tick, in playFrame.
 */
#include "games/boxing/FT_BoxingScene.hpp"

#include <string>

#include "engine/actions/FadeTo.hpp"
#include "engine/actions/MoveTo.hpp"
#include "engine/actions/Sequence.hpp"
#include "engine/actions/Spawn.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Menu.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "games/FT_GameSceneBuilder.hpp"
#include "toolkit/FitnessUtil.hpp"
#include "toolkit/SHMenuLockItemImage.hpp"

namespace {

// Three separate orders: strips, flash, sandbags (4 to 6) and effects share the ring layer, the
// menu, front picture and hint share the control layer, and the digit is a child of the plus sign.
// The flash thus lies above the strips but behind the sandbags.
constexpr int kStripZ = 1;
constexpr int kFlashZ = 2;
constexpr int kFirstSandbagZ = 4;
constexpr int kEffectZ = 7;
constexpr int kMenuZ = 2;
constexpr int kFrontZ = 3;
constexpr int kHintZ = 5;
constexpr int kPlusDigitZ = 1;

constexpr float kEffectRiseSeconds = 0.3f;
constexpr float kMissFadeSeconds = 0.1f;
constexpr float kFlashInSeconds = 0.2f;
constexpr float kFlashOutSeconds = 0.1f;

const char* const kStripFiles[FT_BoxingScene::kPlaces] = {"bg1_1.png", "bg1_2.png", "bg1_3.png"};
const char* const kSandbagFiles[FT_BoxingScene::kPlaces] = {"sd1_1.png", "sd2_1.png", "sd3_1.png"};
const char* const kMissSounds[FT_BoxingScene::kPlaces] = {"danche1.mp3", "danche2.mp3",
                                                          "danche3.mp3"};
constexpr const char* kHitSound = "shadai.mp3";

}  // namespace

FT_BoxingScene::FT_BoxingScene() : FT_MiniGameContract(FT_StationId::fromGameId(kGameId)) {}

FT_BoxingScene* FT_BoxingScene::create() { return engine::createAutoreleased<FT_BoxingScene>(); }

engine::Scene* FT_BoxingScene::scene() {
    FT_BoxingScene* game = create();
    if (!game) return nullptr;
    return FT_GameSceneBuilder(game)
        .gameLayer(0)
        .layer(game->m_ringLayerHold, 0)
        .layer(game->m_controlLayerHold, 0)
        .layer(game->m_spareLayerHold, 0)
        .hud(3)
        .finish();
}

bool FT_BoxingScene::init() {
    if (!initContract()) return false;
    // The tick and the miss sound draw through m_draw, so it has to be set before play starts.
    m_draw = &FitnessUtil::createRandomInt;

    m_controlLayerHold = engine::Layer::create();
    m_spareLayerHold = engine::Layer::create();
    m_ringLayerHold = engine::Layer::create();
    m_controlLayer = m_controlLayerHold.get();
    m_spareLayer = m_spareLayerHold.get();
    m_ringLayer = m_ringLayerHold.get();
    // The layers are stretched over the screen from the size of the picture set, so the
    // layout inside them is that size too: 320 by 480, or twice that for the large set.
    const float unit = FitnessUtil::shouldShowHighRetinaImages() ? 2.0f : 1.0f;
    m_designSize = engine::Size{320.0f * unit, 480.0f * unit};
    for (engine::Layer* layer : {m_ringLayer, m_controlLayer, m_spareLayer}) {
        FitnessUtil::scaleLayerToFullScreen(layer);
    }
    const float h = m_designSize.height;

    // Lays the strips edge to edge by their picture widths. With widths of 100 and 120 the first
    // two centres are at 50 and 160. Buttons and sandbags take their x from these strips through
    // stripCentre, so this loop must come first.
    float left = 0.0f;
    for (int place = 1; place <= kPlaces; ++place) {
        engine::Sprite* strip = engine::Sprite::create(station().path(kStripFiles[index(place)]));
        const float w = strip->getContentSize().width;
        strip->setPosition(left + 0.5f * w, 0.5f * h);
        left += w;
        m_ringLayer->addChild(strip, kStripZ);
        m_strips[index(place)] = strip;
    }

    engine::Menu* menu = engine::Menu::create();
    for (int place = 1; place <= kPlaces; ++place) {
        SHMenuLockItemImage* button = SHMenuLockItemImage::createLockItem(
            station().path("an_1.png"), station().path("an_2.png"), station().path("an_2.png"),
            this, menu_selector(FT_BoxingScene::menuCallBack));
        if (!button) return false;
        // Places 1, 2 and 3 get tags 6000, 6001 and 6002; menuCallBack turns the tag back into the
        // place.
        button->setTag(kFirstButtonTag + place - 1);
        button->setPosition(stripCentre(place), 0.5f * button->getContentSize().height);
        menu->addChild(button);
        m_buttons[index(place)] = button;
    }
    // With the menu at the origin, a button's position is also its position in the control layer,
    // which hintPosition relies on to place the hand.
    menu->setPosition(0, 0);
    m_controlLayer->addChild(menu, kMenuZ);

    for (int place = 1; place <= kPlaces; ++place) {
        SandbagSprite* sandbag =
            SandbagSprite::createWithFile(station().path(kSandbagFiles[index(place)]));
        if (!sandbag) return false;
        sandbag->setPosition(stripCentre(place),
                             0.5f * m_strips[index(place)]->getContentSize().height);
        m_ringLayer->addChild(sandbag, kFirstSandbagZ + place - 1);
        // Both flags start off and are always changed together: the show flag is what the tick
        // searches by, visibility is what the player sees.
        sandbag->setIsShow(false);
        sandbag->setVisible(false);
        m_sandbags[index(place)] = sandbag;
    }

    engine::Sprite* front = engine::Sprite::create(station().path("bg_2.png"));
    front->setAnchorPoint({0.0f, 0.0f});
    front->setPosition(0.0f, 0.0f);
    m_controlLayer->addChild(front, kFrontZ);
    return true;
}

void FT_BoxingScene::setRandomDraw(const SandbagSprite::RandomDraw& draw) {
    m_draw = draw;
    // Reaches into the sandbags, so it may be called only after init has filled the array.
    for (SandbagSprite* sandbag : m_sandbags) sandbag->setRandomDraw(draw);
}

// Sums the widths of the strips before this one, so place 1 gives 0 and place 3 the first two
// widths together.
float FT_BoxingScene::stripLeft(int place) const {
    float left = 0.0f;
    for (int p = 1; p < place; ++p) left += m_strips[index(p)]->getContentSize().width;
    return left;
}

float FT_BoxingScene::stripCentre(int place) const {
    return m_strips[index(place)]->getPositionX();
}

engine::Vec2 FT_BoxingScene::hintPosition(int place) const {
    // The hand's picture has the fingertip at its centre (the hand hangs below and right of
    // it), so the fingertip goes on the button itself. An offset down and to the right
    // would hang the hand off the bottom edge of the screen, where a child cannot see it.
    return m_buttons[index(place)]->getPosition();
}

void FT_BoxingScene::startPlay() {
    scheduleUpdate();
    SandbagSprite* first = getSandbag(1);
    first->setIsShow(true);
    first->setVisible(true);
    // Must name the sandbag just shown, or punches before the first tick would be judged against
    // the wrong place.
    m_currentPlace = 1;
    schedule(schedule_selector(FT_BoxingScene::scheduleShowSandbag), kFirstTickSeconds);
    // Puts the hand up only if there is none yet and it has not been dismissed, so another start
    // does not bring it back or double it.
    if (!m_tapHint.sprite() && !m_tapHint.isDismissed()) {
        m_tapHint.show(m_controlLayer, hintPosition(1), kHintZ, kHintSecondsPerFrame);
    }
}

void FT_BoxingScene::playFrame() { runCountDownFrame(); }

void FT_BoxingScene::stopPlay() {
    // The sandbag goes on moving under the game-over panel; only the punches stop.
    for (engine::MenuItem* button : m_buttons) button->setEnabled(false);
}

void FT_BoxingScene::scheduleShowSandbag(float) {
    // A scheduled selector repeats at its old interval, so it is taken off here and put back at
    // the end with the new delay.
    unschedule(schedule_selector(FT_BoxingScene::scheduleShowSandbag));

    m_nextPlace = m_draw(1, kPlaces);
    // Only places 1 and 2 are searched; if neither is shown, the sandbag is taken to be at place
    // 3.
    int current = kPlaces;
    for (int place = 1; place < kPlaces; ++place) {
        if (getSandbag(place)->getIsShow()) {
            current = place;
            break;
        }
    }
    // A first draw of another place keeps the sandbag where it is; drawing its own place
    // moves it to one of the other two. So it stays two times in three.
    if (m_nextPlace == current) {
        while (m_nextPlace == current) m_nextPlace = m_draw(1, kPlaces);
        current = m_nextPlace;
    }

    // Hiding all three before showing one keeps exactly one out, whether it moved or stayed.
    for (SandbagSprite* sandbag : m_sandbags) {
        sandbag->setIsShow(false);
        sandbag->setVisible(false);
        sandbag->clearSparks();
    }
    SandbagSprite* out = getSandbag(current);
    out->setIsShow(true);
    out->setVisible(true);
    m_currentPlace = current;
    // The hand follows the sandbag until the first punch removes it; after that there is no sprite
    // to move.
    if (engine::Sprite* hand = m_tapHint.sprite()) hand->setPosition(hintPosition(current));

    const int n = m_draw(1, 3);
    schedule(schedule_selector(FT_BoxingScene::scheduleShowSandbag),
             0.1f * static_cast<float>(n) + 0.2f);
}

void FT_BoxingScene::menuCallBack(engine::Object* sender) {
    const auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    // Undoes the numbering from init: tag 6002 gives place 3. Any other tag falls outside 1 to 3
    // and is ignored.
    const int place = button->getTag() - kFirstButtonTag + 1;
    if (place < 1 || place > kPlaces) return;

    m_tapHint.dismissAndRemove();

    SandbagSprite* sandbag = getSandbag(place);
    // The punched place reacts before the hit is judged, so this also runs for a sandbag that is
    // hidden.
    sandbag->runReactionAnimation();
    sandbag->addQuanTouAnimation();
    if (place == m_currentPlace) {
        showAddScore(place);
        return;
    }

    // A faded miss picture stays in the ring layer until the next miss takes it out, so there is
    // at most one.
    if (m_missEffect && m_missEffect->getParent()) m_missEffect->removeFromParent();
    m_missEffect = nullptr;
    engine::AudioEngine::shared().playEffect(kMissSounds[index(m_draw(1, 3))]);
    const float h = m_designSize.height;
    const float x = stripCentre(place);
    engine::Sprite* miss = engine::Sprite::create(station().path("miss.png"));
    miss->setPosition(x, 0.6f * h);
    m_ringLayer->addChild(miss, kEffectZ);
    // Both actions run at once, and the fade is over after a third of the rise. At a height of 480
    // the picture sets out from 288 towards 432 and is gone at about 336.
    miss->runAction(engine::MoveTo::create(kEffectRiseSeconds, {x, 0.9f * h}));
    miss->runAction(engine::FadeOut::create(kMissFadeSeconds));
    m_missEffect = miss;
}

void FT_BoxingScene::showAddScore(int place) {
    addScore();
    engine::AudioEngine::shared().playEffect(kHitSound);

    if (m_plusEffect && m_plusEffect->getParent()) m_plusEffect->removeFromParent();
    if (m_hitFlash && m_hitFlash->getParent()) m_hitFlash->removeFromParent();
    m_plusEffect = nullptr;
    m_hitFlash = nullptr;

    engine::Sprite* plus = engine::Sprite::create(station().path("score_plus.png"));
    engine::Sprite* digit = engine::Sprite::create(station().path("score_1.png"));
    engine::Sprite* flash = engine::Sprite::create(station().path("line.png"));
    // Starts unseen so that the fade-in has something to do; in and out together last 0.3 s, as
    // long as the plus sign's rise.
    flash->setOpacity(0);

    const float h = m_designSize.height;
    const float x = stripLeft(place) + 0.35f * m_strips[index(place)]->getContentSize().width;
    plus->setPosition(x, 0.6f * h);
    flash->setPosition(m_strips[index(place)]->getPosition());

    m_ringLayer->addChild(flash, kFlashZ);
    flash->runAction(engine::Sequence::create(engine::FadeIn::create(kFlashInSeconds),
                                              engine::FadeOut::create(kFlashOutSeconds)));

    m_ringLayer->addChild(plus, kEffectZ);
    const engine::Size plusSize = plus->getContentSize();
    // Anchored by its left edge to the right edge of the plus sign, so the two read as one "+1"
    // whatever the picture widths.
    digit->setAnchorPoint({0.0f, 0.5f});
    digit->setPosition(plusSize.width, 0.5f * plusSize.height);
    plus->addChild(digit, kPlusDigitZ);
    plus->runAction(
        engine::Spawn::create(engine::MoveTo::create(kEffectRiseSeconds, {x, 0.84f * h}),
                              engine::FadeOut::create(kEffectRiseSeconds)));
    // As a child the digit rises with the plus sign, but it gets its own fade of the same length.
    digit->runAction(engine::FadeOut::create(kEffectRiseSeconds));

    m_plusEffect = plus;
    m_hitFlash = flash;
}

// A punch is the punch button under the place it went to.
void FT_BoxingScene::playBody(const engine::BodySample& sample) {
    // Fed in every phase so the recogniser keeps its trace; 0 means no punch. Calling the callback
    // directly goes past the menu, so the enabled check is made here.
    const int place = m_cameraPunches.feed(sample);
    if (place < 1 || place > kPlaces || !isPlaying()) return;
    engine::MenuItem* button = getButton(place);
    if (button && button->isEnabled()) menuCallBack(button);
}
