/*
 * Keeps the scene graph: a tree of retained children, the transforms that place them, and the
 * enter, exit and clean-up steps that travel down it. Sorting and transforms are lazy: changes
 * only set a dirty flag, and the next reader does the work. The running flag ties the parts
 * together, since it decides whether an added child enters at once and whether new actions and
 * schedules start paused. Drawing walks the same sorted list, passing each world transform down.
 */
#include "engine/scene/Node.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/actions/ActionManager.hpp"
#include "engine/core/Director.hpp"
#include "engine/core/Scheduler.hpp"
#include "engine/input/Touch.hpp"

namespace engine {

namespace {
// Shared by all parents, so only the relative size of two numbers matters: the larger one was
// inserted or reordered later.
unsigned g_globalOrderOfArrival = 1;
}

Node::Node() = default;

Node* Node::create() { return createAutoreleased<Node>(); }

Node::~Node() {
    auto* director = Director::getInstance();
    // The scheduler and action manager are told first, so neither goes on to call a target that no
    // longer exists.
    director->getScheduler()->removeTarget(this);
    director->getActionManager()->removeTarget(this);
    // A node dies only once nothing holds it; its children lose their parent link.
    for (Node* child : m_children) {
        // A child that someone else still retains outlives this node, and with a null parent it
        // can be added elsewhere.
        child->m_parent = nullptr;
        child->release();
    }
}

void Node::addChild(Node* child) {
    // The null checks only protect the reads of z and tag; the three-argument overload then
    // ignores a null child. Because that overload is virtual, a subclass override sees additions
    // made through the shorter forms too.
    addChild(child, child ? child->m_zOrder : 0, child ? child->m_tag : kInvalidTag);
}

void Node::addChild(Node* child, int zOrder) {
    addChild(child, zOrder, child ? child->m_tag : kInvalidTag);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    // A child that already has a parent is left where it is; it must be removed there before it
    // can move here.
    if (!child || child->m_parent) return;
    child->retain();
    child->m_tag = tag;
    insertChild(child, zOrder);
    // The parent is set before the child enters, so its enter step can already reach its
    // ancestors.
    child->m_parent = this;
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// Appends without sorting, so adding many children in a row costs one sort at the next read.
void Node::insertChild(Node* child, int z) {
    child->m_zOrder = z;
    child->m_orderOfArrival = g_globalOrderOfArrival++;
    m_children.push_back(child);
    m_childrenDirty = true;
}

void Node::sortChildrenIfNeeded() const {
    if (!m_childrenDirty) return;
    auto before = [](const Node* a, const Node* b) {
        if (a->m_zOrder != b->m_zOrder) return a->m_zOrder < b->m_zOrder;
        return a->m_orderOfArrival < b->m_orderOfArrival;
    };
    // Insertion sort: the list is nearly in order (a child added or moved), and unlike
    // std::stable_sort it needs no buffer, so a reorder in the middle of a round allocates
    // nothing. Arrival order makes the order total, so stability comes free.
    for (std::size_t i = 1; i < m_children.size(); ++i) {
        // With z values 0, 5, 0 in arrival order 1, 2, 3, the third child shifts the 5 one place
        // right and stops at the first 0, giving arrivals 1, 3, 2.
        Node* n = m_children[i];
        std::size_t j = i;
        for (; j > 0 && before(n, m_children[j - 1]); --j) m_children[j] = m_children[j - 1];
        m_children[j] = n;
    }
    m_childrenDirty = false;
}

const PoolVector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    // This is the live list, not a copy; callers that may add or remove children while iterating
    // need their own copy, as the lifecycle methods here take.
    return m_children;
}

Node* Node::getChildByTag(int tag) const {
    // Looks at direct children only. When several share the tag, the one drawn first wins: lowest
    // z, then earliest arrival.
    for (Node* child : getChildren()) {
        if (child->m_tag == tag) return child;
    }
    return nullptr;
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanupToo) {
    if (m_parent) m_parent->removeChild(this, cleanupToo);
}

void Node::removeChild(Node* child, bool cleanupToo) {
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    // Keep the child alive through its exit step even if the caller held the last reference.
    Ref<Node> keep(child);
    // During these steps the child is still in the list and still has its parent. It leaves the
    // tree only after exit and clean-up are done.
    if (m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without clean-up, the child keeps its actions and schedules; Node::onExit has paused them,
    // and entering a scene again resumes them.
    if (cleanupToo) child->cleanup();
    // The exit callbacks may have reshuffled the list; look the child up again.
    it = std::find(m_children.begin(), m_children.end(), child);
    // If a callback already removed the child, that nested call released the parent's reference,
    // and a second release here would be one too many.
    if (it != m_children.end()) {
        m_children.erase(it);
        child->m_parent = nullptr;
        child->release();
    }
}

void Node::removeChildByTag(int tag, bool cleanupToo) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanupToo);
}

