/*
 * Pins down the order in which one engine frame does its work, by letting a layer and a renderer
 * push words into one shared list that is compared after a step. It also checks that work posted
 * from other threads waits for the next frame, and that a stopped director runs nothing else. The
 * last tests cover pictures that cannot be loaded and the parsing of sprite sheet plists.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/actions/CallFunc.hpp"
#include "engine/actions/DelayTime.hpp"
#include "engine/actions/Sequence.hpp"
#include "engine/assets/FileUtils.hpp"
#include "engine/assets/PlistParser.hpp"
#include "engine/assets/SpriteFrameCache.hpp"
#include "engine/assets/TextureCache.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/MainThreadQueue.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "support/SceneHarness.hpp"

namespace {

// Writes one word per engine callback into a list owned by the test. The tests declare that list
// before the harness, so it is destroyed after it and late callbacks still have somewhere to
// write.
class OrderLayer : public engine::Layer {
public:
    explicit OrderLayer(std::vector<std::string>* log) : m_log(log) { init(); }
    bool ccTouchBegan(engine::Touch*, engine::Event*) override {
        m_log->push_back("touch");
        return true;
    }
    void keyBackClicked() override { m_log->push_back("back"); }
    void didAccelerate(engine::Acceleration* a) override {
        // Whole tenths keep float formatting out of the comparison: an x of 0.5 becomes "accel 5".
        m_log->push_back("accel " + std::to_string(static_cast<int>(a->x * 10)));
    }
    void update(float) override { m_log->push_back("update"); }
    void timer(float) { m_log->push_back("timer"); }
    void onEnter() override {
        // The tag tells the layers of two scenes apart. A layer without a tag logs "enter -1".
        engine::Layer::onEnter();
        m_log->push_back("enter " + std::to_string(getTag()));
    }

private:
    std::vector<std::string>* m_log;
};

// Only the start of a frame is logged, so a drawn frame adds a single "draw" however many quads it
// has.
class LoggingRenderer : public engine::Renderer {
public:
    explicit LoggingRenderer(std::vector<std::string>* log) : m_log(log) {}
    void beginFrame(engine::Size) override { m_log->push_back("draw"); }
    void drawQuad(const engine::Texture*, const engine::Quad&, engine::BlendMode,
                  const void*) override {}
    void endFrame() override {}

private:
    std::vector<std::string>* m_log;
};

TEST(FrameOrder, PostedThenInputThenActionsUpdatesTimersSceneSwitchAndDrawing) {
    std::vector<std::string> log;
    test::SceneHarness h;
    LoggingRenderer renderer(&log);
    auto* scene = engine::Scene::create();
    auto* layer = new OrderLayer(&log);
    layer->setTag(1);
    layer->setTouchEnabled(true);
    layer->setKeypadEnabled(true);
    layer->setAccelerometerEnabled(true);
    scene->addChild(layer);
    // The scene holds its own reference after addChild, so giving up the one from new leaves the
    // scene as owner and the pointer usable below.
    layer->release();
    h.run(scene);
    h.director()->setRenderer(&renderer);
    layer->scheduleUpdate();
    layer->schedule(schedule_selector(OrderLayer::timer), 0.0f);
    // Asks for a new scene in the middle of the frame. The old layer still gets its update and
    // timer, and the new layer enters only after them but before drawing.
    layer->runAction(engine::CallFunc::create([&] {
        log.push_back("action");
        auto* next = engine::Scene::create();
        auto* l2 = new OrderLayer(&log);
        l2->setTag(2);
        next->addChild(l2);
        l2->release();
        h.director()->replaceScene(next);
    }));
    // Drops the "enter 1" that was logged when the scene started running.
    log.clear();
    h.director()->queueTouch(engine::TouchPhase::Began, 0, {5, 5});
    h.director()->queueKeyBack();
    h.director()->queueAcceleration(0.5f, 0, 0, 0);
    // Posted after the inputs were queued, yet expected first: posted work runs before input.
    engine::MainThreadQueue::shared().post([&] { log.push_back("posted"); });
    h.step();
    EXPECT_EQ(log, (std::vector<std::string>{"posted", "touch", "back", "accel 5", "action",
                                             "update", "timer", "enter 2", "draw"}));
    // The local renderer is destroyed before the harness, so the director must stop pointing at it
    // first.
    h.director()->setRenderer(&h.renderer());
}

TEST(FrameOrder, WorkPostedFromAnotherThreadRunsOnTheNextFrameInOrder) {
    test::SceneHarness h;
    h.run(engine::Scene::create());
    std::vector<int> seen;
    std::thread t([&] {
        for (int i = 0; i < 100; ++i)
            engine::MainThreadQueue::shared().post([&seen, i] { seen.push_back(i); });
    });
    // After the join all 100 jobs are queued and no other thread is left, so the list can be read
    // here. It is still empty because the jobs run inside the step.
    t.join();
    EXPECT_TRUE(seen.empty());
    h.step();
    ASSERT_EQ(seen.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[i], i);
}

TEST(FrameOrder, StoppedAnimationRunsNothingButPostedWork) {
    std::vector<std::string> log;
    test::SceneHarness h;
    auto* scene = engine::Scene::create();
    auto* layer = new OrderLayer(&log);
    scene->addChild(layer);
    layer->release();
    h.run(scene);
    layer->scheduleUpdate();
    h.director()->stopAnimation();
    engine::MainThreadQueue::shared().post([&] { log.push_back("posted"); });
    // Three steps run the posted job once, give no update and leave the frame count at 0.
    h.step(3);
    EXPECT_EQ(log, (std::vector<std::string>{"enter -1", "posted"}));
    EXPECT_EQ(h.director()->getTotalFrames(), 0u);
    h.director()->startAnimation();
    h.step();
    EXPECT_EQ(log.back(), "update");
}

TEST(Assets, MissingPictureIsReportedOnceAndGivesAnEmptySprite) {
    test::SceneHarness h;
    std::vector<std::string> lines;
    auto previous = engine::setLogSink([&](const std::string& s) { lines.push_back(s); });
    auto* a = engine::Sprite::create("no/such/picture.png");
    auto* b = engine::Sprite::create("no/such/picture.png");
    auto* c = engine::Sprite::create("../../etc/passwd");
    // Restored before the first ASSERT, because a failing ASSERT returns at once and would leave
    // the sink writing to a dead vector.
    engine::setLogSink(previous);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->getContentSize(), (engine::Size{0, 0}));
    EXPECT_EQ(c->getTexture(), nullptr);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "missing resource: no/such/picture.png"), 1);
}

// Works at parser level: the rectangle of a.png comes back as its raw text, and the integer width
// of b.png as the number 5.
TEST(Assets, SpriteSheetFramesComeFromTheirRectangles) {
    test::SceneHarness h;
    const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>a.png</key><dict><key>frame</key><string>{{2,4},{10,20}}</string><key>rotated</key><false/></dict>
    <key>b.png</key><dict><key>x</key><integer>12</integer><key>y</key><integer>0</integer>
      <key>width</key><integer>5</integer><key>height</key><integer>6</integer></dict>
  </dict>
  <key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>sheet.png</string></dict>
</dict></plist>)";
    auto root = engine::PlistParser::parse(xml);
    ASSERT_TRUE(root.has_value());
    const auto* frames = root->get("frames");
    ASSERT_NE(frames, nullptr);
    EXPECT_EQ(*frames->get("a.png")->get("frame")->string(), "{{2,4},{10,20}}");
    EXPECT_EQ(frames->get("b.png")->get("width")->number().value(), 5.0);
    // A key without a value in an unclosed dict must give no result at all, not a partial tree.
    EXPECT_FALSE(engine::PlistParser::parse("<plist><dict><key>x</key></plist>").has_value());
}

}  // namespace
