#pragma once

#include "engine/core/Geometry.hpp"
#include "engine/core/Ref.hpp"
#include "engine/scene/ControlButton.hpp"
#include "toolkit/FT_BaseLayer.hpp"

namespace engine {
class MenuItemImage;
class Object;
class Scene;
}  // namespace engine

/// The title: the way into the game (play leads to the map), the background-music switch
/// and the animated portal badge. Built once, at launch; nothing returns to it.
///
/// Its content sits in 320 by 480 layers pinned to the screen's edges, so on a tall screen
/// the title and switch stay at the top and the figures and buttons at the bottom.
class StartScene : public FT_BaseLayer {
public:
    static engine::Scene* scene();
    static StartScene* create();

    bool init() override;
    void initButton();

    void clickPlay(engine::Object* sender);
    void musicClick(engine::Object* sender);
    void openQorviClick(engine::Object* sender, engine::ControlEvent event);
    /// The grown-ups' button: the parent gate, then the parent's page.
    void parentsClick(engine::Object* sender);

    [[nodiscard]] engine::MenuItemImage* soundItem() const { return m_soundItem; }

private:
    // Made in init while the title layer has no parent yet; held until scene() has added
    // them next to it, then let go (the scene owns them).
    engine::Ref<engine::Layer> m_bottomLeftLayer;
    engine::Ref<engine::Layer> m_topLeftLayer;
    engine::Ref<engine::Layer> m_bottomRightLayer;
    engine::Size m_layoutSize;
    engine::MenuItemImage* m_soundItem = nullptr;  // owned by its menu
};
