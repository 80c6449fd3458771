/*
 * Turns a finished round into stars and calories, stores them, and plays the level's calorie bar
 * up to the new total. scene() hands the round to a fresh layer, then computes the stars and gain,
 * the bar's start and end, and the widgets, in that order, since each step reads the fields the
 * one before it set. From then on update() drives everything by frame counts through the states
 * Wait, Fill, Overflow and LevelReached, sharing m_frame and m_steps. A level-up reaches the store
 * only in the last state, and the done button, which leads to Quit(), comes on when the animation
 * has ended.
 */
#include "flow/FT_Result.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/actions/ScaleTo.hpp"
#include "engine/actions/Sequence.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/core/Director.hpp"
#include "engine/core/SaturatingAdd.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Menu.hpp"
#include "engine/scene/MenuItemImage.hpp"
#include "engine/scene/ProgressTimer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/TransitionScene.hpp"
#include "flow/FT_BreakScene.hpp"
#include "flow/FT_CommonBgLayer.hpp"
#include "flow/FT_GameConfig.hpp"
#include "flow/FT_MapScene.hpp"
#include "flow/FT_Progress.hpp"
#include "flow/FT_RoundHistory.hpp"
#include "flow/FT_StationRegistry.hpp"
#include "flow/FT_SuccessScene.hpp"
#include "shell/bridge/PXAD.hpp"
#include "toolkit/FT_BgLayer.hpp"
#include "toolkit/FT_ImageLabelSprite.hpp"
#include "toolkit/FitnessUtil.hpp"

namespace {

// The step functions raise m_frame before comparing it with m_steps, so a count of 0 would never
// match. This minimum also covers a round that adds nothing.
constexpr int kMinSteps = 15;
// An edited store can hold a total far beyond the tables; counting its excess up one
// calorie a frame would keep the done button off for years. Past this many frames the
// count moves in bigger steps instead; no real round comes near it.
constexpr int kMaxCountFrames = 3600;
constexpr int kWaitFrames = 30;
// At 60 frames a second this is the 0.25 s the level icons take to shrink back to their normal
// size.
constexpr int kLevelReachedFrames = 15;

/// The last level's entries stand for "all levels done".
int levelSize(int level) { return needLevelCalorie[std::min(level, FT_StationId::kCount - 1)]; }
// The index is capped at the table's last entry, so a level past the end cannot read beyond it.
int levelNumber(int level) { return needLevel[std::min(level, FT_StationId::kCount - 1)]; }

// The fill moves one calorie and one percent a frame, so the larger distance decides the length:
// 40 calories over 25 percent take 40 frames, while 3 over 2 are stretched to 15.
int stepsFor(int a, int b) {
    const int steps = std::max(a, b);
    return steps < kMinSteps ? kMinSteps : steps;
}

/// A label of the score directory's digit set `prefix`, with "." and "s" when given.
FT_ImageLabelSprite* digitLabel(const char* prefix, const char* dot = nullptr,
                                const char* seconds = nullptr) {
    return FT_ImageLabelSprite::digitLabel(prefix, &FitnessUtil::getJiFenPath, dot, seconds);
}

// A count is drawn as plain digits. A time is held in frames and goes through timeText() first,
// which is why such labels need the dot and "s" images.
void showResult(FT_ImageLabelSprite* label, bool isScore, int value) {
    if (isScore) {
        label->setNumber(value, FT_ImageLabelSpriteTextAlignmentCenter);
    } else {
        label->setTextWithSpace(FT_CommonBgLayer::timeText(value).data(), 0,
                                FT_ImageLabelSpriteFileTypeFile,
                                FT_ImageLabelSpriteTextAlignmentCenter);
    }
}

engine::Sprite* jiFenSprite(const char* file) {
    return engine::Sprite::create(FitnessUtil::getJiFenPath(file));
}

}  // namespace

