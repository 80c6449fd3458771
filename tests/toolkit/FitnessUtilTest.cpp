// Screen adaptation and resource paths on the screens the game meets: a 2:3 phone, tall
// phones and a 3:4 tablet, and the three device classes.

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/scene/Layer.hpp"
#include "support/SceneHarness.hpp"
#include "toolkit/FitnessUtil.hpp"
#include "toolkit/SHUtilities.hpp"

namespace {

// Table entries are rounded to two or four decimals, so positions and scales are compared within a
// hundredth rather than exactly.
constexpr float kTol = 0.01f;
const engine::Size kLayout{320, 480};

// One screen in pixels with the results expected on it. Positions are in canvas units for a 320 by
// 480 layout drawn at the fit scale, and fullScaleY is the vertical factor of the full-screen
// stretch, which ignores the layout's proportions.
struct Screen {
    int widthPx, heightPx;
    float fit, fill;
    float topY;     // y of a top-placed layer's lower edge
    float rightX;   // x of a right-placed layer's lower edge
    float middleX;  // x of a horizontally centred layer
    float fullScaleY;
};

// The numbers follow from a canvas 320 wide. For 480x854 its height is 320 * 854 / 480 = 569.33,
// so the fit is 1, the fill 569.33 / 480 = 1.186 and the top gap 569.33 - 480 = 89.33. For
// 768x1024 the height is 426.67, so the fit drops to 0.8889; the layout is then 284.44 wide, which
// leaves 35.56 at the right or 17.78 on each side.
const Screen kScreens[] = {
    {320, 480, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f},
    {480, 854, 1.0f, 1.186f, 89.33f, 0.0f, 0.0f, 1.186f},
    {768, 1024, 0.8889f, 1.0f, 0.0f, 35.56f, 17.78f, 0.8889f},
    {480, 800, 1.0f, 1.111f, 53.33f, 0.0f, 0.0f, 1.111f},
};

using Placer = void (*)(engine::Layer*, engine::Size);

// Where a placer puts the layout's lower-left and upper-right corners on the canvas.
void expectPlaced(Placer place, float x, float y, float f, const std::string& what) {
    // Many placers share this helper, so the trace names the one that failed.
    SCOPED_TRACE(what);
    engine::Layer* layer = engine::Layer::create();
    place(layer, kLayout);
    // With the anchor in the lower-left corner, scaling leaves that corner where the position puts
    // it, which the corner checks below rely on.
    EXPECT_EQ(layer->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_NEAR(layer->getScaleX(), f, kTol);
    EXPECT_NEAR(layer->getScaleY(), f, kTol);
    // Converting both corners tests position, scale and anchor together, as they act on what is
    // drawn, and not just the values stored in the layer.
    const engine::Vec2 low = layer->convertToWorldSpace({0, 0});
    const engine::Vec2 high = layer->convertToWorldSpace({320, 480});
    EXPECT_NEAR(low.x, x, kTol);
    EXPECT_NEAR(low.y, y, kTol);
    // The tolerance is wider because the size multiplies the rounding of the scale: 480 * 0.8889
    // is 426.672, while the exact height is 426.667.
    EXPECT_NEAR(high.x, x + 320 * f, 0.05f);
    EXPECT_NEAR(high.y, y + 480 * f, 0.05f);
}

}  // namespace

// Runs every placer on every screen. Where FitnessUtil and SHUtilities offer the same operation,
// both are held to the same number, so a change to one of them alone shows up here.
TEST(FitnessUtilTest, PlacersAndScalesPerScreen) {
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(std::to_string(s.widthPx) + "x" + std::to_string(s.heightPx));
        test::SceneHarness h(s.widthPx, s.heightPx);
        EXPECT_NEAR(FitnessUtil::calculateFitScaleTimes(kLayout), s.fit, 0.001f);
        EXPECT_NEAR(SHUtilities::calculateFitScaleTimes(kLayout), s.fit, 0.001f);
        EXPECT_NEAR(FitnessUtil::calculateFillScaleTimes(kLayout), s.fill, 0.001f);
        EXPECT_NEAR(SHUtilities::calculateFillScaleTimes(kLayout), s.fill, 0.001f);

        // The placers use the fit scale and not the fill scale, so the whole layout stays visible
        // and any spare room ends up on the sides away from the chosen edge.
        const float f = s.fit;
        expectPlaced(&FitnessUtil::scaleLayerToLeftbottom, 0, 0, f, "FitnessUtil left bottom");
        expectPlaced(&SHUtilities::scaleLayerToLeftbottom, 0, 0, f, "SHUtilities left bottom");
        expectPlaced(&SHUtilities::scaleLayerToRightbottom, s.rightX, 0, f, "right bottom");
        expectPlaced(&SHUtilities::scaleLayerToLeftTop, 0, s.topY, f, "left top");
        expectPlaced(&FitnessUtil::scaleLayerToMiddleTop, s.middleX, s.topY, f, "middle top");
        expectPlaced(&FitnessUtil::scaleLayerToMiddleBottom, s.middleX, 0, f,
                     "FitnessUtil middle bottom");
        expectPlaced(&SHUtilities::scaleLayerToMiddleBottom, s.middleX, 0, f,
                     "SHUtilities middle bottom");

        // The full-screen stretch scales each axis by itself. On 480x854 that is 1 across and
        // 1.186 up, so the layout's top edge meets the top of the canvas with no gap.
        engine::Layer* full = engine::Layer::create();
        FitnessUtil::scaleLayerToFullScreen(full);
        EXPECT_EQ(full->getPosition(), engine::Vec2(0, 0));
        EXPECT_NEAR(full->getScaleX(), 1.0f, 0.001f);
        EXPECT_NEAR(full->getScaleY(), s.fullScaleY, 0.001f);
        const engine::Vec2 corner = full->convertToWorldSpace({320, 480});
        EXPECT_NEAR(corner.y, h.canvas().height, 0.05f) << "stretched over the whole canvas";
    }
}

