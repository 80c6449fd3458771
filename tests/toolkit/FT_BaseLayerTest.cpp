// The base layer of every full scene: back asks the host for its exit dialog, once per
// press, and nothing else in the game changes; the menu key does nothing.

#include <gtest/gtest.h>

#include <string>

#include "shell/bridge/HostBridge.hpp"
#include "support/SceneHarness.hpp"
#include "toolkit/FT_BaseLayer.hpp"

namespace {

int exitDialogCalls() {
    int n = 0;
    for (const HostCallRecord& r : HostBridge::callLog()) {
        if (r.name == "showExitConfirmDlg") {
            EXPECT_EQ(r.signature, "()V");
            ++n;
        }
    }
    return n;
}

}  // namespace

TEST(FT_BaseLayerTest, BackKeyAsksForTheExitDialogOnceAndMenuKeyIsIgnored) {
    test::SceneHarness h(480, 800);
    auto* scene = engine::Scene::create();
    auto* layer = engine::createAutoreleased<FT_BaseLayer>();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->isKeypadEnabled());
    scene->addChild(layer);
    h.run(scene);
    h.step();
    HostBridge::clearCallLog();

    h.back();
    EXPECT_EQ(exitDialogCalls(), 1);
    EXPECT_EQ(h.running(), scene);
    EXPECT_EQ(layer->getParent(), scene);

    h.director()->queueKeyMenu();
    h.step(3);
    EXPECT_EQ(HostBridge::callLog().size(), 1u) << "the menu key calls nothing";

    h.back();
    EXPECT_EQ(exitDialogCalls(), 2);
}

TEST(FT_BaseLayerTest, CoveredSceneDoesNotAnswerTheBackKey) {
    test::SceneHarness h(480, 800);
    auto* scene = engine::Scene::create();
    scene->addChild(engine::createAutoreleased<FT_BaseLayer>());
    h.run(scene);
    h.step();
    h.director()->pushScene(engine::Scene::create());
    h.step();
    HostBridge::clearCallLog();
    h.back();
    EXPECT_EQ(exitDialogCalls(), 0);
}
