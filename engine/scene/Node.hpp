#pragma once

#include <string>
#include <vector>

#include "engine/core/AffineTransform.hpp"
#include "engine/core/Geometry.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/PoolAllocator.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Selectors.hpp"

namespace engine {

class Action;
class Renderer;
class Touch;

/// A node of the scene graph. Children are owned (retained) by their parent and drawn in
/// z-order, then in order of arrival. Positions are in the parent's space (origin
/// bottom-left, y up); rotation is in degrees, positive clockwise. Frame-loop thread only.
class Node : public Object {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    virtual bool init() { return true; }
    ~Node() override;

    // --- tree ---------------------------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int zOrder);
    /// Adds and retains `child`. If this node is running, the child enters now.
    virtual void addChild(Node* child, int zOrder, int tag);
    /// First child with the tag, or null.
    [[nodiscard]] Node* getChildByTag(int tag) const;
    /// Children in drawing order (z, then arrival).
    [[nodiscard]] const PoolVector<Node*>& getChildren() const;
    [[nodiscard]] int getChildrenCount() const { return static_cast<int>(m_children.size()); }
    [[nodiscard]] Node* getParent() const { return m_parent; }
    /// Removes this node from its parent with clean-up (actions and schedules stopped).
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    /// Changes a child's z; it goes after its new siblings of equal z.
    virtual void reorderChild(Node* child, int zOrder);

    [[nodiscard]] int getZOrder() const { return m_zOrder; }
    [[nodiscard]] int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // --- geometry -----------------------------------------------------------------------
    virtual void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    [[nodiscard]] const Vec2& getPosition() const { return m_position; }
    [[nodiscard]] float getPositionX() const { return m_position.x; }
    [[nodiscard]] float getPositionY() const { return m_position.y; }
    void setPositionX(float x) { setPosition(Vec2{x, m_position.y}); }
    void setPositionY(float y) { setPosition(Vec2{m_position.x, y}); }
    /// Fraction of the content size that sits at the position and that scale and rotation
    /// turn about.
    virtual void setAnchorPoint(Vec2 anchor);
    [[nodiscard]] const Vec2& getAnchorPoint() const { return m_anchor; }
    [[nodiscard]] Vec2 getAnchorPointInPoints() const {
        return {m_anchor.x * m_contentSize.width, m_anchor.y * m_contentSize.height};
    }
    virtual void setContentSize(Size size);
    [[nodiscard]] const Size& getContentSize() const { return m_contentSize; }
    virtual void setScale(float s);
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    /// The x scale (the uniform scale when both are equal).
    [[nodiscard]] float getScale() const { return m_scaleX; }
    [[nodiscard]] float getScaleX() const { return m_scaleX; }
    [[nodiscard]] float getScaleY() const { return m_scaleY; }
    virtual void setRotation(float degrees);
    [[nodiscard]] float getRotation() const { return m_rotation; }
    virtual void setVisible(bool visible) { m_visible = visible; }
    [[nodiscard]] bool isVisible() const { return m_visible; }
    /// When true (layers, scenes, menus) the position is the lower-left corner whatever
    /// the anchor; the anchor still is the pivot of scale and rotation.
    void ignoreAnchorPointForPosition(bool ignore);
    [[nodiscard]] bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchor; }

    /// Opacity and colour: used by sprites and colour layers; never cascades to children.
    virtual void setOpacity(std::uint8_t opacity) { m_opacity = opacity; }
    [[nodiscard]] virtual std::uint8_t getOpacity() const { return m_opacity; }
    virtual void setColor(Color3B color) { m_color = color; }
    [[nodiscard]] virtual Color3B getColor() const { return m_color; }

    /// Local to parent space.
    [[nodiscard]] const AffineTransform& nodeToParentTransform() const;
    [[nodiscard]] AffineTransform nodeToWorldTransform() const;
    [[nodiscard]] AffineTransform worldToNodeTransform() const;
    [[nodiscard]] Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    [[nodiscard]] Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    [[nodiscard]] Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    /// The content rectangle in the parent's space.
    [[nodiscard]] Rect boundingBox() const;
    /// The content rectangle in world (canvas) space.
    [[nodiscard]] Rect boundingBoxInWorld() const;

    // --- lifecycle ----------------------------------------------------------------------
    /// Entering runs the node before its children; exiting runs children first.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    /// Stops this node's actions and schedules, and its children's.
    virtual void cleanup();
    [[nodiscard]] bool isRunning() const { return m_running; }

    // --- actions ------------------------------------------------------------------------
    /// Starts `action` on this node; it steps while the node is in the running scene.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    [[nodiscard]] Action* getActionByTag(int tag) const;
    [[nodiscard]] int numberOfRunningActions() const;

    // --- scheduling ---------------------------------------------------------------------
    /// `update(dt)` every frame from the next update pass on.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt) {}
    /// Repeating schedule; scheduling an already scheduled selector renews its interval.
    void schedule(SEL_SCHEDULE selector, float interval = 0.0f);
    void schedule(SEL_SCHEDULE selector, float interval, unsigned repeat, float delay);
    /// Fires once after `delay`.
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void unschedule(SEL_SCHEDULE selector);
    void unscheduleAllSelectors();
    [[nodiscard]] bool isScheduled(SEL_SCHEDULE selector) const;
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // --- drawing ------------------------------------------------------------------------
    /// Draws this subtree: children with z < 0, then this node, then the rest.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    /// Draws this node alone with its world transform.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld) {}
    /// The image file or sprite-frame name a node shows, for tools; empty for most nodes.
    [[nodiscard]] virtual std::string resourceName() const { return {}; }

    /// Arrival counter, kept per child for stable ordering.
    [[nodiscard]] unsigned orderOfArrival() const { return m_orderOfArrival; }

    Node();

protected:
    void sortChildrenIfNeeded() const;
    void markTransformDirty() { m_transformDirty = true; }

    Vec2 m_position;
    Vec2 m_anchor;
    Size m_contentSize;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_rotation = 0.0f;
    bool m_visible = true;
    bool m_ignoreAnchor = false;
    std::uint8_t m_opacity = 255;
    Color3B m_color;

private:
    void insertChild(Node* child, int z);

    int m_zOrder = 0;
    int m_tag = kInvalidTag;
    unsigned m_orderOfArrival = 0;
    Node* m_parent = nullptr;
    mutable PoolVector<Node*> m_children;
    mutable bool m_childrenDirty = false;
    bool m_running = false;
    mutable bool m_transformDirty = true;
    mutable AffineTransform m_transform;
};

}  // namespace engine