engine::Scene* FT_Result::scene(FT_StationId station, bool resultKind, int result, int best,
                                int activeSeconds) {
    engine::Scene* scene = engine::Scene::create();
    FT_Result* layer = FT_Result::create();
    layer->m_station = station;
    layer->m_resultKind = resultKind;
    layer->m_result = result;
    layer->m_best = best;
    layer->m_activeSeconds = activeSeconds;
    // These three calls depend on the fields set above and on each other: the gain goes into the
    // stored total, and the widgets start from the values ComputePercent() leaves behind.
    layer->ComputeStarNumAndCalorieNum();
    layer->ComputePercent();
    layer->initResultLayer();
    scene->addChild(layer, 1);
    scene->addChild(FT_BgLayer::layerWithFile(FitnessUtil::getJiFenPath("bg.png")), 0);
    scene->addChild(layer->m_uiLayer.get(), 2);
    // The scene holds the layer from here on. The raw label, bar and menu pointers stay valid
    // because their nodes hang below it.
    layer->m_uiLayer.reset();
    return scene;
}

FT_Result* FT_Result::create() { return engine::createAutoreleased<FT_Result>(); }

// Runs inside create(), before scene() has set the round's fields, so nothing that depends on the
// result may be computed here. It makes the empty 320 x 480 layer that initResultLayer() fills,
// and starts the frame updates.
bool FT_Result::init() {
    PXAD::showAD(false);
    if (!FT_BaseLayer::init()) return false;
    m_uiLayer = engine::Layer::create();
    FitnessUtil::scaleLayerToMiddleBottom(m_uiLayer.get(), engine::Size(320.0f, 480.0f));
    scheduleUpdate();
    return true;
}

void FT_Result::ComputeStarNumAndCalorieNum() {
    const FT_StationDef& row = FT_StationRegistry::station(m_station);
    const int station = row.id.index();
    // Each station has a pair of limits in the table: station 3 reads entries 6 and 7.
    const int low = gameStarCla[station * 2];
    const int high = gameStarCla[station * 2 + 1];
    const int cap = useMaxCla[station];
    // Times arrive in frames and the limits are in whole seconds, so 479 frames count as 7 s.
    // Counts are used as they are.
    const int value = row.stars.measure == FT_StarMeasure::Seconds ? m_result / 60 : m_result;

    if (row.stars.lowerIsBetter) {
        // Below `high` three stars, below `low` two (for the dumbbell 5 s and 8 s).
        if (value < high) {
            m_stars = 3;
            m_calorieGain = cap;
        } else {
            m_stars = value < low ? 2 : 1;
            // Each unit past `high` costs 3 calories. With `high` at 5, a value of 7 earns cap -
            // 6, and a value of exactly 5 still earns the full cap, though with two stars.
            m_calorieGain = std::min(cap - 3 * (value - high), cap);
        }
        // A slow enough round would otherwise take calories away from the total.
        m_calorieGain = std::max(m_calorieGain, 0);
        return;
    }

    if (value < low)
        m_stars = 1;
    else if (value < high)
        m_stars = 2;
    else
        m_stars = 3;
    // The gain grows in proportion up to `high` and stays at the cap beyond it: with a cap of 50
    // and `high` at 20, a value of 10 earns 25. Multiplying before dividing keeps small values
    // from rounding to 0. `high` must not be 0.
    m_calorieGain = std::clamp(value * cap / high, 0, cap);
}

