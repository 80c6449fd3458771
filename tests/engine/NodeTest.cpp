/*
 * Builds small node trees inside a test harness and checks what the engine makes of them: child
 * order, point mapping between spaces, enter and exit order, and what removal stops. Cases about
 * order compare a list of tags or of logged calls with a literal one, while transform cases come
 * from a table and are checked in both directions. Lifecycle cases need a scene that the harness
 * runs, because nodes enter with it or when they are added to it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Blink.hpp"
#include "engine/core/Director.hpp"
#include "engine/core/Scheduler.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/Scene.hpp"
#include "support/SceneHarness.hpp"

using engine::Node;
using engine::Vec2;

namespace {

// Logs every lifecycle call so the order can be pinned down.
class RecordingNode : public Node {
public:
    RecordingNode(std::string name, std::vector<std::string>* log)
        : m_name(std::move(name)), m_log(log) {}
    // Logging comes before the base call, which is where the children enter, so a parent's line
    // precedes theirs. onExit is the mirror image: it logs after the base call, so the children's
    // lines come first.
    void onEnter() override {
        m_log->push_back(m_name + ".enter");
        Node::onEnter();
    }
    void onExit() override {
        Node::onExit();
        m_log->push_back(m_name + ".exit");
    }

private:
    std::string m_name;
    // Borrowed, not owned: the vector must outlive the node, since an exit during teardown still
    // writes to it.
    std::vector<std::string>* m_log;
};

// The creation reference goes to the autorelease pool, so callers don't release the node. One that
// must survive removal from its parent takes its own retain.
Node* make() {
    auto* n = new Node();
    n->autorelease();
    return n;
}

std::vector<int> tagsInOrder(const Node* parent) {
    std::vector<int> tags;
    for (const Node* c : parent->getChildren()) tags.push_back(c->getTag());
    return tags;
}

TEST(Node, ChildrenAreOrderedByZThenArrival) {
    test::SceneHarness h;
    Node* root = make();
    // The arguments after the child are z, then tag. Sorted by z this gives tag 4 at -1, tags 2
    // and 5 at 0, tags 1 and 3 at 2, with equal z kept in order of arrival.
    root->addChild(make(), 2, 1);
    root->addChild(make(), 0, 2);
    root->addChild(make(), 2, 3);
    root->addChild(make(), -1, 4);
    root->addChild(make(), 0, 5);
    EXPECT_EQ(tagsInOrder(root), (std::vector<int>{4, 2, 5, 1, 3}));
}

TEST(Node, ReorderedChildGoesAfterItsNewEqualSiblings) {
    test::SceneHarness h;
    Node* root = make();
    root->addChild(make(), 1, 1);
    root->addChild(make(), 2, 2);
    root->addChild(make(), 1, 3);
    // The z stays 1, yet the call counts as a new arrival: tag 1 moves behind tag 3, its equal.
    root->reorderChild(root->getChildByTag(1), 1);
    EXPECT_EQ(tagsInOrder(root), (std::vector<int>{3, 1, 2}));
    // Dropping tag 2 from z 2 to z 1 puts it last among three equals, so the visible order does
    // not change.
    root->reorderChild(root->getChildByTag(2), 1);
    EXPECT_EQ(tagsInOrder(root), (std::vector<int>{3, 1, 2}));
}

struct TransformCase {
    const char* name;
    Vec2 position;
    Vec2 anchor;
    float scaleX, scaleY, rotation;
    Vec2 local;     // a point in the node's space
    Vec2 expected;  // where it lands in the parent's space
};

class NodeTransform : public ::testing::TestWithParam<TransformCase> {};

TEST_P(NodeTransform, MapsNodePointsToParentSpace) {
    test::SceneHarness h;
    const auto& c = GetParam();
    Node* n = make();
    // Anchors are fractions of this size, so {0.5, 0.5} is the point (50, 25). Scale and rotation
    // pivot there, and the position says where that point lands: local (0, 0) at position (10, 20)
    // maps to (10 - 50, 20 - 25) = (-40, -5).
    n->setContentSize({100, 50});
    n->setAnchorPoint(c.anchor);
    n->setPosition(c.position);
    n->setScaleX(c.scaleX);
    n->setScaleY(c.scaleY);
    n->setRotation(c.rotation);
    Vec2 p = n->nodeToParentTransform().apply(c.local);
    EXPECT_NEAR(p.x, c.expected.x, 1e-3) << c.name;
    EXPECT_NEAR(p.y, c.expected.y, 1e-3) << c.name;
    // The parent keeps its default transform, so its space matches world space and the expected
    // point can be fed straight back. The inverse needs scales other than zero, which holds for
    // each case in the table.
    Node* parent = make();
    parent->addChild(n);
    Vec2 back = n->convertToNodeSpace(c.expected);
    EXPECT_NEAR(back.x, c.local.x, 1e-3) << c.name;
    EXPECT_NEAR(back.y, c.local.y, 1e-3) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NodeTransform,
    ::testing::Values(
        TransformCase{"anchor at origin", {10, 20}, {0, 0}, 1, 1, 0, {0, 0}, {10, 20}},
        TransformCase{"centre anchor", {10, 20}, {0.5f, 0.5f}, 1, 1, 0, {0, 0}, {-40, -5}},
        TransformCase{"separate scales about the anchor",
                      {0, 0},
                      {0.5f, 0.5f},
                      2,
                      3,
                      0,
                      {100, 50},
                      {100, 75}},
        TransformCase{
            "negative x scale flips", {0, 0}, {0.5f, 0.5f}, -1, 1, 0, {100, 25}, {-50, 0}},
        TransformCase{"90 degrees turns clockwise", {0, 0}, {0, 0}, 1, 1, 90, {10, 0}, {0, -10}},
        TransformCase{
            "rotation about the anchor", {50, 25}, {0.5f, 0.5f}, 1, 1, 180, {100, 50}, {0, 0}}),
    [](const auto& testInfo) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name and needs
        // the names to be unique, so "centre anchor" becomes "centre_anchor".
        std::string s = testInfo.param.name;
        for (char& ch : s) {
            // The cast matters because isalnum is undefined for negative values, which a plain
            // char can hold.
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return s;
    });

TEST(Node, LayerPositionIsItsLowerLeftCornerWhateverTheAnchor) {
    test::SceneHarness h(320, 480);
    auto* layer = engine::Layer::create();
    layer->setPosition(10, 20);
    layer->setScale(0.5f);
    layer->setAnchorPoint({0, 0});
    // With the anchor at (0, 0) the half scale pivots on the corner itself, so the corner stays at
    // (10, 20).
    Vec2 p = layer->nodeToParentTransform().apply({0, 0});
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.y, 20, 1e-4);
}

TEST(Node, EnterRunsParentFirstExitRunsChildrenFirst) {
    std::vector<std::string> log;  // outlives the harness, whose teardown exits the nodes
    test::SceneHarness h;
    auto* scene = engine::Scene::create();
    auto* a = new RecordingNode("a", &log);
    auto* b = new RecordingNode("b", &log);
    a->addChild(b);
    scene->addChild(a);
    // The tree holds its own references by now, so the creation references can go. The raw
    // pointers stay usable only while the tree keeps the nodes.
    a->release();
    b->release();
    h.run(scene);
    EXPECT_EQ(log, (std::vector<std::string>{"a.enter", "b.enter"}));
    log.clear();
    // This may destroy both nodes, so only the log is read afterwards.
    a->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"b.exit", "a.exit"}));
}

TEST(Node, ChildAddedToRunningNodeEntersAtOnce) {
    std::vector<std::string> log;  // outlives the harness, whose teardown exits the nodes
    test::SceneHarness h;
    auto* scene = engine::Scene::create();
    // The scene runs before the child exists, so the enter call can only come from addChild.
    h.run(scene);
    auto* a = new RecordingNode("a", &log);
    scene->addChild(a);
    a->release();
    EXPECT_TRUE(a->isRunning());
    EXPECT_EQ(log, (std::vector<std::string>{"a.enter"}));
}

TEST(Node, RemoveFromParentWithCleanupStopsActionsAndSchedules) {
    test::SceneHarness h;
    auto* scene = engine::Scene::create();
    h.run(scene);
    Node* n = make();
    // Keeps the node alive once the scene lets go of it, so that it can still be questioned after
    // the removal.
    n->retain();
    scene->addChild(n);
    n->scheduleUpdate();
    n->runAction(engine::Blink::create(1.0f, 2));
    EXPECT_EQ(n->numberOfRunningActions(), 1);
    // No frame is stepped in this test, so the action count falls from 1 to 0 through the removal
    // and not because the blink ran out.
    n->removeFromParent();
    EXPECT_EQ(n->numberOfRunningActions(), 0);
    EXPECT_FALSE(h.director()->getScheduler()->isUpdateScheduled(n));
    n->release();
}

}  // namespace
