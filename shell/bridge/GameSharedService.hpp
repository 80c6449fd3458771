#pragma once

#include <array>
#include <mutex>
#include <string>

#include "engine/core/Object.hpp"

/// Process-wide state that is not persisted: the background-music switch and the host's
/// last answer to a reward offer. One instance, created on first use, never destroyed.
///
/// The reward fields are written by host callbacks on whatever thread the host uses
/// while the game may read them on the frame-loop thread, so every field sits behind one
/// mutex and the reward answer is written and read as a whole.
class GameSharedService : public engine::Object {
public:
    static constexpr std::size_t kRewardTextCount = 5;
    using RewardTexts = std::array<std::string, kRewardTextCount>;

    struct RewardState {
        bool answered = false;
        bool granted = false;
        RewardTexts texts;
    };

    /// The single instance (created on the first call; any thread).
    static GameSharedService* getGameInstance();

    // Reward offer (any thread).
    [[nodiscard]] RewardState rewardState() const;
    [[nodiscard]] bool rewardAnswered() const;
    [[nodiscard]] bool rewardGranted() const;
    [[nodiscard]] RewardTexts rewardTexts() const;
    /// The host granted the offer: answered and granted, the texts replaced together.
    void recordRewardGranted(RewardTexts texts);
    /// The host refused: answered, not granted; the texts of the last grant are kept.
    void recordRewardRefused();

    // Background music switch (starts on in every process).
    [[nodiscard]] bool musicOn() const;
    void setMusicOn(bool on);

private:
    GameSharedService() = default;

    mutable std::mutex m_mutex;
    bool m_rewardAnswered = false;
    bool m_rewardGranted = false;
    RewardTexts m_rewardTexts;
    bool m_musicOn = true;
};
