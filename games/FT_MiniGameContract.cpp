#include "games/FT_MiniGameContract.hpp"

#include <algorithm>

#include "engine/core/Director.hpp"
#include "engine/scene/TransitionScene.hpp"
#include "flow/FT_CommonBgLayer.hpp"
#include "flow/FT_CountDownLayer.hpp"
#include "flow/FT_GameOver.hpp"
#include "flow/FT_Progress.hpp"
#include "flow/FT_Result.hpp"
#include "flow/FT_StationRegistry.hpp"
#include "games/FT_StepBack.hpp"
#include "shell/bridge/PXAD.hpp"

FT_MiniGameContract::FT_MiniGameContract(FT_StationId station)
    : m_station(FT_StationRegistry::station(station)) {
    m_roundTimer = rules().timerStart;
    m_best = FT_Progress::best(m_station);
}

bool FT_MiniGameContract::initContract(bool requestBanner) {
    if (!FT_BaseLayer::init()) return false;
    FT_GameOver::preloadPictures();
    // Without a camera no sample ever comes, so this changes nothing for touch play.
    setBodyEnabled(true);
    if (requestBanner) PXAD::showInmobi(true);
    PXAD::logFlurryEvent(rules().eventName);
    return true;
}

void FT_MiniGameContract::initCountDownLayer() {
    if (engine::Node* scene = getParent()) {
        scene->addChild(FT_CountDownLayer::scene(this), kOverlayZOrder);
    }
}

void FT_MiniGameContract::goStart() {
    // A second call, or one after the end, cannot restart the round.
    if (m_state != FT_RoundState::Waiting) return;
    m_state = FT_RoundState::Playing;
    startPlay();
}

void FT_MiniGameContract::didSeeBody(const engine::BodySample& sample) {
    playBody(sample);
    if (!isPlaying() || sample.present) {
        m_awaySince = -1.0;
        return;
    }
    if (m_awaySince < 0.0) m_awaySince = sample.timestamp;
    if (sample.timestamp - m_awaySince < kStepBackSeconds - 1e-6) return;
    // No transition: the round freezes on this frame, as under the pause button, and
    // comes back as it was when the child does.
    m_awaySince = -1.0;
    engine::Director::getInstance()->pushScene(FT_StepBack::scene());
}

void FT_MiniGameContract::update(float) {
    if (m_state == FT_RoundState::Playing) {
        ++m_playFrames;
        playFrame();
    }
}

int FT_MiniGameContract::runCountDownFrame() {
    const int before = m_roundTimer;
    m_roundTimer = before - 1;
    if (m_roundTimer >= 1) {
        if (m_hud) m_hud->getScoreAndTimer(m_roundTimer, m_score);
    } else if (before == 1) {
        endRound();
    }
    return m_roundTimer;
}

void FT_MiniGameContract::runCountUpFrame() {
    ++m_roundTimer;
    if (m_hud) m_hud->getScoreAndTimer(m_roundTimer, m_roundTimer);
}

void FT_MiniGameContract::runCountUpFrame(int second) {
    ++m_roundTimer;
    if (m_hud) m_hud->getScoreAndTimer(m_roundTimer, second);
}

void FT_MiniGameContract::addScore(int points) {
    m_score += points;
    // A jump landing under the game-over panel still scores.
    if (m_state == FT_RoundState::Ended) handFinalScore();
}

void FT_MiniGameContract::handFinalScore() {
    if (!m_hud || rules().clock != FT_RoundClock::CountDown) return;
    m_hud->getScoreAndTimer(std::max(m_roundTimer, 1), m_score);
}

// The equality holds on the 60th call alone, so a caller can act on it without a flag of its own.
bool FT_MiniGameContract::runFallFrame() { return ++m_fallFrames == kFallFrames; }

void FT_MiniGameContract::endRound() {
    if (m_state == FT_RoundState::Ended) return;
    m_state = FT_RoundState::Ended;
    stopPlay();
    // A point made on the frame the clock ran out (a stroke or punch arrives before the
    // frame's update) was counted after the clock's last hand-over.
    handFinalScore();
    if (engine::Node* scene = getParent()) {
        scene->addChild(FT_GameOver::scene(this), kOverlayZOrder);
    }
}

void FT_MiniGameContract::ToResult() {
    const int result = getResult();
    if (rules().isNewBest(result, m_best)) {
        m_best = result;
        // Committed with the result's calories and the round's history, in one flush.
        FT_Progress::stageBest(m_station, m_best);
    }
    cleanUpBeforeResult();
    engine::Scene* resultScene =
        FT_Result::scene(m_station.id, rules().resultIsScore, result, m_best, m_playFrames / 60);
    engine::Director::getInstance()->pushScene(
        engine::TransitionMoveInB::create(rules().resultTransitionSeconds, resultScene));
}
