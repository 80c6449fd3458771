// Full-screen backgrounds: centred on the canvas and scaled by the fill scale of the
// picture set's layout, whatever the picture's own size.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Texture.hpp"
#include "support/SceneHarness.hpp"
#include "toolkit/FT_BgLayer.hpp"
#include "toolkit/SHBgLayer.hpp"

namespace {

// The buffer holds four bytes per pixel. After autorelease the caller owns no reference, so
// whoever wants to keep the texture must retain it.
engine::Texture* plainTexture(int w, int h) {
    auto* t = new engine::Texture(
        "plain", w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4), 200));
    t->autorelease();
    return t;
}

struct BgCase {
    int widthPx, heightPx, platform;
    float centreY;
    float ftScale;  // FT_BgLayer: 640 by 960 layout for the large set
    float shScale;  // SHBgLayer: always 320 by 480
};

// The canvas is 320 wide, so centreY is half of 320 * H / W: 480 by 854 gives 569.33 / 2 = 284.67.
// The scale is the larger of canvas width over layout width and canvas height over layout height:
// here 569.33 / 480 = 1.186. For 768 by 1024 the height gives only 426.67 / 480 = 0.889, so the
// width keeps the scale at 1, and the 640 by 960 layout halves that to 0.5.
const BgCase kCases[] = {
    {320, 480, engine::kTargetAndroid, 240.0f, 1.0f, 1.0f},
    {480, 854, engine::kTargetAndroid, 284.67f, 1.186f, 1.186f},
    {768, 1024, engine::kTargetAndroid, 213.33f, 1.0f, 1.0f},
    {480, 800, engine::kTargetAndroid, 266.67f, 1.111f, 1.111f},
    {768, 1024, engine::kTargetIpad, 213.33f, 0.5f, 1.0f},
};

void expectBackground(engine::Layer* layer, engine::Sprite* bg, float cy, float scale) {
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getParent(), layer);
    EXPECT_NEAR(bg->getPositionX(), 160.0f, 0.01f);
    // The expected values are rounded in the table, 284.67 for 284.666..., so positions and scales
    // are compared with a tolerance.
    EXPECT_NEAR(bg->getPositionY(), cy, 0.01f);
    EXPECT_NEAR(bg->getScaleX(), scale, 0.001f);
    EXPECT_NEAR(bg->getScaleY(), scale, 0.001f);
    EXPECT_EQ(bg->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
}

}  // namespace

TEST(FT_BgLayerTest, BackgroundIsCentredAndScaledByTheLayoutsFillScale) {
    for (const BgCase& c : kCases) {
        SCOPED_TRACE(std::to_string(c.widthPx) + "x" + std::to_string(c.heightPx) + " platform " +
                     std::to_string(c.platform));
        // A new harness per row resets the Director and sets the platform before the layers are
        // made, as their scale depends on both.
        test::SceneHarness h(c.widthPx, c.heightPx, c.platform);
        // A 100 by 50 picture gets the same scale as a full-size one.
        FT_BgLayer* ft = FT_BgLayer::layerWithTexture(plainTexture(100, 50));
        expectBackground(ft, ft->getBackgroundSprite(), c.centreY, c.ftScale);
        SHBgLayer* sh = SHBgLayer::layerWithFile("bg.png");
        expectBackground(sh, sh->getBackgroundSprite(), c.centreY, c.shScale);
        EXPECT_EQ(sh->getBackgroundSprite()->getContentSize(), engine::Size(320, 480));
    }
}

TEST(FT_BgLayerTest, MissingPictureGivesAnEmptyBackgroundNotAFailure) {
    test::SceneHarness h(480, 800);
    FT_BgLayer* ft = FT_BgLayer::layerWithFile("no-such-background.png");
    SHBgLayer* sh = SHBgLayer::layerWithFile(nullptr);
    ASSERT_NE(ft, nullptr);
    ASSERT_NE(sh, nullptr);
    EXPECT_EQ(ft->getBackgroundSprite()->getContentSize(), engine::Size(0, 0));
    auto* scene = engine::Scene::create();
    scene->addChild(ft);
    scene->addChild(sh);
    h.run(scene);
    // Two frames are run to show that both layers can also be entered and drawn without a picture.
    h.step(2);
}