void FT_Result::ComputePercent() {
    // Stored first, so that leaving before the animation ends keeps the round's calories;
    // the round's history row and its best go in the same flush.
    FT_RoundHistory::record(FT_RoundHistory::now(m_station.index(), m_resultKind, m_result, m_stars,
                                                 m_calorieGain, m_activeSeconds));
    // The returned value is used below as the total before this round, so the gain has to be added
    // to it again to get the new total.
    const int old = FT_Progress::addCalories(m_calorieGain);

    // The stored level is still the one before any level-up from this round, because raiseLevel()
    // is called only when the animation ends.
    m_levelIndex = FT_Progress::levelIndex();
    const int course = FT_Progress::courseState();

    // With the course finished there is no level left to fill, so the bar stands full and still.
    // m_levelUp stays false, and the done button comes on after the minimum number of frames. The
    // saturating sum keeps a huge stored total from wrapping to a negative one.
    if (engine::addSaturated(old, m_calorieGain) >= ft::courseCalories() &&
        course == kCourseCompleted) {
        m_shownCalories = m_targetCalories = needLevelCalorie[FT_StationId::kCount - 1];
        m_shownPercent = m_targetPercent = 100;
        m_steps = kMinSteps;
        return;
    }

    const int size = levelSize(m_levelIndex);
    // Only a total that disagrees with the level (a damaged store) starts below zero.
    int start = std::max(old - ft::caloriesBelowLevel(m_levelIndex), 0);
    // Say the level holds 100, starts at a total of 300, and the round takes the total from 380 to
    // 430. Then start is 80 and end is 130, so the bar fills from 80 to 100 and 30 calories
    // overflow into the next level.
    int end = engine::addSaturated(start, m_calorieGain);
    // An earlier round may have banked more than this level holds (one level-up per round):
    // the excess fills this level, and nothing beyond it.
    if (start >= size) start = size;
    // `end` was computed before start was cut to size, so the overflow includes what earlier
    // rounds banked: a start of 250 in a level of 100 with a gain of 20 leaves 170. On the last
    // level the excess is only cut off, with no level-up.
    if (end >= size) {
        if (m_levelIndex < ft::kMaxLevelIndex) {
            m_overflowCalories = end - size;
            m_levelUp = true;
        }
        end = size;
    }
    m_shownCalories = start;
    m_targetCalories = end;
    // Both ends are within 0..size here, so the percentages stay within 0..100. The table's size
    // must not be 0.
    m_shownPercent = start * 100 / size;
    m_targetPercent = end * 100 / size;
    // The percentage can be the longer way: going from 10 to 20 calories in a level of 40 is 10
    // calories but 25 percent, so the fill takes 25 frames.
    m_steps = stepsFor(end - start, m_targetPercent - m_shownPercent);
}

