// Many whole rounds in one process: map, reminder, a rope-skipping round left to run out,
// game over, result, back to a new map. The scene stack and the number of live engine
// objects must not grow from one round to the next.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Object.hpp"
#include "engine/scene/MenuItemImage.hpp"
#include "flow/FT_MapScene.hpp"
#include "support/SceneHarness.hpp"

using test::SceneHarness;

namespace {

FT_MapScene* mapOf(engine::Node* root) {
    auto found = SceneHarness::findByClass(root, "FT_MapScene");
    return found.empty() ? nullptr : static_cast<FT_MapScene*>(found.front());
}

// Steps until a visible node shows `image`, at most `limit` frames.
bool stepUntilShown(SceneHarness& h, const std::string& image, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (!SceneHarness::findByImage(h.running(), image).empty()) return true;
        h.step();
    }
    return false;
}

void playOneRound(SceneHarness& h) {
    FT_MapScene* map = mapOf(h.running());
    ASSERT_NE(map, nullptr);
    engine::Node* menu = map->getChildByTag(FT_MapScene::kPictureMenuTag);
    ASSERT_NE(menu, nullptr);
    const engine::Vec2 station = SceneHarness::centreOf(menu->getChildByTag(0));
    h.tap(station.x, station.y);
    ASSERT_TRUE(stepUntilShown(h, "next1.png", 120)) << "the reminder opens";
    h.step(15);  // past its slide-in
    h.tapImage("next1.png");
    // The countdown and the whole 30-second round, untouched: the man trips every pass.
    ASSERT_TRUE(stepUntilShown(h, "ok1.png", 2400)) << "the round ends in the game-over panel";
    h.step(90);  // the panel grows in
    h.tapImage("ok1.png");
    // The result slides in and counts its calories; done works once the count allows it.
    for (int tries = 0; tries < 40 && !mapOf(h.running()); ++tries) {
        h.step(30);
        if (!SceneHarness::findByImage(h.running(), "done1.png").empty()) h.tapImage("done1.png");
    }
    h.step(30);
    ASSERT_NE(mapOf(h.running()), nullptr) << "done leads back to a new map";
}

TEST(RoundSoak, StackAndLiveObjectsStayBoundedOverManyRounds) {
    SceneHarness h(480, 800);
    h.run(FT_MapScene::scene());
    h.step();
    std::int64_t steady = 0;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        playOneRound(h);
        if (HasFatalFailure()) return;
        EXPECT_EQ(h.director()->sceneStack().size(), 1u);
        if (round == 2) steady = engine::Object::liveObjects();
        if (round > 2) {
            EXPECT_LE(engine::Object::liveObjects(), steady);
        }
    }
    EXPECT_EQ(h.store().getIntegerForKey("GAME_ROPESKIP_BESTSCORE", -1), 0);
}

}  // namespace
