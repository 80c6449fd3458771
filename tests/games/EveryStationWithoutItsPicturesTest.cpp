// A pack with pictures missing must never stop a round: every station's scene builds from
// an empty resource folder and plays through its countdown and start with empty sprites.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/assets/FileUtils.hpp"
#include "engine/assets/SpriteFrameCache.hpp"
#include "engine/assets/TextureCache.hpp"
#include "engine/scene/Scene.hpp"
#include "flow/FT_StationRegistry.hpp"
#include "support/SceneHarness.hpp"

namespace {

TEST(EveryStation, BuildsAndStartsItsRoundWithNoPictureAtAll) {
    char tmpl[] = "/tmp/ft-empty-pack-XXXXXX";
    const std::filesystem::path empty = mkdtemp(tmpl);
    for (const FT_StationDef* row : FT_StationRegistry::all()) {
        if (!row->scene) continue;
        SCOPED_TRACE(row->rules.eventName);
        test::SceneHarness h;
        engine::FileUtils::shared().setResourceRoot(empty.string());
        // Pictures cached by earlier tests would hide the missing files.
        engine::SpriteFrameCache::shared().removeAll();
        engine::TextureCache::shared().removeAllTextures();
        engine::Scene* scene = row->scene();
        ASSERT_NE(scene, nullptr);
        h.run(scene);
        h.step(400);  // the countdown and the first seconds of play
        ASSERT_NE(h.running(), nullptr);
        EXPECT_FALSE(test::SceneHarness::findByClass(h.running(), row->rules.eventName).empty());
    }
    engine::SpriteFrameCache::shared().removeAll();
    engine::TextureCache::shared().removeAllTextures();
    std::filesystem::remove_all(empty);
}

}  // namespace
