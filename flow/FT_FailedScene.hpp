#pragma once

#include "engine/core/Geometry.hpp"
#include "engine/core/Ref.hpp"
#include "flow/FT_StationId.hpp"
#include "toolkit/FT_BaseLayer.hpp"

class SHBgLayer;

namespace engine {
class Layer;
class MenuItemImage;
class Object;
class Scene;
class Sprite;
}  // namespace engine

/// The failure screen of the dumbbell round, the only round that can be failed: it says
/// whether the count went over or stayed under the target, and offers a new round or the
/// map. It stores nothing, and is an interstitial opportunity.
class FT_FailedScene : public FT_BaseLayer {
public:
    /// The station whose round this screen ends, and which replay starts again.
    static constexpr FT_StationId kStation = FT_StationId::fromGameId(5);
    /// The lift count above the target shows "too many", below it "too few".
    static constexpr int kTargetLifts = 43;

    static engine::Scene* scene(int count);
    static FT_FailedScene* create();

    bool init() override;
    void onEnter() override;

    void replayButtonClick(engine::Object* sender);
    void exitButtonClick(engine::Object* sender);
    void loadADInterstitial(float dt);

private:
    engine::Size m_designSize{320.0f, 480.0f};
    // Retained only until scene() has added them to the scene.
    engine::Ref<engine::Layer> m_figureLayer;
    engine::Ref<engine::Layer> m_titleLayer;
    engine::Ref<engine::Layer> m_buttonLayer;
    SHBgLayer* m_background = nullptr;
    engine::MenuItemImage* m_replayButton = nullptr;
    engine::MenuItemImage* m_exitButton = nullptr;
    engine::Sprite* m_replayText = nullptr;
    engine::Sprite* m_exitText = nullptr;
};
