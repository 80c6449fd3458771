#pragma once

#include <array>

#include "engine/assets/SpriteFrame.hpp"
#include "engine/core/Ref.hpp"
#include "engine/scene/Sprite.hpp"

/// The skipping rope: one turn is 37 frames of the "ts.plist" sheet, shown one per rope
/// step. Frame 18 has the rope at the man's feet; frames 0 to 19 show it in front of him
/// and 20 to 36 behind him, so the rope moves behind the man at frame 20 and back in front
/// at frame 0.
class RopeTag : public engine::Sprite {
public:
    static constexpr int kFrameCount = 37;
    /// The frame counter's start: the rope hangs behind the man, half a turn from his feet.
    static constexpr int kStartCounter = 20;
    /// Counter value (modulo kFrameCount) while the feet frame is showing.
    static constexpr int kAtFeetCounter = 19;
    static constexpr int kFrontFrame = 0;
    static constexpr int kBehindFrame = 20;

    /// A rope showing `frame`, turning, with the counter at its start. A null frame (the
    /// sheet is missing or broken) gives an empty rope that turns all the same.
    static RopeTag* createRopeWithSpriteFrame(engine::SpriteFrame* frame);
    bool initWithSpriteFrame(engine::SpriteFrame* frame) override;

    /// One rope step (every 0.02 s while the round runs): shows the next frame of the turn
    /// and moves the rope behind or in front of the man where the turn passes him.
    void RopeAction(float dt = 0.0f);
    /// Shows frame k (0..36) of the turn without counting a step.
    void showFrame(int k);

    [[nodiscard]] int getFrameCounter() const { return m_frameCounter; }
    void setFrameCounter(int counter) { m_frameCounter = counter; }
    [[nodiscard]] bool isTurning() const { return m_turning; }
    void setTurning(bool turning) { m_turning = turning; }
    [[nodiscard]] bool isAtFeet() const { return m_frameCounter % kFrameCount == kAtFeetCounter; }

private:
    int m_frameCounter = kStartCounter;
    bool m_turning = true;
    // The sheet's frames by number, looked up once instead of by name at every step.
    std::array<engine::Ref<engine::SpriteFrame>, kFrameCount> m_frames;
};
