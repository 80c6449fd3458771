/*
 * Runs a round in which the player lifts left and right in turn and must confirm at exactly
 * kTargetLifts. init builds the held layers with the buttons, figure, counter and hint; scene()
 * then stacks them, so it needs a game whose init succeeded. A button touch and a recognised
 * camera curl end in the same two handlers. A lift flows from menuCallBack through showAddScore to
 * the counter, and past the target to fail(). The contract's score is the lift count; m_running
 * decides whether a frame still advances the clock, and m_failed blocks further input once the
 * failed scene is requested.
 */
#include "games/dumbbell/FT_DumbbellScene.hpp"

#include <cstdint>
#include <string>

#include "engine/actions/CallFunc.hpp"
#include "engine/actions/DelayTime.hpp"
#include "engine/actions/Sequence.hpp"
#include "engine/assets/TextureCache.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/core/Director.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Menu.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "flow/FT_CommonBgLayer.hpp"
#include "flow/FT_FailedScene.hpp"
#include "games/FT_GameSceneBuilder.hpp"
#include "toolkit/FitnessUtil.hpp"
#include "toolkit/SHBgLayer.hpp"
#include "toolkit/SHMenuLockItemImage.hpp"

namespace {

constexpr int kMenuZ = 2;
constexpr int kCounterZ = 5;
constexpr int kHintZ = 5;
constexpr int kFigureZ = 3;
constexpr float kHintSecondsPerFrame = 0.2f;

SHMenuLockItemImage* button(const FT_StationDef& station, const char* up, const char* down,
                            engine::Object* target, engine::SEL_MenuHandler callback) {
    const std::string upPath = station.path(up);
    // The pressed picture fills both the second and the third picture slot, so its path is built
    // once and used twice.
    const std::string downPath = station.path(down);
    return SHMenuLockItemImage::createLockItem(upPath.c_str(), downPath.c_str(), downPath.c_str(),
                                               target, callback);
}

/// How the counter beside the done button shows the first lifts: it counts the first nine
/// and fades out, so the child has to keep counting alone. 0 keeps the picture.
struct CounterStep {
    int image;
    std::uint8_t opacity;
};
// Row n - 1 belongs to lift n. Lift 7 reads {7, 153}, the seven at 60 percent opacity; lift 10
// reads {0, 0}, which leaves the nine in place but fully transparent.
constexpr CounterStep kCounterSteps[] = {
    {1, 255}, {2, 204}, {3, 204}, {4, 204}, {5, 255}, {6, 204}, {7, 153}, {8, 102}, {9, 51}, {0, 0},
};

}  // namespace

FT_DumbbellScene::FT_DumbbellScene() : FT_MiniGameContract(FT_StationId::fromGameId(kGameId)) {}

FT_DumbbellScene* FT_DumbbellScene::create() {
    return engine::createAutoreleased<FT_DumbbellScene>();
}