void Node::removeAllChildrenWithCleanup(bool cleanupToo) {
    // Copied because removeChild erases from m_children. Going through the virtual removeChild
    // lets overrides such as Menu's do their own work for each child.
    PoolVector<Node*> children = m_children;
    for (Node* child : children) removeChild(child, cleanupToo);
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->m_parent != this) return;
    child->m_zOrder = zOrder;
    // A fresh arrival number is given even when z stays the same, so this call also moves a child
    // in front of its equal-z siblings.
    child->m_orderOfArrival = g_globalOrderOfArrival++;
    m_childrenDirty = true;
}

// --- geometry ------------------------------------------------------------------------------

void Node::setPosition(Vec2 p) {
    m_position = p;
    markTransformDirty();
}

void Node::setAnchorPoint(Vec2 anchor) {
    m_anchor = anchor;
    markTransformDirty();
}

void Node::setContentSize(Size size) {
    m_contentSize = size;
    // The anchor offset is a fraction of the size, so a new size moves the content and the cached
    // transform must be rebuilt.
    markTransformDirty();
}

void Node::setScale(float s) {
    m_scaleX = m_scaleY = s;
    markTransformDirty();
}

void Node::setScaleX(float s) {
    m_scaleX = s;
    markTransformDirty();
}

void Node::setScaleY(float s) {
    m_scaleY = s;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    m_rotation = degrees;
    markTransformDirty();
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
    m_ignoreAnchor = ignore;
    markTransformDirty();
}

const AffineTransform& Node::nodeToParentTransform() const {
    if (m_transformDirty) {
        // Example with position (100, 50), anchor (0.5, 0.5), size 40 x 20 and scale 2: the anchor
        // point is (20, 10), so tx = 100 - 40 = 60 and ty = 50 - 20 = 30. If the anchor is ignored
        // for placement, the position first becomes (120, 60), giving (80, 40).
        Vec2 ap = getAnchorPointInPoints();
        float x = m_position.x;
        float y = m_position.y;
        if (m_ignoreAnchor) {
            x += ap.x;
            y += ap.y;
        }
        // Clockwise-positive degrees in a y-up space turn the other way round.
        double radians = -static_cast<double>(m_rotation) * std::numbers::pi / 180.0;
        float c = 1.0f, s = 0.0f;
        // An unrotated node skips the trigonometry and keeps exact values. At 90 degrees c is
        // about 0 and s is -1, so local (1, 0) points to (0, -1), a clockwise turn.
        if (m_rotation != 0.0f) {
            c = static_cast<float>(std::cos(radians));
            s = static_cast<float>(std::sin(radians));
        }
        AffineTransform t;
        t.a = c * m_scaleX;
        t.b = s * m_scaleX;
        t.c = -s * m_scaleY;
        t.d = c * m_scaleY;
        // The translation is chosen so that the anchor point, once scaled and rotated, lands
        // exactly on (x, y).
        t.tx = x - (t.a * ap.x + t.c * ap.y);
        t.ty = y - (t.b * ap.x + t.d * ap.y);
        m_transform = t;
        m_transformDirty = false;
    }
    return m_transform;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each ancestor is put on the left, so the innermost transform applies first. The product is
    // not cached and is rebuilt on each call, at a cost that grows with depth.
    for (const Node* p = m_parent; p; p = p->m_parent) t = p->nodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

Rect Node::boundingBox() const {
    Rect r(0, 0, m_contentSize.width, m_contentSize.height);
    // Covers only this node's own content size; children that reach beyond it are not counted.
    return nodeToParentTransform().applyToRect(r);
}

Rect Node::boundingBoxInWorld() const {
    Rect r(0, 0, m_contentSize.width, m_contentSize.height);
    return nodeToWorldTransform().applyToRect(r);
}

// --- lifecycle -----------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children enter, so a child added by an enter step enters at once through
    // addChild. The running check below then keeps it from entering twice, and the parent check
    // skips one that was removed meanwhile.
    m_running = true;
    // A copy, so children added or removed by an enter step neither skip nor repeat anyone.
    PoolVector<Ref<Node>> children(getChildren().begin(), getChildren().end());
    for (auto& child : children) {
        if (child->m_parent == this && !child->m_running) child->onEnter();
    }
    resumeSchedulerAndActions();
}

