// The portal badge's lettering: letter positions and turns along the arc and in a row,
// with letters of unequal widths, and the timing of the letter wave.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.hpp"
#include "engine/assets/TextureCache.hpp"
#include "flow/SHQorviSprite.hpp"
#include "support/PngFile.hpp"
#include "support/SceneHarness.hpp"

namespace {

// Letter widths of the fixture set: unequal, so a mix-up of neighbours shows.
const int kWidths[SHQorviSprite::kLetterCount] = {20, 30, 20, 24, 20, 30, 20, 24, 20};

// Swaps the resource folder for a temporary one holding nine solid pictures, so the layout numbers
// below rest on kWidths alone and not on the real letter art.
class SHQorviSpriteTest : public ::testing::Test {
protected:
    // The harness member h is already built when this body runs, because members are constructed
    // first; the folder is switched after that and before a test creates a badge.
    SHQorviSpriteTest() {
        char tmpl[] = "/tmp/ft-qorvi-XXXXXX";
        m_root = mkdtemp(tmpl);
        std::filesystem::create_directories(m_root / "Qorvi");
        // File names count from 1 while kWidths and letter() count from 0: letter(0) shows 1.png,
        // 20 wide, and letter(1) shows 2.png, 30 wide.
        for (int i = 0; i < SHQorviSprite::kLetterCount; ++i) {
            ft_test::writeSolidPng(m_root / "Qorvi" / (std::to_string(i + 1) + ".png"), kWidths[i],
                                   20);
        }
        // A texture loaded earlier from the real folder could otherwise be reused under the same
        // picture name, with the wrong width.
        engine::TextureCache::shared().removeAllTextures();
        engine::FileUtils::shared().setResourceRoot(m_root.string());
    }
    ~SHQorviSpriteTest() override {
        // Later tests must see the real letter pictures again.
        engine::TextureCache::shared().removeAllTextures();
        engine::FileUtils::shared().setResourceRoot(FT_RESOURCES_DIR);
        // With an error code, remove_all reports a failed delete instead of throwing; an exception
        // leaving a destructor would end the whole test run.
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }

    test::SceneHarness h{480, 800};
    std::filesystem::path m_root;
};

// Rotation is in degrees, clockwise positive. On the arc x = R * sin(rotation) and y = R *
// cos(rotation): for letter 1, 50 * sin(-83.881) = -49.715.
struct Placed {
    float x, y, rotation;
};

}  // namespace