// Lays out the page as fractions of 320 x 480. Only the nodes that the animation changes later are
// kept in members. ComputePercent() must have run, since the bar, the calorie count and the level
// are drawn at their starting values.
void FT_Result::initResultLayer() {
    engine::Layer* ui = m_uiLayer.get();
    constexpr float W = 320.0f;
    constexpr float H = 480.0f;

    engine::Sprite* topBar = engine::Sprite::create(FitnessUtil::getUICommonPath("blackbar.png"));
    const engine::Size topSize = topBar->getContentSize();
    topBar->setPosition(W * 0.5f, H - topSize.height * 0.5f);
    // An image without a width would cause a division by zero, so it keeps its own scale.
    if (topSize.width > 0) topBar->setScaleX(W / topSize.width);
    ui->addChild(topBar);

    m_levelTitle = jiFenSprite("lv.png");
    m_levelTitle->setPosition(W * 0.35f, H * 0.9f);
    ui->addChild(m_levelTitle);
    m_levelBar = jiFenSprite("LvGang.png");
    m_levelBar->setPosition(W * 0.53f, H * 0.9f);
    ui->addChild(m_levelBar);
    m_levelLabel = digitLabel("LvNum_");
    m_levelLabel->setPosition(W * 0.57f, H * 0.815f);
    m_levelLabel->setNumber(levelNumber(m_levelIndex), FT_ImageLabelSpriteTextAlignmentLeft);
    ui->addChild(m_levelLabel);

    engine::Sprite* caloriePanel = jiFenSprite("caloriebar.png");
    const engine::Size cs = caloriePanel->getContentSize();
    caloriePanel->setPosition(W * 0.5f, H * 0.77f);
    ui->addChild(caloriePanel);
    engine::Sprite* calorieTitle = jiFenSprite("calorie.png");
    calorieTitle->setPosition(cs.width * 0.5f, cs.height * 0.7f);
    caloriePanel->addChild(calorieTitle);

    engine::Sprite* barFrame = jiFenSprite("tbar.png");
    const engine::Size ts = barFrame->getContentSize();
    barFrame->setPosition(cs.width * 0.5f, cs.height * 0.37f);
    barFrame->setTag(kBarFrameTag);
    barFrame->setVisible(true);
    caloriePanel->addChild(barFrame);
    engine::Sprite* barFill = jiFenSprite("tbar1.png");
    const engine::Size bs = barFill->getContentSize();
    m_progressBar = engine::ProgressTimer::create(barFill);
    // The bar grows from its left end and along its width only: the change rate is 1 in x and 0 in
    // y.
    m_progressBar->setMidpoint({0.0f, 0.0f});
    m_progressBar->setBarChangeRate({1.0f, 0.0f});
    m_progressBar->setAnchorPoint({0.0f, 0.0f});
    // The anchor is the lower left corner, so half the difference in size centres the fill inside
    // its frame.
    m_progressBar->setPosition((ts.width - bs.width) * 0.5f, (ts.height - bs.height) * 0.5f);
    m_progressBar->setPercentage(static_cast<float>(m_shownPercent));
    barFrame->addChild(m_progressBar);

    m_calorieLabel = digitLabel("calorieNum_");
    m_calorieLabel->setPosition(cs.width * 0.48f, cs.height * 0.2f);
    // The current count is aligned right and the goal left, on either side of the slash, so both
    // can gain digits without running into it.
    m_calorieLabel->setNumber(m_shownCalories, FT_ImageLabelSpriteTextAlignmentRight);
    caloriePanel->addChild(m_calorieLabel);
    engine::Sprite* slash = jiFenSprite("caloriegang.png");
    slash->setPosition(cs.width * 0.5f, cs.height * 0.35f);
    caloriePanel->addChild(slash);
    m_goalLabel = digitLabel("calorieNum_");
    m_goalLabel->setPosition(cs.width * 0.5f, cs.height * 0.2f);
    m_goalLabel->setNumber(levelSize(m_levelIndex), FT_ImageLabelSpriteTextAlignmentLeft);
    caloriePanel->addChild(m_goalLabel);

    const float starX[3] = {W * 0.25f, W * 0.5f, W * 0.75f};
    for (float x : starX) {
        engine::Sprite* empty = jiFenSprite("star2.png");
        empty->setPosition(x, H * 0.6f);
        ui->addChild(empty, 2);
    }
    // The clamp keeps i inside starX. Earned stars lie on the empty ones: same position and z
    // order, but added later.
    for (int i = 0; i < std::clamp(m_stars, 0, 3); ++i) {
        engine::Sprite* star = jiFenSprite("star1.png");
        star->setPosition(starX[i], H * 0.6f);
        star->setScale(0.5f);
        star->runAction(engine::Sequence::create(engine::ScaleTo::create(0.5f, 2.0f),
                                                 engine::ScaleTo::create(0.5f, 1.0f)));
        ui->addChild(star, 2);
    }

    engine::Sprite* resultPanel = jiFenSprite("jbar.png");
    const engine::Size js = resultPanel->getContentSize();
    resultPanel->setPosition(W * 0.5f, H * 0.43f);
    ui->addChild(resultPanel, 3);
    engine::Sprite* resultTitle = jiFenSprite(m_resultKind ? "score.png" : "time.png");
    resultTitle->setPosition(js.width * 0.5f, js.height * 0.7f);
    resultPanel->addChild(resultTitle);
    FT_ImageLabelSprite* resultLabel = digitLabel("ScoreNum_", "ScoreDian.png", "ScoreS.png");
    resultLabel->setPosition(js.width * 0.5f, js.height * 0.05f);
    showResult(resultLabel, m_resultKind, m_result);
    resultPanel->addChild(resultLabel);

    engine::Sprite* bestPanel = jiFenSprite("jbar.png");
    bestPanel->setPosition(W * 0.5f, H * 0.27f);
    ui->addChild(bestPanel, 3);
    // A time's best may be the shortest or the longest, depending on the station. A count always
    // uses the best score title.
    const bool fewerIsBetter = FT_StationRegistry::station(m_station).stars.lowerIsBetter;
    const char* bestTitleFile = m_resultKind    ? "bestscore.png"
                                : fewerIsBetter ? "shortesttime.png"
                                                : "Longesttime.png";
    engine::Sprite* bestTitle = jiFenSprite(bestTitleFile);
    // Both panels use the same image, so the size measured for the result panel holds here too.
    bestTitle->setPosition(js.width * 0.5f, js.height * 0.7f);
    bestPanel->addChild(bestTitle);
    FT_ImageLabelSprite* bestLabel =
        digitLabel("bestScore_", "bestScoreDian.png", "bestScoreS.png");
    bestLabel->setPosition(js.width * 0.5f, js.height * 0.05f);
    showResult(bestLabel, m_resultKind, m_best);
    bestPanel->addChild(bestLabel);

    engine::MenuItemImage* done = engine::MenuItemImage::create(
        FitnessUtil::getJiFenPath("done1.png"), FitnessUtil::getJiFenPath("done2.png"), this,
        menu_selector(FT_Result::Quit));
    done->setPosition(W * 0.5f, H * 0.12f);
    done->setTag(kDoneTag);
    m_doneMenu = engine::Menu::create(done);
    m_doneMenu->setPosition(0, 0);
    // fillStep() turns the menu on when there is no level-up, levelReachedStep() when there is
    // one.
    m_doneMenu->setEnabled(false);
    ui->addChild(m_doneMenu);
}

