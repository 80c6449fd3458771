#pragma once

#include "engine/core/Geometry.hpp"
#include "engine/core/Ref.hpp"
#include "toolkit/FT_BaseLayer.hpp"

namespace engine {
class Layer;
class MenuItemImage;
class Object;
class Scene;
}  // namespace engine

/// The celebration at the end of the whole course: a congratulation, the fat man's
/// beaming face, and one button home to the map. It stores nothing.
class FT_SuccessScene : public FT_BaseLayer {
public:
    static engine::Scene* scene();
    static FT_SuccessScene* create();

    bool init() override;
    void replayClickCallBack(engine::Object* sender);

private:
    engine::Size m_designSize{320.0f, 480.0f};
    // Retained only until scene() has added them to the scene.
    engine::Ref<engine::Layer> m_buttonLayer;
    engine::Ref<engine::Layer> m_figureLayer;
    engine::Ref<engine::Layer> m_titleLayer;
    engine::MenuItemImage* m_homeButton = nullptr;
};
