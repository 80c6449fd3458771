#pragma once

#include "engine/core/Geometry.hpp"
#include "engine/core/Ref.hpp"
#include "toolkit/FT_BaseLayer.hpp"

namespace engine {
class Layer;
class Object;
class Scene;
}  // namespace engine

/// The instruction page shown before a round: how to play the chosen station, a back
/// button to the map below it and a next button that starts the round half a second later.
class FT_Reminder : public FT_BaseLayer {
public:
    /// Delay between the next button and the start of the round.
    static constexpr float kStartDelaySeconds = 0.5f;

    /// The page for a game id 1..8 (station index + 1).
    static engine::Scene* scene(int gameId);
    static FT_Reminder* create();

    bool init() override;
    void initReminderLayer();

    void closeLayer(engine::Object* sender);
    void closeReminder(engine::Object* sender);
    void closeScene(float dt);

private:
    // Retained only until scene() has added it above the background.
    engine::Ref<engine::Layer> m_contentLayer;
    engine::Layer* m_content = nullptr;
    engine::Size m_layoutSize{320.0f, 480.0f};
    int m_gameId = 1;
};
