#pragma once

#include "engine/core/Geometry.hpp"
#include "engine/input/TouchDelegate.hpp"
#include "engine/scene/Sprite.hpp"

namespace engine {
class Node;
class Touch;
}  // namespace engine

class KZTouchableSpriteDelegate;

/// A sprite the player drags with one finger. It claims a touch that begins on it (or
/// within a 50 x 50 area around a smaller image), follows the finger by the finger's own
/// movement in the parent's coordinates, and tells its delegate about the start, every step
/// and the end. It sets no limits itself: the delegate may move it back after each step.
///
/// Its touch handler runs after the menus and pop-up layers and after other handlers of
/// priority 0, and swallows what it claims, so a touch taken by one of those never reaches
/// it and one it takes reaches nothing below it.
class KZTouchableSprite : public engine::Sprite, public engine::TouchDelegate {
public:
    static constexpr int kTouchPriority = 1;
    /// The hit area is at least this wide and high, centred on the image.
    static constexpr float kMinTouchSide = 50.0f;

    /// A sprite showing `file`, touch enabled, not dragging; null if it cannot be made.
    static KZTouchableSprite* spriteWithFileName(const char* file);

    virtual void initSprite();
    [[nodiscard]] virtual KZTouchableSpriteDelegate* getDelegate() const { return m_delegate; }
    /// The owner sets it before the sprite is shown; it is not owned.
    virtual void setDelegate(KZTouchableSpriteDelegate* delegate) { m_delegate = delegate; }

    /// While off, no drag starts, moves or ends: a drag in progress is frozen without an
    /// end being reported, and turning touch on again lets the same finger carry on.
    void setTouchEnabled(bool enabled) { m_touchEnabled = enabled; }
    [[nodiscard]] bool isTouchEnabled() const { return m_touchEnabled; }
    [[nodiscard]] bool isMoving() const { return m_moving; }

    /// The hit rectangle in the sprite's own coordinates: its image, widened evenly on
    /// each axis to at least kMinTouchSide.
    [[nodiscard]] engine::Rect getRect() const;
    /// The touch's location in `node`'s coordinates (whatever node is given).
    [[nodiscard]] static engine::Vec2 getPointInParentNode(const engine::Touch* touch,
                                                           const engine::Node* node);

    void onEnter() override;
    void onExit() override;

    bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void ccTouchCancelled(engine::Touch* touch, engine::Event* event) override;

private:
    [[nodiscard]] bool isShownWithAncestors() const;
    void endDrag(const engine::Touch* touch);

    KZTouchableSpriteDelegate* m_delegate = nullptr;  // not owned
    engine::Vec2 m_lastTouchPoint;                    // in the parent's coordinates
    bool m_moving = false;
    bool m_touchEnabled = true;
    // The finger being followed, only compared, never used: a second finger that comes down
    // meanwhile is not claimed and cannot take the drag over.
    const engine::Touch* m_touch = nullptr;
};