engine::Scene* FT_DumbbellScene::scene() {
    FT_DumbbellScene* game = create();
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

bool FT_DumbbellScene::init() {
    if (!initContract()) return false;

    m_controlLayerHold = engine::Layer::create();
    m_spareLayerHold = engine::Layer::create();
    m_figureLayerHold = engine::Layer::create();
    m_controlLayer = m_controlLayerHold.get();
    m_figureLayer = m_figureLayerHold.get();
    m_running = true;

    const auto lift = menu_selector(FT_DumbbellScene::menuCallBack);
    SHMenuLockItemImage* left = button(station(), "anniul1.png", "anniul2.png", this, lift);
    left->setTag(kLeftButtonTag);
    left->setPosition(m_size.width * 0.25f, m_size.height * 0.08f);
    SHMenuLockItemImage* right = button(station(), "anniur1.png", "anniur2.png", this, lift);
    right->setTag(kRightButtonTag);
    right->setPosition(m_size.width * 0.75f, m_size.height * 0.08f);
    m_doneButton = button(station(), "done1.png", "done2.png", this,
                          menu_selector(FT_DumbbellScene::doneCallBack));
    m_doneButton->setPosition(m_size.width * 0.5f, m_size.height * 0.22f);
    // The hint hops, startPlay and the camera input find the buttons through m_lifts, so this must
    // happen before any of them runs.
    m_lifts.setButtons(left, right);
    engine::Menu* menu = engine::Menu::create(left, right, m_doneButton);
    menu->setPosition(0, 0);
    m_controlLayer->addChild(menu, kMenuZ);

    m_figure = engine::Sprite::create(station().path("dongzuo1.png"));
    m_figure->setPosition(m_size.width * 0.5f, m_size.height * 0.43f);
    m_figureLayer->addChild(m_figure, kFigureZ);

    m_counter = engine::Sprite::create(FitnessUtil::getUICommonPath("scoreNum_1.png"));
    m_counter->setPosition(m_size.width * 0.84f, m_size.height * 0.215f);
    m_counter->setVisible(false);
    m_controlLayer->addChild(m_counter, kCounterZ);

    // The first hop, queued below, puts the hint on the left button again, so it rests there for
    // two spells of kHintHopSeconds, 0.4 s, before it first moves right.
    m_tapHint.show(m_controlLayer, FT_AlternatingButtons::hintSpot(left), kHintZ,
                   kHintSecondsPerFrame);
    // The action belongs to this layer, so it can never call into a layer that is gone.
    runAction(engine::Sequence::create(engine::DelayTime::create(kHintHopSeconds),
                                       engine::CallFunc::create([this] { setPosition1(); })));
    FT_PlusOneEffect::preload();
    return true;
}

void FT_DumbbellScene::setPosition1() {
    // Without a hint sprite nothing is queued again, which ends the otherwise endless exchange
    // between this method and setPosition2.
    if (!m_tapHint.sprite()) return;
    m_tapHint.sprite()->setPosition(FT_AlternatingButtons::hintSpot(m_lifts.left()));
    runAction(engine::Sequence::create(engine::DelayTime::create(kHintHopSeconds),
                                       engine::CallFunc::create([this] { setPosition2(); })));
}

void FT_DumbbellScene::setPosition2() {
    if (!m_tapHint.sprite()) return;
    m_tapHint.sprite()->setPosition(FT_AlternatingButtons::hintSpot(m_lifts.right()));
    runAction(engine::Sequence::create(engine::DelayTime::create(kHintHopSeconds),
                                       engine::CallFunc::create([this] { setPosition1(); })));
}

void FT_DumbbellScene::startPlay() {
    scheduleUpdate();
    m_doneButton->setVisible(true);
    m_lifts.left()->setVisible(true);
    m_lifts.right()->setVisible(true);
    m_lifts.left()->setEnabled(true);
    // Counted as pressed but left enabled: the first lift may be on either side.
    m_lifts.setLastPressed(m_lifts.left());
}

// After a done press with the wrong count m_running is false: the frame then passes the HUD the
// current timer and score without advancing the count-up.
void FT_DumbbellScene::playFrame() {
    if (m_running) {
        runCountUpFrame(getScore());
    } else if (FT_CommonBgLayer* hud = getHud()) {
        hud->getScoreAndTimer(getRoundTimer(), getScore());
    }
}

void FT_DumbbellScene::stopPlay() { m_running = false; }

void FT_DumbbellScene::menuCallBack(engine::Object* sender) {
    auto* pressed = dynamic_cast<engine::MenuItem*>(sender);
    if (!pressed || !isPlaying() || m_failed) return;
    m_tapHint.dismiss();

    FT_AlternatingButtons::playStrokeSound();
    // On the 44th lift this call already pushes the failed scene, yet it returns here, so the
    // button state and the pose are still updated for that lift.
    showAddScore();
    m_lifts.press(pressed);
    const char* pose = pressed->getTag() == kLeftButtonTag ? "dongzuo3.png" : "dongzuo2.png";
    m_figure->setTexture(engine::TextureCache::shared().addImage(station().path(pose)));
}

void FT_DumbbellScene::showAddScore() {
    addScore();
    m_plusOne.show(m_figureLayer);
    showCount();
    // The lift that went past the target has been counted, sounded and shown first.
    if (getScore() > kTargetLifts) fail();
}

void FT_DumbbellScene::showCount() {
    const int lifts = getScore();
    // From lift 11 on nothing changes, so the counter stays at the zero opacity set by lift 10.
    // The check also keeps the index below inside the table.
    if (lifts < 1 || lifts > static_cast<int>(std::size(kCounterSteps))) return;
    const CounterStep step = kCounterSteps[lifts - 1];
    if (lifts == 1) m_counter->setVisible(true);
    if (step.image > 0) {
        const std::string name = "scoreNum_" + std::to_string(step.image) + ".png";
        m_counter->setTexture(
            engine::TextureCache::shared().addImage(FitnessUtil::getUICommonPath(name.c_str())));
    }
    m_counter->setOpacity(step.opacity);
}

void FT_DumbbellScene::doneCallBack(engine::Object*) {
    if (!isPlaying() || m_failed) return;
    engine::AudioEngine::shared().playEffect("main_button.wav");
    // Only an exact count wins: 43 ends the round, while 42 fails here. A 44th lift has already
    // failed in showAddScore and set m_failed, so it stops at the check above.
    if (getScore() == kTargetLifts) {
        endRound();
    } else {
        // Stops the count-up before the failed scene is pushed, so the time stays where the press
        // left it.
        m_running = false;
        fail();
    }
}

void FT_DumbbellScene::fail() {
    // Presses that reach the game within the same frame, before the failed scene covers
    // it, must not push a second one.
    m_failed = true;
    engine::Director::getInstance()->pushScene(FT_FailedScene::scene(getScore()));
}

// A curl is that side's lift button and both arms held up DONE, each taken only where
// the button would take a press.
void FT_DumbbellScene::playBody(const engine::BodySample& sample) {
    // Fed before the play check, so the recogniser follows the body outside play too, and a curl
    // recognised then is dropped rather than kept for later.
    const DumbbellCurlRecogniser::Press press = m_cameraCurls.feed(sample);
    if (press == DumbbellCurlRecogniser::Press::None || !isPlaying()) return;
    engine::MenuItem* item = nullptr;
    switch (press) {
        case DumbbellCurlRecogniser::Press::Left:
            item = m_lifts.left();
            break;
        case DumbbellCurlRecogniser::Press::Right:
            item = m_lifts.right();
            break;
        default:
            item = m_doneButton;
            break;
    }
    // The handlers don't look at the enabled state themselves, so a direct call needs this check
    // to keep the left and right turns.
    if (!item || !item->isEnabled()) return;
    if (press == DumbbellCurlRecogniser::Press::Done) {
        doneCallBack(item);
    } else {
        menuCallBack(item);
    }
}
