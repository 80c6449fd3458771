#pragma once

#include "engine/core/Geometry.hpp"
#include "engine/core/Ref.hpp"
#include "games/FT_AlternatingButtons.hpp"
#include "games/FT_MiniGameContract.hpp"
#include "games/FT_PlusOneEffect.hpp"
#include "games/FT_TapHint.hpp"
#include "games/riding_bike/PedalRecogniser.hpp"

namespace engine {
class Layer;
class Object;
class Scene;
class Sprite;
}  // namespace engine

class SHMenuLockItemImage;

/// Station 3: the man pedals an exercise bike for 20 seconds. The left and right pedals
/// must be pressed in turn; every stroke switches his pose and plays a pedalling sound,
/// and every stroke but a first one on the left pedal scores a point with a rising "+1".
class FT_RidingBikeScene : public FT_MiniGameContract {
public:
    static constexpr int kGameId = 3;
    static constexpr int kLeftPedalTag = 6000;
    static constexpr int kRightPedalTag = 6001;
    /// Seconds the tap hint rests on one pedal before it hops to the other.
    static constexpr float kHintHopSeconds = 0.2f;

    static engine::Scene* scene();
    static FT_RidingBikeScene* create();

    FT_RidingBikeScene();
    bool init() override;

    /// Both pedals: the sender is the pressed one.
    void menuCallBack(engine::Object* sender);
    /// One point and its "+1".
    void showAddScore();
    /// Put the tap hint on the left (1) or right (2) pedal, and hop back in 0.2 s.
    void setPosition1();
    void setPosition2();

    [[nodiscard]] SHMenuLockItemImage* getLeftPedal() const { return m_pedals.left(); }
    [[nodiscard]] SHMenuLockItemImage* getRightPedal() const { return m_pedals.right(); }
    [[nodiscard]] engine::MenuItem* getLastPedal() const { return m_pedals.lastPressed(); }
    [[nodiscard]] engine::Sprite* getMan() const { return m_man; }
    [[nodiscard]] engine::Sprite* getScorePopup() const { return m_plusOne.sprite(); }
    [[nodiscard]] const FT_TapHint& getTapHint() const { return m_tapHint; }
    [[nodiscard]] engine::Layer* getFigureLayer() const { return m_figureLayer; }
    [[nodiscard]] engine::Layer* getControlLayer() const { return m_controlLayer; }

protected:
    void playBody(const engine::BodySample& sample) override;
    void startPlay() override;
    void playFrame() override;
    void stopPlay() override;

private:
    PedalRecogniser m_cameraPedals;
    engine::Size m_size{320.0f, 480.0f};
    // Held from init until scene() has added them; the scene owns them from then on.
    engine::Ref<engine::Layer> m_figureLayerHold;
    engine::Ref<engine::Layer> m_controlLayerHold;
    engine::Ref<engine::Layer> m_spareLayerHold;
    engine::Layer* m_figureLayer = nullptr;
    engine::Layer* m_controlLayer = nullptr;
    FT_AlternatingButtons m_pedals;
    engine::Sprite* m_man = nullptr;  // child of the figure layer
    FT_PlusOneEffect m_plusOne;
    FT_TapHint m_tapHint;
};
