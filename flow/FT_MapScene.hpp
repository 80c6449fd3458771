#pragma once

#include <vector>

#include "engine/core/Geometry.hpp"
#include "engine/core/Ref.hpp"
#include "toolkit/FT_BaseLayer.hpp"

namespace engine {
class Layer;
class MenuItemImage;
class Object;
class ProgressTimer;
class Scene;
class Sprite;
}  // namespace engine

/// The hub between rounds: eight stations opened by the stored level, the newest one
/// blinking until its first visit, a figure that walks to the chosen station and then opens
/// its instruction page, and a panel with the level number and the calorie bar.
///
/// It is rebuilt from the store every time it is shown, so it never caches progress across
/// visits; the only progress it writes is the first visit of the newest station.
class FT_MapScene : public FT_BaseLayer {
public:
    static constexpr int kPictureMenuTag = 100;
    static constexpr int kLevelMenuTag = 200;
    static constexpr int kLevelItemTagOffset = 10;
    static constexpr int kBarFrameTag = 11;
    /// Frames of the walk before the instruction page opens (0.5 s at 60 fps).
    static constexpr int kWalkFrames = 30;

    static engine::Scene* scene();
    static FT_MapScene* create();

    bool init() override;
    void update(float dt) override;
    void onEnterTransitionDidFinish() override;

    void clickButtonPic(engine::Object* sender);
    void clickButton(engine::Object* sender);
    void GotoRemider();

private:
    void initScene();
    void initButtonPic();
    void initButton();
    void initManSprite();
    void initManInfo();
    void chooseStation(int station);
    void ClickProcess();
    /// A table position on this screen.
    [[nodiscard]] engine::Vec2 stationPoint(int x, int y) const;

    // Retained only until scene() has added it next to the map.
    engine::Ref<engine::Layer> m_infoLayer;
    engine::Size m_layoutSize{320.0f, 480.0f};
    engine::Size m_winSize;
    engine::Size m_itemSize;
    float m_horizontalFactor = 1.0f;
    engine::Sprite* m_barFrame = nullptr;
    engine::ProgressTimer* m_calorieBar = nullptr;
    engine::Sprite* m_man = nullptr;
    engine::Sprite* m_blinkMarker = nullptr;
    bool m_walking = false;
    int m_walkFrames = 0;
    std::vector<engine::Ref<engine::MenuItemImage>> m_pictureItems;
    std::vector<engine::Ref<engine::MenuItemImage>> m_levelItems;
    int m_lastStation = 0;
};