TEST(FitnessUtilTest, PlacersFollowTheLayoutSizeTheyAreGiven) {
    // A half-height layout on a 2:3 screen: the width limits the fit, the height the fill.
    test::SceneHarness h(320, 480);
    EXPECT_FLOAT_EQ(FitnessUtil::calculateFitScaleTimes({320, 240}), 1.0f);
    EXPECT_FLOAT_EQ(FitnessUtil::calculateFillScaleTimes({320, 240}), 2.0f);
    // A layout twice the canvas in both directions has equal ratios, 320 / 640 and 480 / 960, so
    // the fit is one half.
    EXPECT_FLOAT_EQ(FitnessUtil::calculateFitScaleTimes({640, 960}), 0.5f);
    engine::Layer* layer = engine::Layer::create();
    SHUtilities::scaleLayerToLeftTop(layer, {320, 240});
    // The fit is 1, so the layer's lower edge lies at 480 - 1 * 240 = 240. A placer that assumed a
    // height of 480 would give 0.
    EXPECT_FLOAT_EQ(layer->getPositionY(), 240.0f);
}

namespace {

// A device with the picture set it should get. The flags ipad and retina are separate because a
// phone on a wide canvas uses the large set without being a tablet.
struct DeviceCase {
    const char* name;
    int platform;
    float canvasWidth;  // the iphone branch looks at the canvas width
    bool ipad, retina;
    const char* prefix;
};

// Both iphone rows differ in canvas width alone, which pins the switch to the large set. The ipad
// row keeps the narrow canvas of 320 to show that a tablet gets the large set whatever the width.
const DeviceCase kDevices[] = {
    {"android", engine::kTargetAndroid, 320, false, false, "iphone/FTGames/"},
    {"linux", engine::kTargetLinux, 320, false, false, "iphone/FTGames/"},
    {"iphone", engine::kTargetIphone, 320, false, false, "iphone/FTGames/"},
    {"iphone on a wide canvas", engine::kTargetIphone, 640, false, true, "ipad/FTGames/"},
    {"ipad", engine::kTargetIpad, 320, true, true, "ipad/FTGames/"},
};

struct PathCase {
    const char* (*op)(const char*);
    const char* folder;
};

// Folder names are compared letter by letter, and several differ in case or spelling from the
// method that returns them, such as "Barbell" and "Trampoline".
const PathCase kPaths[] = {
    {&FitnessUtil::getUICommonPath, "UICommon"},
    {&FitnessUtil::getJiFenPath, "jiFenUi"},
    {&FitnessUtil::getRopeSkippingPath, "RopeSkipping"},
    {&FitnessUtil::getBarBellPath, "Barbell"},
    {&FitnessUtil::getRidingBikePath, "RidingBike"},
    {&FitnessUtil::getTramPolinePath, "Trampoline"},
    {&FitnessUtil::getDumbbellPath, "Dumbbell"},
    {&FitnessUtil::getYogaPath, "Yoga"},
    {&FitnessUtil::getChinningPath, "Chinning"},
    {&FitnessUtil::getBoxingPath, "Boxing"},
};

}  // namespace

