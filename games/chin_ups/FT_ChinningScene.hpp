#pragma once

#include "engine/assets/Texture.hpp"
#include "engine/core/Geometry.hpp"
#include "engine/core/Ref.hpp"
#include "engine/scene/Sprite.hpp"
#include "games/FT_MiniGameContract.hpp"
#include "games/FT_PlusOneEffect.hpp"
#include "games/chin_ups/ChinUpPullRecogniser.hpp"
#include "games/chin_ups/KZTouchableSpriteDelegate.hpp"

namespace engine {
class Layer;
class Scene;
}  // namespace engine

class KZTouchableSprite;
class SHBgLayer;

/// Station 7: the man hangs from a chin-up frame for 20 seconds. Beside him a handle runs
/// on a vertical track; dragging it to the top pulls his chin over the bar and scores one
/// chin-up, dragging it back to the bottom lets him hang again, and only then does the
/// next pull count. Within the track the handle only moves the way that is due, which the
/// up or the down arrow on the track shows.
class FT_ChinningScene : public FT_MiniGameContract, public KZTouchableSpriteDelegate {
public:
    static constexpr int kGameId = 7;

    static engine::Scene* scene();
    static FT_ChinningScene* create();

    FT_ChinningScene();
    bool init() override;

    void didStartMovingSprite(KZTouchableSprite* sprite) override;
    void didMoveSprite(KZTouchableSprite* sprite) override;
    void didEndMovingSprite(KZTouchableSprite* sprite) override;

    /// Counts one chin-up and lets a "+1" rise over the man.
    void showAddScore();
    /// The pointer shows the pull: from `from` up to `to` and again, until the first drag.
    void showTip(engine::Vec2 from, engine::Vec2 to);

    /// The handle's lowest and highest y on the track, in the track's coordinates.
    [[nodiscard]] float handleBottom() const;
    [[nodiscard]] float handleTop() const;
    /// True while a pull-up is due (the up arrow shows), false while a let-down is.
    [[nodiscard]] bool isPullUpDue() const;

    [[nodiscard]] KZTouchableSprite* getHandle() const { return m_handle; }
    [[nodiscard]] engine::Sprite* getBar() const { return m_bar; }
    [[nodiscard]] engine::Sprite* getMan() const { return m_man; }
    [[nodiscard]] engine::Sprite* getUpArrow() const { return m_upArrow; }
    [[nodiscard]] engine::Sprite* getDownArrow() const { return m_downArrow; }
    [[nodiscard]] engine::Sprite* getLeftPost() const { return m_leftPost; }
    [[nodiscard]] engine::Sprite* getRightPost() const { return m_rightPost; }
    [[nodiscard]] engine::Sprite* getDragHint() const { return m_dragHint; }
    [[nodiscard]] bool isDragHintDismissed() const { return m_dragHintDismissed; }
    /// The newest "+1", or null before the first chin-up.
    [[nodiscard]] engine::Sprite* getPlusEffect() const { return m_plusOne.sprite(); }
    [[nodiscard]] engine::Layer* getFigureLayer() const { return m_figureLayer; }
    [[nodiscard]] engine::Layer* getControlLayer() const { return m_controlLayer; }

protected:
    void playBody(const engine::BodySample& sample) override;
    void startPlay() override;
    void playFrame() override;
    void stopPlay() override;

private:
    bool m_cameraMoving = false;  // the camera has the handle
    void switchToLetDown();
    void switchToPullUp();
    void playPullSound();

    // Held from init until scene() has added them; the scene owns them from then on.
    engine::Ref<engine::Layer> m_controlLayerHold;
    engine::Ref<engine::Layer> m_spareLayerHold;
    engine::Ref<engine::Layer> m_figureLayerHold;
    engine::Layer* m_controlLayer = nullptr;
    engine::Layer* m_spareLayer = nullptr;
    engine::Layer* m_figureLayer = nullptr;
    SHBgLayer* m_background = nullptr;  // a sibling in the scene
    engine::Size m_designSize;
    FT_PlusOneEffect m_plusOne;  // in the figure layer
    // Children of the layers, owned by the scene graph.
    engine::Sprite* m_upArrow = nullptr;
    engine::Sprite* m_downArrow = nullptr;
    engine::Sprite* m_bar = nullptr;
    KZTouchableSprite* m_handle = nullptr;  // a child of the bar
    engine::Sprite* m_leftPost = nullptr;
    engine::Sprite* m_rightPost = nullptr;
    engine::Sprite* m_man = nullptr;
    engine::Ref<engine::Texture> m_hanging;
    engine::Ref<engine::Texture> m_pulledUp;
    engine::Vec2 m_lastHandlePosition;  // in the bar's coordinates
    engine::Sprite* m_dragHint = nullptr;
    bool m_dragHintDismissed = false;
};
