/*
 * Sends simulated touches through a running scene and checks which handlers hear them, in what
 * order and until when. Handlers append "name.phase" entries to a Log owned by the test, so one
 * comparison of the list proves both who was called and who was not. The remaining tests watch
 * menu items, scene transitions and the scene stack instead of a log. Pushes and pops are followed
 * by at least one frame before their effect is checked, because the director switches scenes at
 * the end of a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.hpp"
#include "engine/input/TouchDispatcher.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Menu.hpp"
#include "engine/scene/MenuItemImage.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/TransitionScene.hpp"
#include "support/SceneHarness.hpp"

namespace {

struct Log {
    std::vector<std::string> lines;
};

class Handler : public engine::Layer {
public:
    // The priority is stored after init() and before touches are enabled, because
    // registerWithTouchDispatcher() reads it at the moment it is called.
    Handler(std::string name, Log* log, bool claims, int priority, bool swallows = true)
        : m_name(std::move(name)), m_log(log), m_claims(claims), m_swallows(swallows) {
        init();
        m_touchPriority = priority;
    }
    void registerWithTouchDispatcher() override {
        engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(
            this, m_touchPriority, m_swallows);
    }
    bool ccTouchBegan(engine::Touch*, engine::Event*) override {
        m_log->lines.push_back(m_name + ".began");
        // The hook runs after this handler's own entry is logged, so a hook that changes other
        // handlers cannot hide that this one was reached.
        if (onBegan) onBegan();
        // Only a handler that answers true here is told how the touch goes on; one that declines
        // logs no ended or cancelled for it.
        return m_claims;
    }
    void ccTouchEnded(engine::Touch*, engine::Event*) override {
        m_log->lines.push_back(m_name + ".ended");
    }
    void ccTouchCancelled(engine::Touch*, engine::Event*) override {
        m_log->lines.push_back(m_name + ".cancelled");
    }
    // Empty unless a test sets it. Calling an empty std::function throws, hence the check in
    // ccTouchBegan().
    std::function<void()> onBegan;

private:
    std::string m_name;
    // Borrowed. Each test declares its Log before the harness, so the log is destroyed after it
    // and outlives the handlers in its scenes.
    Log* m_log;
    bool m_claims;
    bool m_swallows;
};

// Returns a borrowed pointer, usable as long as the parent keeps the handler. The order of calls
// to add() matters to the tests, since it decides ties between equal priorities.
Handler* add(engine::Node* parent, const std::string& name, Log* log, bool claims, int priority,
             bool swallows = true) {
    auto* h = new Handler(name, log, claims, priority, swallows);
    h->setTouchEnabled(true);
    parent->addChild(h);
    // Gives up the reference that came from new. It has to follow addChild(), because until then
    // that reference is the one keeping the handler alive.
    h->release();
    return h;
}

TEST(TouchDispatcher, LowerPriorityFirstThenLaterRegisteredAndSwallowingStops) {
    Log log;
    test::SceneHarness h;
    auto* scene = engine::Scene::create();
    add(scene, "p0-first", &log, false, 0);
    add(scene, "p0-second", &log, true, 0);
    add(scene, "p-5", &log, false, -5);
    add(scene, "p3", &log, true, 3);
    h.run(scene);
    h.tap(10, 10);
    // Priority -5 is asked first and declines. Of the two at 0 the later added goes first, claims
    // and swallows, so "p0-first" and "p3" hear nothing, and the end goes to the claimer alone.
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"p-5.began", "p0-second.began", "p0-second.ended"}));
}

TEST(TouchDispatcher, NonSwallowingClaimerLetsOthersSeeTheTouch) {
    Log log;
    test::SceneHarness h;
    auto* scene = engine::Scene::create();
    add(scene, "back", &log, true, 0);
    // At -1 it comes before "back" at 0. It claims without swallowing, so both handlers own the
    // touch and both receive its end, again in priority order.
    add(scene, "front", &log, true, -1, false);
    h.run(scene);
    h.tap(10, 10);
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"front.began", "back.began", "front.ended", "back.ended"}));
}

TEST(TouchDispatcher, HandlerRemovedDuringDispatchGetsNothingMore) {
    Log log;
    test::SceneHarness h;
    auto* scene = engine::Scene::create();
    Handler* victim = add(scene, "victim", &log, true, 5);
    Handler* first = add(scene, "first", &log, false, 0);
    // Runs in the middle of dispatching the began: "first" at 0 is asked before "victim" at 5. A
    // dispatcher that went on through a list made beforehand would still log "victim.began".
    first->onBegan = [&] { victim->setTouchEnabled(false); };
    h.run(scene);
    h.tap(10, 10);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"first.began"}));
}

TEST(TouchDispatcher, MenuItemFiresWhenTheTouchEndsOverItAndNotWhenDisabled) {
    test::SceneHarness h(320, 480);
    auto* scene = engine::Scene::create();
    int fired = 0;
    auto* item = engine::MenuItemImage::create("missing-normal.png", "missing-selected.png");
    // The size is set by hand so that the area hit at (100, 100) and missed at (200, 200) does not
    // depend on any picture's size.
    item->setContentSize({40, 40});
    item->setCallback([&](engine::Object*) { ++fired; });
    auto* menu = engine::Menu::create(item);
    menu->setPosition(100, 100);
    scene->addChild(menu);
    h.run(scene);
    h.tap(100, 100);
    EXPECT_EQ(fired, 1);
    h.tap(200, 200);
    EXPECT_EQ(fired, 1);
    item->setEnabled(false);
    h.tap(100, 100);
    // Up to here the item was disabled inside an enabled menu; now the item is enabled inside a
    // disabled menu. Either flag alone must block the tap, and the last expectation covers both
    // taps.
    menu->setEnabled(false);
    item->setEnabled(true);
    h.tap(100, 100);
    EXPECT_EQ(fired, 1);
}

TEST(TouchDispatcher, MenuItemRemovedWhilePressedIsLetGoAndNeverTouchedAgain) {
    test::SceneHarness h(320, 480);
    auto* scene = engine::Scene::create();
    int fired = 0;
    // The extra reference keeps the item alive after removeFromParent(), so its selected state can
    // still be read.
    engine::Ref<engine::MenuItemImage> item =
        engine::MenuItemImage::create("missing-normal.png", "missing-selected.png");
    item->setContentSize({40, 40});
    item->setCallback([&](engine::Object*) { ++fired; });
    auto* menu = engine::Menu::create(item.get());
    menu->setPosition(100, 100);
    scene->addChild(menu);
    h.run(scene);
    h.down(100, 100);
    // Without this the later check that the item is no longer selected would also pass for an item
    // that was never pressed.
    ASSERT_TRUE(item->isSelected());
    item->removeFromParent();
    EXPECT_FALSE(item->isSelected());
    item.reset();
    h.step();  // the item dies; the finger is still down
    // The move and the release reach a menu whose pressed item is gone. The release is at the
    // item's old place, where a menu still holding on to it would use a dead object or fire.
    h.director()->queueTouch(engine::TouchPhase::Moved, 0, {130, 130});
    h.step();
    h.up(100, 100);
    EXPECT_EQ(fired, 0);
}

TEST(TouchDispatcher, NoTouchesDuringATransitionAndCoveredSceneStopsTakingThem) {
    Log log;
    test::SceneHarness h;
    auto* first = engine::Scene::create();
    add(first, "first", &log, true, 0);
    h.run(first);
    auto* second = engine::Scene::create();
    add(second, "second", &log, true, 0);
    h.director()->pushScene(engine::TransitionMoveInB::create(0.2f, second));
    h.step();                                    // the transition starts at the end of this frame
    for (int i = 0; i < 11; ++i) h.tap(10, 10);  // 22 frames: the 12-frame slide ends meanwhile
    EXPECT_FALSE(h.director()->isInTransition());
    EXPECT_EQ(h.running(), second);
    // Emptied so that the comparison below covers just the one tap made after the slide.
    log.lines.clear();
    h.tap(10, 10);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"second.began", "second.ended"}));
    h.director()->popScene();
    // The pop takes effect within this frame; the log is emptied afterwards so that only the
    // uncovered scene's tap is compared.
    h.step();
    log.lines.clear();
    h.tap(10, 10);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"first.began", "first.ended"}));
}

TEST(Transition, MoveInFromBottomLastsItsDurationAndKeepsTheCoveredSceneOnTheStack) {
    test::SceneHarness h;
    auto* first = engine::Scene::create();
    h.run(first);
    auto* second = engine::Scene::create();
    h.director()->pushScene(engine::TransitionMoveInB::create(0.2f, second));
    h.step();  // frame 1: switch to the transition
    EXPECT_TRUE(h.director()->isInTransition());
    EXPECT_LT(second->getPositionY(), 0.0f);
    // Twelve frames have now run, but the first one only made the switch, so the slide is 11
    // frames old. At 60 frames a second 0.2 s is 12 frames, which leaves one to go.
    h.step(11);
    EXPECT_TRUE(h.director()->isInTransition());
    h.step();  // frame 13 = 12 frames after the start
    EXPECT_FALSE(h.director()->isInTransition());
    EXPECT_EQ(h.running(), second);
    EXPECT_EQ(second->getPositionY(), 0.0f);
    // Fatal on failure, because the next line indexes the stack. The covered scene keeps its place
    // at the bottom although it no longer runs.
    ASSERT_EQ(h.director()->sceneStack().size(), 2u);
    EXPECT_EQ(h.director()->sceneStack()[0].get(), first);
    EXPECT_FALSE(first->isRunning());
}

TEST(Director, DroppingSuspendedScenesKeepsOnlyTheRunningOne) {
    test::SceneHarness h;
    h.run(engine::Scene::create());
    for (int i = 0; i < 5; ++i) {
        h.director()->pushScene(engine::Scene::create());
        // One frame per push, so that each scene really becomes the running one before the next
        // covers it. The first scene and five pushes make 6.
        h.step();
    }
    EXPECT_EQ(h.director()->sceneStack().size(), 6u);
    h.director()->dropSuspendedScenes();
    EXPECT_EQ(h.director()->sceneStack().size(), 1u);
    EXPECT_TRUE(h.running()->isRunning());
}

}  // namespace

namespace {

TEST(TouchDispatcher, ABeganForAFingerStillDownCancelsTheLostTouchFirst) {
    Log log;
    test::SceneHarness h;
    auto* scene = engine::Scene::create();
    add(scene, "layer", &log, true, 0);
    h.run(scene);
    h.down(10, 10);  // its end never arrives
    h.tap(20, 20);
    // The second began comes from the same finger, so the first touch is closed with a cancel.
    // Otherwise the layer would see two begans and a single end.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"layer.began", "layer.cancelled", "layer.began",
                                                   "layer.ended"}));
}

}  // namespace