void FT_Result::setShownPercent(int percent) {
    m_shownPercent = percent;
    m_progressBar->setPercentage(static_cast<float>(percent));
}

void FT_Result::setShownCalories(int calories) {
    m_shownCalories = calories;
    m_calorieLabel->setNumber(calories, FT_ImageLabelSpriteTextAlignmentRight);
}

// The elapsed time is ignored: all phases are counted in calls, so a slow device plays the
// animation more slowly but skips no step.
void FT_Result::update(float) {
    switch (m_state) {
        case State::Wait:
            if (++m_frame == kWaitFrames) {
                m_frame = 0;
                m_state = State::Fill;
            }
            break;
        case State::Fill:
            fillStep();
            break;
        case State::Overflow:
            overflowStep();
            break;
        case State::LevelReached:
            levelReachedStep();
            break;
        default:
            break;
    }
}

// Moves both displays one unit towards their targets. m_steps is at least the longer distance, so
// both have arrived when the frame count reaches it.
void FT_Result::fillStep() {
    ++m_frame;
    if (m_shownPercent < m_targetPercent) setShownPercent(m_shownPercent + 1);
    if (m_shownCalories < m_targetCalories) setShownCalories(m_shownCalories + 1);
    if (m_frame != m_steps) return;
    // Overflow is also the resting state without a level-up. There overflowStep() finds nothing
    // left to move and returns early until the player leaves.
    m_state = State::Overflow;
    m_frame = 0;
    if (!m_levelUp) {
        m_doneMenu->setEnabled(true);
        m_steps = kMinSteps;
        return;
    }
    startNextLevel();
}

