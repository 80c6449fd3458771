/*
 * Checks where a punch puts its spark on the sandbag, how large the spark is, and how the bag
 * swells and shrinks back. Placement is tested without a scene: a scripted source of numbers feeds
 * the function its answers and keeps the bounds it was asked for, so a table row fixes both the
 * questions and the result. The stage tests put a real sprite into a running scene, give it the
 * same kind of script and step the frames by hand. Answers are used up in sequence, so a script
 * has to list them in the order the sandbag draws them.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "games/boxing/SandbagSprite.hpp"
#include "support/SceneHarness.hpp"
#include "toolkit/FitnessUtil.hpp"

namespace {

/// Answers draws from a list and records the bounds each one asked for.
class FixedDraws {
public:
    explicit FixedDraws(std::vector<int> values) : m_values(std::move(values)) {}
    int operator()(int low, int high) {
        m_asked.emplace_back(low, high);
        // Once the list is used up the answer is the lower bound, so a draw too many does not stop
        // the run; it shows up as an extra entry in asked().
        return m_next < m_values.size() ? m_values[m_next++] : low;
    }
    [[nodiscard]] const std::vector<std::pair<int, int>>& asked() const { return m_asked; }

private:
    std::vector<int> m_values;
    std::size_t m_next = 0;
    std::vector<std::pair<int, int>> m_asked;
};

// The sandbag picture is 80 by 260: 0.12 H = 31.2, 0.35 H = 91, 0.53 H = 137.8 and the
// tenths of W are 8, 24, 40, 64 and 72; bounds are whole units before the draw.
constexpr int kW = 80;
constexpr int kH = 260;

// At y = 0 this gives 1 * 0.3 + 0.7 = 1.0, and half way up, at y = 130, 0.725 * 0.3 + 0.7 =
// 0.9175. Because y is a float, y / kH keeps its fraction.
float scaleAt(float y) { return std::abs(1.0f - 0.55f * (y / kH)) * 0.3f + 0.7f; }

struct SparkCase {
    const char* name;
    std::vector<int> draws;                   // in the order the sandbag takes them
    std::vector<std::pair<int, int>> bounds;  // what each draw asked for
    // The sign of the rotation carries the side: a left-hand spark keeps the drawn tilt and a
    // right-hand one negates it, so a tilt of 20 is expected as 20 or -20.
    float x, y, rotation;
};

class SparkPlacementTable : public ::testing::TestWithParam<SparkCase> {};

TEST_P(SparkPlacementTable, DrawsRegionSideTiltThenTheRegionsOwnAndScalesByHeight) {
    const SparkCase& c = GetParam();
    FixedDraws draws(c.draws);
    // The lambda reaches draws by reference, so the bounds land in the object examined next; a
    // copy would keep its own record and leave this one empty.
    const SparkPlacement p =
        SandbagSprite::placeSpark(kW, kH, [&](int lo, int hi) { return draws(lo, hi); });
    // Compares the number, the order and both limits of the draws, so two swapped draws fail here
    // even when the point comes out right.
    EXPECT_EQ(draws.asked(), c.bounds);
    EXPECT_FLOAT_EQ(p.x, c.x);
    EXPECT_FLOAT_EQ(p.y, c.y);
    EXPECT_FLOAT_EQ(p.rotation, c.rotation);
    EXPECT_FLOAT_EQ(p.scale, scaleAt(c.y));
}

// Both ends of a range are possible answers: rows below answer with region 4, side 1 and tilt 90.
const std::pair<int, int> kRegion{1, 4};
const std::pair<int, int> kSide{0, 1};
const std::pair<int, int> kTilt{0, 90};

// In region 4 the sub-case decides how d1 and d2 are applied. The expected y is 148.2 + d2 in
// sub-case 1 (158.2 for d2 = 10), 148.2 - d2 in sub-case 2 (140.2 for d2 = 8) and 140.4 + d2 in
// sub-case 3 (149.4 for d2 = 9). In sub-case 2 d1 is taken off x, 21.6 - 3 = 18.6; in sub-case 3
// it is added, 21.6 + 2 = 23.6.
INSTANTIATE_TEST_SUITE_P(
    Sandbag, SparkPlacementTable,
    ::testing::Values(
        // Regions 1 to 3: y first, then the tilt is set, then x on the drawn side.
        SparkCase{
            "Bottom_Left", {1, 0, 30, 0, 8}, {kRegion, kSide, kTilt, {0, 31}, {8, 40}}, 8, 0, 30},
        SparkCase{"Bottom_Right",
                  {1, 1, 90, 31, 72},
                  {kRegion, kSide, kTilt, {0, 31}, {40, 72}},
                  72,
                  31,
                  -90},
        SparkCase{
            "Low_Left", {2, 0, 0, 50, 0}, {kRegion, kSide, kTilt, {31, 91}, {0, 40}}, 0, 50, 0},
        SparkCase{"Low_Right",
                  {2, 1, 45, 91, 80},
                  {kRegion, kSide, kTilt, {31, 91}, {40, 80}},
                  80,
                  91,
                  -45},
        SparkCase{"Middle_Left",
                  {3, 0, 12, 137, 24},
                  {kRegion, kSide, kTilt, {91, 137}, {24, 40}},
                  24,
                  137,
                  12},
        SparkCase{"Middle_Right",
                  {3, 1, 7, 100, 64},
                  {kRegion, kSide, kTilt, {91, 137}, {40, 64}},
                  64,
                  100,
                  -7},
        // Region 4: sub-case, then d1 for x and d2 for y, fractions not cut to whole units.
        SparkCase{"High1_Left",
                  {4, 0, 20, 1, 7, 10},
                  {kRegion, kSide, kTilt, {1, 3}, {1, 7}, {6, 10}},
                  27,
                  158.2f,
                  20},
        SparkCase{"High1_Right",
                  {4, 1, 20, 1, 1, 6},
                  {kRegion, kSide, kTilt, {1, 3}, {1, 7}, {6, 10}},
                  61,
                  154.2f,
                  -20},
        SparkCase{"High2_Left",
                  {4, 0, 60, 2, 3, 8},
                  {kRegion, kSide, kTilt, {1, 3}, {1, 7}, {6, 10}},
                  18.6f,
                  140.2f,
                  60},
        SparkCase{"High2_Right",
                  {4, 1, 60, 2, 7, 6},
                  {kRegion, kSide, kTilt, {1, 3}, {1, 7}, {6, 10}},
                  51.4f,
                  142.2f,
                  -60},
        SparkCase{"High3_Left",
                  {4, 0, 5, 3, 2, 9},
                  {kRegion, kSide, kTilt, {1, 3}, {1, 7}, {6, 10}},
                  23.6f,
                  149.4f,
                  5},
        SparkCase{"High3_Right",
                  {4, 1, 5, 3, 4, 7},
                  {kRegion, kSide, kTilt, {1, 3}, {1, 7}, {6, 10}},
                  62.4f,
                  147.4f,
                  -5}),
    [](const ::testing::TestParamInfo<SparkCase>& row) { return std::string(row.param.name); });

// Uses std::ref because the draws object changes as it answers, and this way the caller's own
// object is the one used.
TEST(SparkScale, IsFullAtTheBottomOfTheBagAndSmallerUpIt) {
    FixedDraws bottom({1, 0, 0, 0, 8});
    EXPECT_FLOAT_EQ(SandbagSprite::placeSpark(kW, kH, std::ref(bottom)).scale, 1.0f);
    // A bag 100 high lets region 3 draw y = 53: 1 - 0.55 * 0.53 = 0.7085, times 0.3 plus 0.7.
    FixedDraws high({3, 0, 0, 53, 30});
    EXPECT_NEAR(SandbagSprite::placeSpark(kW, 100, std::ref(high)).scale, 0.91255f, 1e-5f);
}

class SandbagOnStage : public ::testing::Test {
protected:
    void SetUp() override {
        h.run(engine::Scene::create());
        sandbag = SandbagSprite::createWithFile(FitnessUtil::getBoxingPath("sd1_1.png"));
        // A fatal failure in SetUp keeps the test body from running, so the tests may use the
        // pointer unchecked.
        ASSERT_NE(sandbag, nullptr);
        h.running()->addChild(sandbag);
        h.step();
    }
    test::SceneHarness h{480, 800};
    SandbagSprite* sandbag = nullptr;
};

TEST_F(SandbagOnStage, StartsShownWithoutSparkAndTheFlagLeavesVisibilityAlone) {
    EXPECT_TRUE(sandbag->getIsShow());
    EXPECT_EQ(sandbag->getSpark(), nullptr);
    EXPECT_EQ(sandbag->getContentSize().width, kW);
    EXPECT_EQ(sandbag->getContentSize().height, kH);
    sandbag->setIsShow(false);
    EXPECT_TRUE(sandbag->isVisible());
}

TEST_F(SandbagOnStage, APunchAddsOneSparkAndAnotherReplacesIt) {
    // Ten answers for two punches of five draws. The first is region 1, left, tilt 10, y 5, x 20;
    // the second is region 2, right, tilt 45, y 60, x 50, which turns the spark by -45.
    sandbag->setRandomDraw(FixedDraws({1, 0, 10, 5, 20, 2, 1, 45, 60, 50}));
    sandbag->addQuanTouAnimation();
    engine::Sprite* first = sandbag->getSpark();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getParent(), sandbag);
    EXPECT_EQ(first->getZOrder(), SandbagSprite::kSparkZ);
    EXPECT_EQ(first->getPosition(), (engine::Vec2{20, 5}));
    EXPECT_FLOAT_EQ(first->getRotation(), 10);
    EXPECT_TRUE(first->resourceName().ends_with("Boxing/dazhong1.png"));

    sandbag->addQuanTouAnimation();
    ASSERT_EQ(sandbag->getChildrenCount(), 1);
    EXPECT_EQ(sandbag->getChildren()[0], sandbag->getSpark());
    EXPECT_EQ(sandbag->getSpark()->getPosition(), (engine::Vec2{50, 60}));
    EXPECT_FLOAT_EQ(sandbag->getSpark()->getRotation(), -45);

    sandbag->clearSparks();
    EXPECT_EQ(sandbag->getChildrenCount(), 0);
    EXPECT_EQ(sandbag->getSpark(), nullptr);
    sandbag->addQuanTouAnimation();  // no stale spark to remove
    EXPECT_EQ(sandbag->getChildrenCount(), 1);
}

TEST_F(SandbagOnStage, TheSquashTakesSixFramesUpAndSixDownAndRestartsWhereItIs) {
    sandbag->runReactionAnimation();
    std::vector<float> scales;
    for (int i = 0; i < 13; ++i) {
        h.step();
        scales.push_back(sandbag->getScaleX());
    }
    // Index i holds the scale after i + 1 steps, so index 4 is the fifth frame, 1 + 0.2 * 5 / 6 =
    // 1.1667.
    EXPECT_NEAR(scales[4], 1.0f + 0.2f * 5 / 6, 1e-4f);
    EXPECT_NEAR(scales[5], 1.2f, 1e-4f);  // the sixth frame of the squash
    EXPECT_NEAR(scales[11], 1.0f, 1e-4f);
    EXPECT_NEAR(scales[12], 1.0f, 1e-4f);
    EXPECT_EQ(sandbag->numberOfRunningActions(), 0);

    // Punched again on its way back: it grows again from there instead of jumping to 1.
    sandbag->runReactionAnimation();
    // Eight frames are the six of the growth and two of the way back, which leaves the scale
    // strictly between 1 and 1.2.
    h.step(8);
    const float midway = sandbag->getScaleX();
    ASSERT_GT(midway, 1.0f);
    ASSERT_LT(midway, 1.2f);
    sandbag->runReactionAnimation();
    // The interrupted squash must be gone at once; two running together would both set the scale.
    EXPECT_EQ(sandbag->numberOfRunningActions(), 1);
    h.step();
    EXPECT_GT(sandbag->getScaleX(), midway);
    // One frame has passed since the restart, so five more end the growth: it takes six frames
    // even from a bag that is already swollen.
    h.step(5);
    EXPECT_NEAR(sandbag->getScaleX(), 1.2f, 1e-4f);
    h.step(6);
    EXPECT_NEAR(sandbag->getScaleX(), 1.0f, 1e-4f);
}

}  // namespace
