#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Ref.hpp"
#include "engine/input/KeypadDelegate.hpp"
#include "games/FT_MiniGameContract.hpp"
#include "games/yoga/YogaLeanRecogniser.hpp"

namespace engine {
class Layer;
class Scene;
class Sprite;
}  // namespace engine

/// Station 6: the man balances on one leg. Every frame an unseen drift pushes his lean and
/// the device's sideways tilt (the accelerometer's x) pushes it back or further; when the
/// lean passes 42 degrees he falls and the round ends. The result is the number of frames
/// he stayed up.
class FT_YogaScene : public FT_MiniGameContract {
public:
    static constexpr int kGameId = 6;
    /// A lean beyond this many degrees, either way, is a fall; exactly this is not.
    static constexpr float kFallAngle = 42.0f;
    /// A drift lasts this many balancing frames before the next is drawn (the first one
    /// a frame less, since it was drawn before play).
    static constexpr int kDriftFrames = 60;
    /// The drift is n steps of this many degrees per frame, n from 0 to kDriftStepsMax.
    static constexpr float kDriftStep = 0.05f;
    static constexpr int kDriftStepsMax = 20;
    /// The tip-over after a fall, in seconds.
    static constexpr float kFallSeconds = 1.0f;

    /// The round's phase as the game tells it: the contract's waiting, playing and ended,
    /// with playing split into balancing and fallen (the wait before the overlay).
    enum class Phase : std::uint8_t { Waiting = 0, Balancing = 1, Fallen = 2, Finished = 3 };

    /// Where the drifts come from: the random draw, or a test's own sequence.
    using DriftSource = std::function<float()>;

    static engine::Scene* scene();
    static FT_YogaScene* create();

    FT_YogaScene();
    bool init() override;
    void onEnter() override;
    void didAccelerate(engine::Acceleration* acceleration) override;

    /// One balancing frame: the drift, then the tilt, then the fall check.
    void angleUpdate();

    /// A drift drawn as at the start of every period: 0 to 1 degree per frame, in steps of
    /// 0.05, either way with even odds.
    [[nodiscard]] static float drawDrift();
    /// Replaces the random draw for every later drift (tests only).
    void setDriftSource(DriftSource source) { m_driftSource = std::move(source); }
    /// Replaces the drift now in force, keeping its period (tests only).
    void setDrift(float degreesPerFrame) { m_drift = degreesPerFrame; }

    [[nodiscard]] Phase getPhase() const;
    [[nodiscard]] float getAngle() const { return m_angle; }
    [[nodiscard]] float getDrift() const { return m_drift; }
    [[nodiscard]] int getDriftFrames() const { return m_driftFrames; }
    [[nodiscard]] const engine::Acceleration& getLastSample() const { return m_lastSample; }
    [[nodiscard]] engine::Sprite* getMan() const { return m_man; }
    [[nodiscard]] engine::Sprite* getShoes() const { return m_shoes; }
    [[nodiscard]] engine::Sprite* getNeedle() const { return m_needle; }
    [[nodiscard]] engine::Sprite* getMeter() const { return m_meter; }
    /// Null once play has started (the hint is removed then).
    [[nodiscard]] engine::Sprite* getPhoneHint() const { return m_phoneHint; }

protected:
    void playBody(const engine::BodySample& sample) override;
    void startPlay() override;
    void playFrame() override;

private:
    void AddManToScene();
    void manStartRotate();
    void manDown();
    [[nodiscard]] float nextDrift() const;

    bool m_fallen = false;
    // Held from init until scene() has added it; it stays empty.
    engine::Ref<engine::Layer> m_spareLayerHold;
    // Children of this layer, or of the man (the face).
    engine::Sprite* m_phoneHint = nullptr;
    engine::Sprite* m_meter = nullptr;
    engine::Sprite* m_needle = nullptr;
    engine::Sprite* m_man = nullptr;
    engine::Sprite* m_shoes = nullptr;
    engine::Sprite* m_leftEye = nullptr;
    engine::Sprite* m_rightEye = nullptr;
    engine::Sprite* m_leftBrow = nullptr;
    engine::Sprite* m_rightBrow = nullptr;
    engine::Sprite* m_mouth = nullptr;
    // Overwritten by every sample and added again every balancing frame until the next.
    engine::Acceleration m_lastSample;
    float m_angle = 0.0f;  // degrees, clockwise positive
    float m_drift = 0.0f;  // degrees per frame
    int m_driftFrames = 0;
    DriftSource m_driftSource;
};