// The first letter's centre lies half its full width past the start of the centred run: (-83.2 +
// 10) / 50 = -1.464 rad, or -83.881 degrees. Each next centre is 0.8 times the mean of the two
// neighbouring widths further on: 0.8 * 25 = 20, or 22.918 degrees, gives -60.963.
TEST_F(SHQorviSpriteTest, ArcLayoutFollowsTheTopOfTheCircleFromLeftToRight) {
    // Radius 50, total advance T = 0.8 * 208 = 166.4.
    const Placed expected[SHQorviSprite::kLetterCount] = {
        {-49.715f, 5.330f, -83.881f},  {-43.715f, 24.269f, -60.963f}, {-30.814f, 39.377f, -38.044f},
        {-15.348f, 47.586f, -17.876f}, {1.999f, 49.960f, 2.292f},     {21.297f, 45.238f, 25.210f},
        {37.232f, 33.373f, 48.128f},   {46.456f, 18.490f, 68.297f},   {49.982f, 1.340f, 88.465f},
    };
    SHQorviSprite* badge = SHQorviSprite::create(0.25f, 50, 1.4f);
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getChildrenCount(), SHQorviSprite::kLetterCount);
    for (int i = 0; i < SHQorviSprite::kLetterCount; ++i) {
        SCOPED_TRACE("letter " + std::to_string(i + 1));
        const engine::Sprite* letter = badge->letter(i);
        EXPECT_EQ(letter->getParent(), badge);
        EXPECT_EQ(letter->getContentSize().width, static_cast<float>(kWidths[i]));
        EXPECT_NEAR(letter->getPositionX(), expected[i].x, 0.005f);
        EXPECT_NEAR(letter->getPositionY(), expected[i].y, 0.005f);
        EXPECT_NEAR(letter->getRotation(), expected[i].rotation, 0.005f);
        EXPECT_EQ(letter->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
        EXPECT_EQ(letter->getScale(), 0.0f) << "every letter starts invisible";
    }
    EXPECT_FLOAT_EQ(badge->getRadius(), 50);
    EXPECT_FLOAT_EQ(badge->getOffsetAlpha(), 0.25f);
    EXPECT_FLOAT_EQ(badge->getAnimStartDelay(), 1.4f);
    EXPECT_EQ(badge->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
}

TEST_F(SHQorviSpriteTest, ZeroRadiusSetsTheLettersInAStraightRow) {
    const float expectedX[SHQorviSprite::kLetterCount] = {-73.2f, -52.2f, -33.2f, -15.2f, 2.0f,
                                                          23.0f,  42.0f,  60.0f,  77.2f};
    SHQorviSprite* badge = SHQorviSprite::create(0, 0, 0.5f);
    for (int i = 0; i < SHQorviSprite::kLetterCount; ++i) {
        SCOPED_TRACE("letter " + std::to_string(i + 1));
        EXPECT_NEAR(badge->letter(i)->getPositionX(), expectedX[i], 0.001f);
        EXPECT_EQ(badge->letter(i)->getPositionY(), 0.0f);
        EXPECT_EQ(badge->letter(i)->getRotation(), 0.0f);
    }
}

TEST_F(SHQorviSpriteTest, LettersPopOneAfterAnotherInAWaveEveryDelayPlusOneTenth) {
    // Start delay 1.4 s = 84 frames: letter k grows 0 -> 2 over frames 85..90 + 6k, shrinks
    // to 1 by frame 96 + 6k, and pops again every 2.5 s = 150 frames (from 1 this time).
    auto* scene = engine::Scene::create();
    SHQorviSprite* badge = SHQorviSprite::create(0, 50, 1.4f);
    scene->addChild(badge);
    h.run(scene);
    struct Sample {
        int frame;
        std::vector<float> scales;
    };
    // Frame 85 is one sixth of the way to 2, hence 0.333. On frame 93 letter 1 is halfway down
    // (1.5) and letter 2 halfway up from 0 (1). On frame 243 letter 2 is halfway up again but
    // starts from 1, hence 1.5.
    const Sample samples[] = {
        {84, {0, 0, 0, 0, 0, 0, 0, 0, 0}},  {85, {0.333f, 0, 0, 0, 0, 0, 0, 0, 0}},
        {90, {2, 0, 0, 0, 0, 0, 0, 0, 0}},  {93, {1.5f, 1, 0, 0, 0, 0, 0, 0, 0}},
        {96, {1, 2, 0, 0, 0, 0, 0, 0, 0}},  {138, {1, 1, 1, 1, 1, 1, 1, 1, 2}},
        {144, {1, 1, 1, 1, 1, 1, 1, 1, 1}}, {234, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {240, {2, 1, 1, 1, 1, 1, 1, 1, 1}}, {243, {1.5f, 1.5f, 1, 1, 1, 1, 1, 1, 1}},
        {384, {1, 1, 1, 1, 1, 1, 1, 1, 1}}, {390, {2, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    int frame = 0;
    for (const Sample& s : samples) {
        // Sample frames are absolute and step() takes a difference, so the samples must stay in
        // rising order.
        h.step(s.frame - frame);
        frame = s.frame;
        for (int i = 0; i < SHQorviSprite::kLetterCount; ++i) {
            EXPECT_NEAR(badge->letter(i)->getScale(), s.scales[static_cast<std::size_t>(i)], 0.01f)
                << "letter " << i + 1 << " on frame " << s.frame;
        }
    }
}

TEST_F(SHQorviSpriteTest, EachPopGrowsToTwiceTheSizeAndSettles) {
    auto* scene = engine::Scene::create();
    SHQorviSprite* badge = SHQorviSprite::create(0, 50, 0.2f);
    scene->addChild(badge);
    h.run(scene);
    float peak = 0;
    // The delay of 0.2 s ends on frame 12 and the pop on frame 24, so 40 frames hold the whole
    // first pop. The peak is gathered on every frame because the full size is reached for a single
    // frame only.
    for (int f = 0; f < 40; ++f) {
        h.step();
        peak = std::max(peak, badge->letter(0)->getScale());
    }
    EXPECT_NEAR(peak, 2.0f, 0.01f);
    EXPECT_FLOAT_EQ(badge->letter(0)->getScale(), 1.0f);
}
