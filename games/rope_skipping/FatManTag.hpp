#pragma once

#include "engine/assets/Texture.hpp"
#include "engine/core/Ref.hpp"
#include "engine/scene/Sprite.hpp"

/// The rope-skipping man. A press makes him jump: six steps, one every few frames, that
/// switch his pose and lift him for two of them. Every frame he checks the rope of the
/// scene he stands in: a pass at his feet scores while he is in the air and trips him
/// while he is on the ground.
class FatManTag : public engine::Sprite {
public:
    /// Steps of one jump; the step within a jump is the jump step modulo this.
    static constexpr int kStepsPerJump = 6;
    /// Height of the raised steps, in design units of the phone layout.
    static constexpr float kJumpHeight = 20.0f;

    /// The man standing ("ren1.png" of the rope-skipping folder).
    static FatManTag* create();

    /// One step of the current jump; runs as a one-shot schedule requested by update().
    void JumpAction(float dt = 0.0f);
    /// The man's check against the rope, once a frame.
    void update(float dt) override;

    [[nodiscard]] bool isJumping() const { return m_jumping; }
    void setJumping(bool jumping) { m_jumping = jumping; }
    [[nodiscard]] int getJumpStep() const { return m_jumpStep; }
    [[nodiscard]] bool hasScored() const { return m_scored; }
    [[nodiscard]] float getBaseY() const { return m_baseY; }
    void setBaseY(float y) { m_baseY = y; }
    /// Whether the current jump step has him off the ground.
    [[nodiscard]] bool isInAir() const;

    /// Ends any jump at once: no step pending, standing on the ground.
    void land();

    void showStanding() { show(m_standing.get()); }
    void showJumping() { show(m_jumpingPose.get()); }
    void showFallen() { show(m_fallen.get()); }

private:
    void loadPoses();
    void show(engine::Texture* pose);

    bool m_jumping = false;
    int m_jumpStep = 0;
    float m_baseY = 96.0f;
    bool m_scored = false;
    // Looked up once so the per-frame checks never touch the texture cache or build paths.
    engine::Ref<engine::Texture> m_standing;
    engine::Ref<engine::Texture> m_jumpingPose;
    engine::Ref<engine::Texture> m_fallen;
};
