#pragma once

#include <cstdint>

#include "engine/core/Ref.hpp"
#include "games/FT_MiniGameContract.hpp"
#include "games/FT_TapHint.hpp"
#include "games/rope_skipping/RopeJumpRecogniser.hpp"

namespace engine {
class Layer;
class Object;
class Scene;
}  // namespace engine

class FatManTag;
class RopeTag;

/// Station 1: the man skips a turning rope for 30 seconds. Each press of the jump button
/// makes him jump once; a rope pass that finds him in the air scores a point, one that
/// finds him on the ground trips him for a second while the rope stops.
class FT_RopeSkippingScene : public FT_MiniGameContract {
public:
    static constexpr int kGameId = 1;
    static constexpr int kJumpMenuTag = 100;
    /// Frames the man stays down after a trip.
    static constexpr int kTripFrames = 60;
    /// Seconds between rope steps.
    static constexpr float kRopeStepSeconds = 0.02f;

    /// The round's phase as the game tells it: the contract's waiting, playing and ended,
    /// with playing split into on his feet and tripped.
    enum class Phase : std::uint8_t { Waiting = 0, Playing = 1, Tripped = 2, Over = 3 };

    static engine::Scene* scene();
    static FT_RopeSkippingScene* create();

    FT_RopeSkippingScene();
    bool init() override;
    /// The jump button.
    void buttonClickCallBack(engine::Object* sender);

    [[nodiscard]] Phase getPhase() const;
    /// A rope pass found him on the ground: he stays down for kTripFrames.
    void trip() { m_tripped = true; }
    [[nodiscard]] int getTripCounter() const { return m_tripCounter; }
    void addScorePoint() { addScore(); }
    [[nodiscard]] FatManTag* getMan() const { return m_man; }
    [[nodiscard]] RopeTag* getRope() const { return m_rope; }
    [[nodiscard]] engine::Layer* getControlLayer() const { return m_controlLayer; }
    [[nodiscard]] const FT_TapHint& getTapHint() const { return m_tapHint; }

protected:
    void playBody(const engine::BodySample& sample) override;
    void startPlay() override;
    void playFrame() override;
    void stopPlay() override;

private:
    RopeJumpRecogniser m_cameraJumps;
    bool m_tripped = false;
    int m_tripCounter = 0;
    // Held from init until scene() has added it; the scene owns it from then on.
    engine::Ref<engine::Layer> m_controlLayerHold;
    engine::Layer* m_controlLayer = nullptr;
    FatManTag* m_man = nullptr;  // children of this layer
    RopeTag* m_rope = nullptr;
    FT_TapHint m_tapHint;
};
