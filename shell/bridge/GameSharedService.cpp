/*
 * Holds the music switch and the last reward answer behind one mutex, which each accessor locks
 * for its whole body, handing out copies rather than references. A caller that needs the flags and
 * the texts to agree takes rewardState: the single getters lock separately, so a new answer may
 * land between two of them.
 */
#include "shell/bridge/GameSharedService.hpp"

#include <utility>

GameSharedService* GameSharedService::getGameInstance() {
    // Never released: the instance lives to the end of the process.
    static GameSharedService* const instance = new GameSharedService();
    return instance;
}

GameSharedService::RewardState GameSharedService::rewardState() const {
    std::lock_guard lock(m_mutex);
    return {m_rewardAnswered, m_rewardGranted, m_rewardTexts};
}

bool GameSharedService::rewardAnswered() const {
    std::lock_guard lock(m_mutex);
    return m_rewardAnswered;
}

bool GameSharedService::rewardGranted() const {
    std::lock_guard lock(m_mutex);
    return m_rewardGranted;
}

GameSharedService::RewardTexts GameSharedService::rewardTexts() const {
    std::lock_guard lock(m_mutex);
    return m_rewardTexts;
}

void GameSharedService::recordRewardGranted(RewardTexts texts) {
    std::lock_guard lock(m_mutex);
    m_rewardAnswered = true;
    m_rewardGranted = true;
    // The parameter is taken by value, so any copying of strings happens before the lock.
    m_rewardTexts = std::move(texts);
}

void GameSharedService::recordRewardRefused() {
    std::lock_guard lock(m_mutex);
    m_rewardAnswered = true;
    m_rewardGranted = false;
}

bool GameSharedService::musicOn() const {
    std::lock_guard lock(m_mutex);
    return m_musicOn;
}

void GameSharedService::setMusicOn(bool on) {
    std::lock_guard lock(m_mutex);
    m_musicOn = on;
}