void Node::onEnterTransitionDidFinish() {
    PoolVector<Ref<Node>> children(getChildren().begin(), getChildren().end());
    for (auto& child : children) {
        if (child->m_parent == this) child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    PoolVector<Ref<Node>> children(getChildren().begin(), getChildren().end());
    for (auto& child : children) {
        if (child->m_parent == this) child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    pauseSchedulerAndActions();
    // Cleared before the children exit, so a child added during an exit step does not enter a tree
    // that is leaving.
    m_running = false;
    PoolVector<Ref<Node>> children(getChildren().begin(), getChildren().end());
    for (auto& child : children) {
        if (child->m_parent == this && child->m_running) child->onExit();
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    PoolVector<Ref<Node>> children(m_children.begin(), m_children.end());
    // Unlike the enter and exit steps, this has no parent check: every child in the copy is
    // cleaned, even one detached along the way. The children stay attached.
    for (auto& child : children) child->cleanup();
}

// --- actions -------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    // The last argument is true for a node outside the running scene, so its action waits until
    // onEnter resumes it.
    Director::getInstance()->getActionManager()->addAction(action, this, !m_running);
    return action;
}

void Node::stopAllActions() {
    Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    Director::getInstance()->getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    Director::getInstance()->getActionManager()->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}

int Node::numberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->numberOfRunningActionsInTarget(this);
}

// --- scheduling ----------------------------------------------------------------------------

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    Director::getInstance()->getScheduler()->scheduleUpdate(this, priority, !m_running);
}

void Node::unscheduleUpdate() { Director::getInstance()->getScheduler()->unscheduleUpdate(this); }

void Node::schedule(SEL_SCHEDULE selector, float interval) {
    schedule(selector, interval, Scheduler::kRepeatForever, 0.0f);
}

void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned repeat, float delay) {
    Director::getInstance()->getScheduler()->schedule(this, selector, interval, repeat, delay,
                                                      !m_running);
}

void Node::scheduleOnce(SEL_SCHEDULE selector, float delay) { schedule(selector, 0.0f, 0, delay); }

void Node::unschedule(SEL_SCHEDULE selector) {
    Director::getInstance()->getScheduler()->unschedule(this, selector);
}

void Node::unscheduleAllSelectors() {
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

bool Node::isScheduled(SEL_SCHEDULE selector) const {
    return Director::getInstance()->getScheduler()->isScheduled(this, selector);
}

void Node::pauseSchedulerAndActions() {
    Director::getInstance()->getScheduler()->pauseTarget(this);
    Director::getInstance()->getActionManager()->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    Director::getInstance()->getScheduler()->resumeTarget(this);
    Director::getInstance()->getActionManager()->resumeTarget(this);
}

// --- drawing -------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    // Hiding a node hides its whole subtree, as the children are visited only from here.
    if (!m_visible) return;
    AffineTransform world = parentToWorld.concat(nodeToParentTransform());
    const auto& children = getChildren();
    std::size_t i = 0;
    // The list is sorted, so this loop can stop at the first z of 0 or more, and the second loop
    // carries on from the same index. Children with z -1, 0 and 2 give the order -1, this node, 0,
    // 2.
    for (; i < children.size() && children[i]->m_zOrder < 0; ++i) {
        children[i]->visit(renderer, world);
    }
    draw(renderer, world);
    for (; i < children.size(); ++i) children[i]->visit(renderer, world);
}

}  // namespace engine