void FT_Result::startNextLevel() {
    // The level icons hide now and pop back, from 1.5 times their size, when the next
    // level's bar has taken the overflow.
    for (engine::Node* icon :
         {static_cast<engine::Node*>(m_levelTitle), static_cast<engine::Node*>(m_levelBar),
          static_cast<engine::Node*>(m_levelLabel)}) {
        icon->setVisible(false);
        icon->setScale(1.5f);
    }
    // This raises only the scene's own copy. The store follows in levelReachedStep().
    ++m_levelIndex;
    m_levelLabel->setNumber(levelNumber(m_levelIndex), FT_ImageLabelSpriteTextAlignmentLeft);
    if (m_levelIndex >= ft::kMaxLevelIndex) {
        // The course is complete: there is no next bar to fill.
        m_steps = kMinSteps;
        // Making the overflow equal to what is shown stops the count from moving. The percentage
        // is already at its target, so overflowStep() just waits out the minimum frames before the
        // icons return.
        m_overflowCalories = m_shownCalories;
        return;
    }
    m_calorieLabel->setNumber(0, FT_ImageLabelSpriteTextAlignmentRight);
    m_goalLabel->setNumber(needLevelCalorie[m_levelIndex], FT_ImageLabelSpriteTextAlignmentLeft);
    m_shownCalories = 0;
    m_shownPercent = 0;
    // The product is taken in 64 bits because an overflow near the int limit times 100 would not
    // fit. An overflow of 30 towards a goal of 120 gives 25.
    const std::int64_t percent =
        std::int64_t{m_overflowCalories} * 100 / needLevelCalorie[m_levelIndex];
    m_targetPercent = static_cast<int>(std::min<std::int64_t>(percent, INT_MAX));
    const std::int64_t count = std::max(m_targetPercent, m_overflowCalories);
    // Rounded up: a count of 7300 gives a step of 3 and then 2434 frames, and up to 3600 the step
    // is 1. A count of 0 would give 0, so the next line raises it before it is used as a divisor.
    m_countStep = static_cast<int>((count + kMaxCountFrames - 1) / kMaxCountFrames);
    m_countStep = std::max(m_countStep, 1);
    m_steps = stepsFor(static_cast<int>((count + m_countStep - 1) / m_countStep), 0);
    m_progressBar->setPercentage(0);
}

// Each display moves by m_countStep, or straight to its target when no more than that is left.
// Comparing the remaining distance avoids both overshooting and an int overflow near the limit.
void FT_Result::overflowStep() {
    ++m_frame;
    if (m_shownPercent < m_targetPercent)
        setShownPercent(m_targetPercent - m_shownPercent > m_countStep
                            ? m_shownPercent + m_countStep
                            : m_targetPercent);
    if (m_shownCalories < m_overflowCalories)
        setShownCalories(m_overflowCalories - m_shownCalories > m_countStep
                             ? m_shownCalories + m_countStep
                             : m_overflowCalories);
    // Without a level-up the state never moves on from here.
    if (m_frame != m_steps || !m_levelUp) return;
    for (engine::Node* icon :
         {static_cast<engine::Node*>(m_levelTitle), static_cast<engine::Node*>(m_levelBar),
          static_cast<engine::Node*>(m_levelLabel)}) {
        icon->setVisible(true);
        icon->runAction(engine::ScaleTo::create(0.25f, 1.0f));
    }
    m_state = State::LevelReached;
    m_frame = 0;
}

void FT_Result::levelReachedStep() {
    // The equality holds once, on frame 15, so the level is raised a single time although the
    // state stays the same afterwards.
    if (++m_frame != kLevelReachedFrames) return;
    m_doneMenu->setEnabled(true);
    // One group: the new station opens and blinks together, or not at all.
    FT_Progress::raiseLevel();
}

void FT_Result::Quit(engine::Object*) {
    // The button works only after raiseLevel() has run, so this reads the new level. The course
    // state is read before completeCourse() is called below.
    const int course = FT_Progress::courseState();
    const int level = FT_Progress::levelIndex();
    engine::AudioEngine::shared().playEffect("sub_button.wav");
    // Off for good: the scene is leaving, and the success scene must open only once.
    m_doneMenu->setEnabled(false);
    // All three must hold: this round raised the level, the level is now the last, and the course
    // was not completed before. Other rounds take the normal way out.
    if (m_levelUp && course == kCourseBegun && level == ft::kMaxLevelIndex) {
        FT_Progress::completeCourse();
        engine::Director::getInstance()->pushScene(
            engine::TransitionMoveInB::create(0.2f, FT_SuccessScene::scene()));
        return;
    }
    // A child who has played their daily limit ends the session here, at a round's end.
    engine::Director::getInstance()->replaceScene(FT_BreakScene::isDue() ? FT_BreakScene::scene()
                                                                         : FT_MapScene::scene());
}