TEST(FitnessUtilTest, DeviceClassPicksPictureSetOffsetsAndFolders) {
    for (const DeviceCase& d : kDevices) {
        SCOPED_TRACE(d.name);
        test::SceneHarness h(480, 800, d.platform);
        // Replaces the harness's canvas with one of the case's width and the same 480 to 800
        // proportions: 320 by 533.33, or 640 by 1066.67.
        h.director()->setDesignResolutionSize(d.canvasWidth, d.canvasWidth * 800 / 480,
                                              engine::ResolutionPolicy::NoBorder);
        EXPECT_EQ(FitnessUtil::isIpad(), d.ipad);
        EXPECT_EQ(FitnessUtil::shouldShowHighRetinaImages(), d.retina);
        EXPECT_EQ(SHUtilities::shouldShowHighRetinaImages(), d.retina);
        // Offsets double with the large set, and negative ones must double away from zero as well.
        EXPECT_FLOAT_EQ(FitnessUtil::dynamicValue(7.5f), d.retina ? 15.0f : 7.5f);
        EXPECT_FLOAT_EQ(FitnessUtil::dynamicValue(-3.0f), d.retina ? -6.0f : -3.0f);
        for (const PathCase& p : kPaths) {
            const std::string folder = std::string(d.prefix) + p.folder + "/";
            EXPECT_EQ(std::string(p.op("ren1.png")), folder + "ren1.png");
            EXPECT_EQ(std::string(p.op("")), folder) << "an empty name gives the bare folder";
            EXPECT_EQ(std::string(p.op(nullptr)), folder);
        }
    }
}

// On a tablet the stretch divides by 640 by 960. The canvas is 320 by 426.67 here, so the factors
// are 320 / 640 = 0.5 and 426.67 / 960 = 0.444.
TEST(FitnessUtilTest, FullScreenStretchUsesTheLargeSetsSizeOnTablets) {
    test::SceneHarness h(768, 1024, engine::kTargetIpad);
    engine::Layer* full = engine::Layer::create();
    FitnessUtil::scaleLayerToFullScreen(full);
    EXPECT_NEAR(full->getScaleX(), 0.5f, 0.001f);
    EXPECT_NEAR(full->getScaleY(), 426.667f / 960.0f, 0.001f);
}

TEST(FitnessUtilTest, PathTextsStayValidUntilTheFrameEnds) {
    test::SceneHarness h(480, 800);
    h.step();  // start from an empty pool
    // Counted after the step, so that objects left over from the setup do not blur the comparison.
    const auto before = engine::Object::liveObjects();
    const char* first = FitnessUtil::getUICommonPath("pause.png");
    const char* second = FitnessUtil::getJiFenPath("star.png");
    std::vector<std::string> many;
    // Fifty more paths follow before the first two are read again. If the paths shared one buffer,
    // those two would have been overwritten by then.
    for (int i = 0; i < 50; ++i) many.emplace_back(FitnessUtil::getYogaPath("x.png"));
    EXPECT_STREQ(first, "iphone/FTGames/UICommon/pause.png");
    EXPECT_STREQ(second, "iphone/FTGames/jiFenUi/star.png");
    EXPECT_GT(engine::Object::liveObjects(), before);
    h.step();
    EXPECT_EQ(engine::Object::liveObjects(), before) << "every path text released with the frame";
}

// Both ends of the range can be drawn. A range of one value, such as 1..1, must return that value
// although the generator also yields remainders outside it.
TEST(FitnessUtilTest, RandomIntStaysInItsClosedRangeAndCoversIt) {
    for (int i = 0; i < 100; ++i) ASSERT_EQ(FitnessUtil::createRandomInt(1, 1), 1);
    struct Range {
        int low, high;
    };
    for (const Range r : {Range{0, 3}, Range{5, 9}, Range{0, 0}, Range{2, 3}}) {
        std::set<int> seen;
        // With at most five values in a range, 2000 draws leave a practically zero chance of
        // missing one, so the size check is steady without a fixed seed.
        for (int i = 0; i < 2000; ++i) {
            const int v = FitnessUtil::createRandomInt(r.low, r.high);
            ASSERT_GE(v, r.low);
            ASSERT_LE(v, r.high);
            seen.insert(v);
        }
        EXPECT_EQ(static_cast<int>(seen.size()), r.high - r.low + 1) << r.low << ".." << r.high;
    }
}

TEST(FitnessUtilTest, SeedingReplaysTheSameDraws) {
    // Each call takes 30 further draws from the shared generator, so the result depends on the
    // seed set just before it.
    auto draws = [] {
        std::vector<int> out;
        for (int i = 0; i < 30; ++i) out.push_back(FitnessUtil::createRandomInt(0, 1000));
        return out;
    };
    FitnessUtil::seedRandom(42);
    const std::vector<int> first = draws();
    FitnessUtil::seedRandom(42);
    EXPECT_EQ(draws(), first);
    FitnessUtil::seedRandom(43);
    EXPECT_NE(draws(), first);
}

// INT_MIN is included because its positive counterpart does not fit in an int, which breaks
// conversions that negate the value first.
TEST(FitnessUtilTest, ConvertIntToStringIsPlainDecimal) {
    struct Case {
        int value;
        const char* text;
    };
    for (const Case c : {Case{0, "0"}, Case{7, "7"}, Case{1800, "1800"}, Case{-5, "-5"},
                         Case{INT_MIN, "-2147483648"}}) {
        EXPECT_EQ(FitnessUtil::convertIntToString(c.value), c.text);
        EXPECT_EQ(SHUtilities::convertIntToString(c.value), c.text);
    }
}
