#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/actions/RepeatForever.hpp"
#include "engine/actions/RotateBy.hpp"
#include "engine/core/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "support/SceneHarness.hpp"

namespace {

// Several scene requests made in the same frame resolve at its end as one switch. A scene
// that is still on the stack after it must keep its actions (and be exited only if it no
// longer is on top); only a scene that left the stack for good is cleaned up.
TEST(Director, RequestsOfOneFrameCleanUpOnlyASceneThatLeftTheStack) {
    struct Case {
        const char* name;
        std::function<void(engine::Director*)> requests;
        bool backOnTop;  // the first scene runs again after the requests (and a final pop)
    };
    const std::vector<Case> cases = {
        {"push then pop",
         [](engine::Director* d) {
             d->pushScene(engine::Scene::create());
             d->popScene();
         },
         true},
        {"push then replace the pushed one",
         [](engine::Director* d) {
             d->pushScene(engine::Scene::create());
             d->replaceScene(engine::Scene::create());
         },
         false},
        {"replace it with itself",
         [](engine::Director* d) { d->replaceScene(d->getRunningScene()); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::SceneHarness h;
        auto* first = engine::Scene::create();
        auto* spinner = engine::Sprite::create();
        first->addChild(spinner);
        spinner->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 60)));
        h.run(first);
        h.step(5);
        c.requests(h.director());
        h.step();
        if (!c.backOnTop) {
            EXPECT_FALSE(first->isRunning());
            h.director()->popScene();
            h.step();
        }
        ASSERT_EQ(h.running(), first);
        EXPECT_TRUE(first->isRunning());
        EXPECT_EQ(spinner->numberOfRunningActions(), 1);
        const float before = spinner->getRotation();
        h.step(6);
        EXPECT_NEAR(spinner->getRotation() - before, 6.0f, 1e-3);
    }
}

}  // namespace
