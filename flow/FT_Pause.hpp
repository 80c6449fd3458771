#pragma once

#include "engine/core/Ref.hpp"
#include "toolkit/FT_BaseLayer.hpp"

namespace engine {
class Layer;
class Object;
class Scene;
}  // namespace engine

/// The pause screen pushed over a round: resume pops back to the round where it stopped,
/// quit abandons it for a new map. The round's scene is suspended underneath, so its timer,
/// schedules and actions stand still for as long as this scene is shown.
class FT_Pause : public FT_BaseLayer {
public:
    static engine::Scene* scene();
    static FT_Pause* create();

    bool init() override;
    void update(float dt) override;

    void Resume(engine::Object* sender);
    void closePage(float dt);
    void Quit(engine::Object* sender);

private:
    // Retained only until scene() has added it above the background.
    engine::Ref<engine::Layer> m_uiLayer;
    // Set by the first resume: the scene is on its way out, so no second way out may start.
    bool m_leaving = false;
};
