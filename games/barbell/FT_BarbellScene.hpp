#pragma once

#include <cstdint>

#include "engine/core/Geometry.hpp"
#include "engine/core/Ref.hpp"
#include "games/FT_MiniGameContract.hpp"
#include "games/FT_TapHint.hpp"
#include "games/barbell/BarbellLeanRecogniser.hpp"

namespace engine {
class Layer;
class Object;
class Scene;
class Sprite;
}  // namespace engine

class BarbellManTag;

/// Station 2: the man holds a barbell over his head and his upper body keeps tipping to
/// one side. The left and right buttons push him back; past upright he drifts the other
/// way. Beyond 20 degrees he falls over, and the round's result is how many frames he
/// stayed up.
class FT_BarbellScene : public FT_MiniGameContract {
public:
    static constexpr int kGameId = 2;
    static constexpr int kButtonMenuTag = 100;

    /// The round's phase as the game tells it: the contract's waiting, playing and ended,
    /// with playing split into upright and fallen (the wait before the game-over panel).
    enum class Phase : std::uint8_t { Waiting = 0, Playing = 1, Fallen = 2, Over = 3 };

    static engine::Scene* scene();
    static FT_BarbellScene* create();

    FT_BarbellScene();
    bool init() override;
    /// Builds the man and puts him into the game layer.
    void AddManToScene();
    /// The left button: pushes him anticlockwise.
    void ClickLeftCallBack(engine::Object* sender);
    /// The right button: pushes him clockwise.
    void ClickRightCallBack(engine::Object* sender);

    [[nodiscard]] Phase getPhase() const;
    /// He has gone over: the time stops and the game-over panel follows kFallFrames later.
    void fall() { m_fallen = true; }
    /// Frames he has stayed up: the result.
    [[nodiscard]] int getTime() const { return getRoundTimer(); }
    [[nodiscard]] BarbellManTag* getMan() const { return m_man; }
    [[nodiscard]] engine::Sprite* getNeedle() const { return m_needle; }
    [[nodiscard]] engine::Layer* getControlLayer() const { return m_controlLayer; }
    [[nodiscard]] const FT_TapHint& getLeftHint() const { return m_leftHint; }
    [[nodiscard]] const FT_TapHint& getRightHint() const { return m_rightHint; }

protected:
    void playBody(const engine::BodySample& sample) override;
    /// While he is up, the time, the needle and the HUD follow him; once he is down, the
    /// wait for the game-over panel.
    void playFrame() override;

private:
    BarbellLeanRecogniser m_cameraLean;
    void dismissHints();

    bool m_fallen = false;
    engine::Size m_size;  // the window
    // Held from init until scene() has added it; the scene owns it from then on.
    engine::Ref<engine::Layer> m_controlLayerHold;
    engine::Layer* m_controlLayer = nullptr;
    BarbellManTag* m_man = nullptr;  // children of this layer
    engine::Sprite* m_scale = nullptr;
    engine::Sprite* m_needle = nullptr;
    FT_TapHint m_leftHint;  // in the control layer
    FT_TapHint m_rightHint;
};
