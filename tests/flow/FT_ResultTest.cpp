// The result scene: stars and calories by each station's table, the calorie total stored
// at once, and the level bar's animation frame by frame, with the level-up it ends in.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <ostream>
#include <string>

#include "FlowTestHelpers.hpp"
#include "engine/scene/Menu.hpp"
#include "engine/scene/ProgressTimer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/TransitionScene.hpp"
#include "flow/FT_GameConfig.hpp"
#include "flow/FT_Progress.hpp"
#include "flow/FT_Result.hpp"
#include "support/SceneHarness.hpp"

namespace {

using test::SceneHarness;

// The level is a zero-based index: 0 is shown as "1" and 7 as "8". Index 8, the end of the course,
// is still shown as "8".
struct Progress {
    int level = 0;
    int calories = 0;
    int course = kCourseBegun;
    int isBlink = kStationVisited;
};

// Call this before building the result scene, which works from the stored level and total as soon
// as it exists.
void writeProgress(SceneHarness& h, const Progress& p) {
    h.store().setIntegerForKey(kKeyBlinkId, p.level);
    h.store().setIntegerForKey(kKeyGameCalorie, p.calories);
    h.store().setIntegerForKey(kKeyGamePlayed, p.course);
    h.store().setIntegerForKey(kKeyIsBlink, p.isBlink);
    h.store().flush();
}

/// What the player sees of one result scene.
struct View {
    // Nothing but the root is kept. Each query searches the tree again, so one View can follow a
    // scene through its level change.
    engine::Node* root;

    // The percentage is cut to a whole number, so 62.5 reads as 62. A missing bar gives -1, which
    // no test expects.
    [[nodiscard]] int bar() const {
        auto* bar = test::firstOf<engine::ProgressTimer>(root, "engine::ProgressTimer");
        return bar ? static_cast<int>(bar->getPercentage()) : -1;
    }
    [[nodiscard]] std::string calories(int which) const {
        auto labels = test::labelsOf(root, "calorieNum_");
        return static_cast<int>(labels.size()) > which ? test::labelText(labels[which]) : "<none>";
    }
    [[nodiscard]] std::string shown() const { return calories(0); }
    [[nodiscard]] std::string goal() const { return calories(1); }
    [[nodiscard]] std::string level() const {
        auto labels = test::labelsOf(root, "LvNum_");
        return labels.empty() ? "<none>" : test::labelText(labels.front());
    }
    [[nodiscard]] bool levelIconsVisible() const {
        auto labels = test::labelsOf(root, "LvNum_");
        return !labels.empty() && labels.front()->isVisible() &&
               !SceneHarness::findByImage(root, "lv.png").empty() &&
               !SceneHarness::findByImage(root, "LvGang.png").empty();
    }
    // Enabling is a property of the menu, not of the button, so the menu is found through the
    // tagged child it holds. Without one the test is marked failed but goes on.
    [[nodiscard]] bool doneEnabled() const {
        for (engine::Node* n : SceneHarness::findByClass(root, "engine::Menu")) {
            if (n->getChildByTag(FT_Result::kDoneTag))
                return static_cast<engine::Menu*>(n)->isEnabled();
        }
        ADD_FAILURE() << "no done button";
        return false;
    }
    [[nodiscard]] int stars() const {
        return static_cast<int>(SceneHarness::findByImage(root, "star1.png").size());
    }
};

class ResultTest : public ::testing::Test {
protected:
    // Stores the progress, then builds and runs the scene, but steps no frame, so a test can look
    // at the state before the animation starts. The same number serves as the result and as the
    // best.
    View start(bool isScore, int station, int result, const Progress& p) {
        writeProgress(h, p);
        scene = FT_Result::scene(FT_StationId::fromIndex(station), isScore, result, result);
        h.run(scene);
        return View{scene};
    }
    // The default of -1 tells a key that was never written from a stored 0.
    int stored(const char* key) const { return h.store().getIntegerForKey(key, -1); }
    // A failed ASSERT returns from this helper only; the calling test continues without the tap.
    void tapDone() {
        auto done = SceneHarness::findByImage(h.running(), "done1.png");
        ASSERT_EQ(done.size(), 1u);
        const engine::Vec2 c = SceneHarness::centreOf(done[0]);
        h.tap(c.x, c.y);
    }

    SceneHarness h;
    engine::Scene* scene = nullptr;
};

// ---------------------------------------------------------------------------------------

struct StarCase {
    // The result is a count for score stations and a number of frames for timed ones, at 60 a
    // second: 359 is 5.98 s, shown cut to "05.9s".
    int station;
    int result;
    int stars;
    int calories;
    const char* resultText;
};

// GoogleTest finds this overload through the type's namespace and uses it to name the failing
// case, instead of dumping the struct's bytes.
void PrintTo(const StarCase& c, std::ostream* os) {
    *os << "station " << c.station << " result " << c.result;
}

// Kind and titles follow from the station: score stations 0, 2, 3, 6, 7; the rest times.
bool isScoreStation(int station) { return station != 1 && station != 4 && station != 5; }

class ResultStars : public ::testing::TestWithParam<StarCase> {};

TEST_P(ResultStars, StarsCaloriesAndTheShownResult) {
    const StarCase c = GetParam();
    SceneHarness h;
    // The total starts at 0, so the total stored afterwards is exactly what this round earned.
    writeProgress(h, {0, 0, kCourseBegun, kStationVisited});
    const bool isScore = isScoreStation(c.station);
    engine::Scene* scene =
        FT_Result::scene(FT_StationId::fromIndex(c.station), isScore, c.result, c.result);
    h.run(scene);
    h.step();
    View view{scene};
    EXPECT_EQ(view.stars(), c.stars);
    // Three star2.png images are expected whatever the rating; only the number of star1.png
    // varies.
    EXPECT_EQ(SceneHarness::findByImage(scene, "star2.png").size(), 3u);
    EXPECT_EQ(h.store().getIntegerForKey(kKeyGameCalorie, -1), c.calories);
    EXPECT_EQ(test::textOf(scene, "ScoreNum_"), c.resultText);
    EXPECT_EQ(test::textOf(scene, "bestScore_"), c.resultText);
    EXPECT_EQ(SceneHarness::findByImage(scene, isScore ? "score.png" : "time.png").size(), 1u);
    // Station 4 is the one timed station where less is better, so its title differs from those of
    // stations 1 and 5.
    const char* bestTitle = isScore          ? "bestscore.png"
                            : c.station == 4 ? "shortesttime.png"
                                             : "Longesttime.png";
    EXPECT_EQ(SceneHarness::findByImage(scene, bestTitle).size(), 1u);
}

// Rows sit on both sides of the star limits, as 359 and 360 do for 6 s. Fractions of a calorie are
// dropped: 5 whole seconds at 3.5 give 17, and 99 hits at 1.25 give 123. For the dumbbell, 479
// frames are 7 whole seconds, two past the fifth, so 60 - 6 = 54; one frame more makes 8 s and 51.
INSTANTIATE_TEST_SUITE_P(
    EveryStation, ResultStars,
    ::testing::Values(
        // rope skipping: 10 / 15 skips, 2 calories a skip up to 30
        StarCase{0, 0, 1, 0, "0"}, StarCase{0, 9, 1, 18, "9"}, StarCase{0, 10, 2, 20, "10"},
        StarCase{0, 12, 2, 24, "12"}, StarCase{0, 15, 3, 30, "15"}, StarCase{0, 20, 3, 30, "20"},
        // barbell: whole seconds, 6 / 10 s, 3.5 calories a second up to 35
        StarCase{1, 359, 1, 17, "05.9s"}, StarCase{1, 360, 2, 21, "06.0s"},
        StarCase{1, 540, 2, 31, "09.0s"}, StarCase{1, 600, 3, 35, "10.0s"},
        StarCase{1, 6000, 3, 35, "100.0s"},
        // riding bike: 160 / 200 strokes, up to 40
        StarCase{2, 159, 1, 31, "159"}, StarCase{2, 160, 2, 32, "160"},
        StarCase{2, 200, 3, 40, "200"}, StarCase{2, 300, 3, 40, "300"},
        // trampoline: 60 / 70 points, up to 50
        StarCase{3, 59, 1, 42, "59"}, StarCase{3, 60, 2, 42, "60"}, StarCase{3, 70, 3, 50, "70"},
        // dumbbell: shorter is better, 3 calories less per second from 5 s, never below 0
        StarCase{4, 299, 3, 60, "04.9s"}, StarCase{4, 300, 2, 60, "05.0s"},
        StarCase{4, 420, 2, 54, "07.0s"}, StarCase{4, 479, 2, 54, "07.9s"},
        StarCase{4, 480, 1, 51, "08.0s"}, StarCase{4, 600, 1, 45, "10.0s"},
        StarCase{4, 1499, 1, 3, "24.9s"}, StarCase{4, 1500, 1, 0, "25.0s"},
        StarCase{4, 1560, 1, 0, "26.0s"}, StarCase{4, 1800, 1, 0, "30.0s"},
        // yoga: whole seconds, 15 / 20 s, 4 calories a second up to 80
        StarCase{5, 899, 1, 56, "14.9s"}, StarCase{5, 900, 2, 60, "15.0s"},
        StarCase{5, 1200, 3, 80, "20.0s"}, StarCase{5, 6000, 3, 80, "100.0s"},
        // chin-ups: 80 / 100, one calorie a pull up to 100
        StarCase{6, 79, 1, 79, "79"}, StarCase{6, 80, 2, 80, "80"}, StarCase{6, 100, 3, 100, "100"},
        StarCase{6, 150, 3, 100, "150"},
        // boxing: 100 / 120 hits, 1.25 calories a hit up to 150
        StarCase{7, 99, 1, 123, "99"}, StarCase{7, 100, 2, 125, "100"},
        StarCase{7, 120, 3, 150, "120"}));

// ---------------------------------------------------------------------------------------

TEST_F(ResultTest, SlowDumbbellRoundNeverLowersTheTotal) {
    // 1800 frames are 30 s, 25 past the fifth, and 60 - 75 would be negative. The gain stops at 0,
    // so the total stays at 90 and the level at 2.
    start(false, 4, 1800, {2, 90, kCourseBegun, kStationVisited});
    EXPECT_EQ(stored(kKeyGameCalorie), 90);
    h.step(200);
    EXPECT_EQ(stored(kKeyBlinkId), 2);
}

TEST_F(ResultTest, LevelUpFromTenWithTwentyFourFrameByFrame) {
    // 12 skips earn 24 calories, so the total goes from 10 to 34 and passes the first goal of 25
    // by 9. The bar starts at 10 of 25, which is 40 percent.
    View v = start(true, 0, 12, {0, 10, kCourseBegun, kStationVisited});
    // The total is stored before anything moves.
    EXPECT_EQ(stored(kKeyGameCalorie), 34);

    // For the first half second the old values stand still, although the new total is already
    // stored.
    for (int f = 1; f <= 30; ++f) {
        h.step();
        ASSERT_EQ(v.bar(), 40) << "wait frame " << f;
        ASSERT_EQ(v.shown(), "10");
        ASSERT_EQ(v.goal(), "25");
        ASSERT_EQ(v.level(), "1");
        ASSERT_FALSE(v.doneEnabled());
    }
    // Bar and number each move one unit a frame and stop at their own ends. The number needs 15
    // frames to reach 25, the bar 60 to reach 100, and the phase lasts as long as the slower one.
    for (int k = 1; k < 60; ++k) {
        h.step();
        ASSERT_EQ(v.bar(), std::min(40 + k, 100)) << "fill frame " << k;
        ASSERT_EQ(v.shown(), std::to_string(std::min(10 + k, 25)));
        ASSERT_TRUE(v.levelIconsVisible());
        ASSERT_FALSE(v.doneEnabled());
    }
    h.step();  // the 60th: the bar is full, and the next level takes over at once
    EXPECT_FALSE(v.levelIconsVisible());
    EXPECT_EQ(v.level(), "2");
    EXPECT_EQ(v.goal(), "50");
    EXPECT_EQ(v.shown(), "0");
    EXPECT_EQ(v.bar(), 0);
    EXPECT_FALSE(v.doneEnabled());

    // The 9 calories left over count toward the next goal of 50, which is 18 percent, so the bar
    // again sets the length: 18 frames. The level icons return on the last of them.
    for (int j = 1; j <= 18; ++j) {
        h.step();
        ASSERT_EQ(v.bar(), std::min(j, 18)) << "overflow frame " << j;
        ASSERT_EQ(v.shown(), std::to_string(std::min(j, 9)));
        ASSERT_EQ(v.levelIconsVisible(), j == 18);
        ASSERT_FALSE(v.doneEnabled());
    }
    auto labels = test::labelsOf(scene, "LvNum_");
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_FLOAT_EQ(labels[0]->getScale(), 1.5f);
    // The returned label starts at one and a half times its size. The new level is stored, and the
    // done button enabled, only on the 15th frame after that, together with the return to normal
    // size.
    for (int i = 1; i < 15; ++i) {
        h.step();
        ASSERT_EQ(stored(kKeyBlinkId), 0) << "frame " << i << " after the icons returned";
        ASSERT_FALSE(v.doneEnabled());
    }
    h.step();
    EXPECT_FLOAT_EQ(labels[0]->getScale(), 1.0f);
    EXPECT_EQ(stored(kKeyBlinkId), 1);
    EXPECT_EQ(stored(kKeyIsBlink), kStationUnvisited);
    EXPECT_TRUE(v.doneEnabled());
    EXPECT_EQ(v.bar(), 18);
    EXPECT_EQ(v.shown(), "9");

    // Nothing more happens, however long the player waits.
    h.step(300);
    EXPECT_EQ(stored(kKeyBlinkId), 1);
    EXPECT_EQ(stored(kKeyGameCalorie), 34);
}

TEST_F(ResultTest, GainLandingExactlyOnTheLevelSizeLevelsUpWithNothingOver) {
    // 6 skips earn 12, and 13 + 12 is exactly 25. The bar starts at 13 of 25, or 52 percent, so
    // the fill takes 48 frames against 12 for the number.
    View v = start(true, 0, 6, {0, 13, kCourseBegun, kStationVisited});
    h.step(30);
    EXPECT_EQ(v.bar(), 52);
    h.step(47);
    EXPECT_EQ(v.bar(), 99);
    EXPECT_EQ(v.shown(), "25");
    h.step();  // 48 frames: the percentage has the longer way to go
    EXPECT_EQ(v.level(), "2");
    EXPECT_EQ(v.shown(), "0");
    EXPECT_EQ(v.bar(), 0);
    h.step(14);
    EXPECT_FALSE(v.levelIconsVisible());
    h.step();  // the empty overflow still lasts 15 frames
    EXPECT_TRUE(v.levelIconsVisible());
    EXPECT_EQ(v.shown(), "0");
    EXPECT_EQ(v.bar(), 0);
    // The level is stored 15 frames after the icons return, as it is when calories are left over.
    h.step(14);
    EXPECT_EQ(stored(kKeyBlinkId), 0);
    h.step();
    EXPECT_EQ(stored(kKeyBlinkId), 1);
    EXPECT_EQ(stored(kKeyGameCalorie), 25);
}

TEST_F(ResultTest, BoxingHundredTwentyFromNothingOverflowsPastTheNextGoal) {
    // 120 hits earn 150. The first 25 fill the bar in 100 frames, leaving 125 against a goal of
    // 50: 250 percent, and so 250 frames of overflow.
    View v = start(true, 7, 120, {0, 0, kCourseBegun, kStationVisited});
    EXPECT_EQ(v.stars(), 3);
    EXPECT_EQ(stored(kKeyGameCalorie), 150);
    h.step(30 + 99);
    EXPECT_EQ(v.bar(), 99);
    EXPECT_EQ(v.shown(), "25");
    h.step();  // 100 frames of fill
    EXPECT_EQ(v.goal(), "50");
    EXPECT_EQ(v.bar(), 0);

    h.step(50);
    EXPECT_EQ(v.shown(), "50");
    h.step(50);
    EXPECT_EQ(v.bar(), 100);
    // The number reaches its end after 125 overflow frames and waits there while the percentage
    // runs on to 250.
    h.step(25);
    EXPECT_EQ(v.shown(), "125");
    h.step(100);
    EXPECT_EQ(v.bar(), 225);  // beyond 100 the bar simply stays full
    EXPECT_EQ(v.shown(), "125");
    EXPECT_FALSE(v.levelIconsVisible());
    h.step(24);
    EXPECT_FALSE(v.levelIconsVisible());
    h.step();  // 250 frames of overflow
    EXPECT_TRUE(v.levelIconsVisible());
    EXPECT_EQ(v.bar(), 250);
    h.step(15);
    EXPECT_EQ(stored(kKeyBlinkId), 1);

    // The next round, at level index 1, starts clamped to the full bar and levels up again
    // even with nothing earned; the excess still counts toward the level after.
    engine::Scene* next = FT_Result::scene(FT_StationId::fromIndex(0), true, 0, 0);
    h.director()->replaceScene(next);
    h.step();
    View w{next};
    EXPECT_EQ(stored(kKeyGameCalorie), 150);
    EXPECT_EQ(w.level(), "2");
    EXPECT_EQ(w.shown(), "50");
    EXPECT_EQ(w.goal(), "50");
    EXPECT_EQ(w.bar(), 100);
    // The sum is 30 frames of waiting, 15 for a fill with nothing to add, 75 for the overflow, 15
    // until the level is stored, and 5 to spare. The overflow is 150 less the goals 25 and 50, so
    // 75 of 120: the number takes 75 frames, longer than the bar's 62.5 percent.
    h.step(30 + 15 + 75 + 15 + 5);
    EXPECT_EQ(stored(kKeyBlinkId), 2);
    EXPECT_EQ(w.level(), "3");
    EXPECT_EQ(w.shown(), "75");
    EXPECT_EQ(w.goal(), "120");
    EXPECT_EQ(w.bar(), 62);
}

TEST_F(ResultTest, CompletedCourseShowsFullBarsAndTheDoneButtonLeadsToTheMap) {
    // At the end of the course a gain is still added to the stored total, 4445 + 24 = 4469, but
    // the display stays at the last level with its goal reached.
    View v = start(true, 0, 12, {8, 4445, kCourseCompleted, kStationVisited});
    h.step();
    EXPECT_EQ(stored(kKeyGameCalorie), 4469);
    EXPECT_EQ(v.bar(), 100);
    EXPECT_EQ(v.shown(), "2000");
    EXPECT_EQ(v.goal(), "2000");
    EXPECT_EQ(v.level(), "8");

    // Taps on the done button do nothing until the animation lets them.
    for (int i = 0; i < 20; ++i) tapDone();  // frames 2 to 41
    // The 20 taps took two frames each, so these steps end on frame 44, one before the button is
    // enabled.
    h.step(3);
    EXPECT_FALSE(v.doneEnabled());
    EXPECT_EQ(h.running(), scene);
    h.step();  // 45 = 30 + 15
    EXPECT_TRUE(v.doneEnabled());
    EXPECT_TRUE(v.levelIconsVisible());
    EXPECT_EQ(stored(kKeyBlinkId), 8);

    tapDone();
    h.step();
    EXPECT_FALSE(SceneHarness::findByClass(h.running(), "FT_MapScene").empty());
    EXPECT_EQ(stored(kKeyGamePlayed), kCourseCompleted);
}

TEST_F(ResultTest, LastLevelUpOpensTheSuccessSceneOnce) {
    // The display starts 10 calories short of the last goal, and the round earns 150. Ten counts
    // are fewer than the shortest phase, so the fill still takes 15 frames.
    View v = start(true, 7, 120, {7, 4435, kCourseBegun, kStationVisited});
    EXPECT_EQ(v.shown(), "1990");
    EXPECT_EQ(v.goal(), "2000");
    h.step(30 + 15);
    // No ninth level exists to overflow into, so the last one stays on show, full.
    EXPECT_EQ(v.level(), "8");
    EXPECT_EQ(v.shown(), "2000");
    EXPECT_EQ(v.bar(), 100);
    h.step(15);
    EXPECT_TRUE(v.levelIconsVisible());
    h.step(14);
    EXPECT_EQ(stored(kKeyBlinkId), 7);
    EXPECT_FALSE(v.doneEnabled());
    h.step();
    EXPECT_EQ(stored(kKeyBlinkId), 8);
    EXPECT_EQ(stored(kKeyIsBlink), kStationVisited);  // nothing is left to blink
    // Reaching index 8 does not complete the course by itself; the tap on the done button below
    // records that.
    EXPECT_EQ(stored(kKeyGamePlayed), kCourseBegun);
    ASSERT_TRUE(v.doneEnabled());

    auto done = SceneHarness::findByImage(scene, "done1.png");
    ASSERT_EQ(done.size(), 1u);
    const engine::Vec2 donePoint = SceneHarness::centreOf(done[0]);
    h.tap(donePoint.x, donePoint.y);
    EXPECT_EQ(stored(kKeyGamePlayed), kCourseCompleted);
    auto* move = dynamic_cast<engine::TransitionScene*>(h.running());
    ASSERT_NE(move, nullptr);
    EXPECT_FLOAT_EQ(move->getDuration(), 0.2f);
    // The button's old position is tapped again while the scenes are changing. The whole stack is
    // then searched, because a second success scene could lie hidden under the first.
    h.tap(donePoint.x, donePoint.y);  // during the move-in
    h.step(20);
    EXPECT_FALSE(SceneHarness::findByClass(h.running(), "FT_SuccessScene").empty());
    int successes = 0;
    for (const auto& s : h.director()->sceneStack()) {
        successes += static_cast<int>(SceneHarness::findByClass(s.get(), "FT_SuccessScene").size());
    }
    EXPECT_EQ(successes, 1);

    // A later round at the end of the course goes back to the map.
    engine::Scene* later = FT_Result::scene(FT_StationId::fromIndex(0), true, 12, 12);
    // Level 8 and the completed course are now in the store, so the same button has to choose the
    // map this time. 60 frames cover the 45 the full-bar animation needs.
    h.director()->replaceScene(later);
    h.step(60);
    tapDone();
    h.step();
    EXPECT_FALSE(SceneHarness::findByClass(h.running(), "FT_MapScene").empty());
}

// Pairs the values put into the store with the texts expected after the first frame of a 12-skip
// round.
struct DamagedCase {
    Progress stored;
    const char* level;
    const char* shown;
    const char* goal;
};

void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << "BLINKID " << c.stored.level << " GAME_CALORIE " << c.stored.calories;
}

class ResultDamagedStore : public ::testing::TestWithParam<DamagedCase> {};

// A level below 0 is shown as the first and one above 8 as the last. A total smaller than the
// goals already passed shows as 0, as with level 3 and 10 calories.
TEST_P(ResultDamagedStore, ShowsNoNegativeNumberAndIndexesNoTableOutOfRange) {
    const DamagedCase c = GetParam();
    SceneHarness h;
    writeProgress(h, c.stored);
    engine::Scene* scene = FT_Result::scene(FT_StationId::fromIndex(0), true, 12, 12);
    h.run(scene);
    h.step();
    View v{scene};
    EXPECT_EQ(v.level(), c.level);
    EXPECT_EQ(v.shown(), c.shown);
    EXPECT_EQ(v.goal(), c.goal);
    EXPECT_GE(v.bar(), 0);
    // The round earns 24, so a negative stored total has to count as 0 before the gain is added;
    // -40 + 24 would fail here.
    EXPECT_GE(h.store().getIntegerForKey(kKeyGameCalorie, -1), 24);
    // Even with edited values the animation must come to an end and release the button.
    h.step(400);
    EXPECT_TRUE(v.doneEnabled());
}

INSTANTIATE_TEST_SUITE_P(EditedValues, ResultDamagedStore,
                         ::testing::Values(
                             // a negative total, and a level far ahead of the total
                             DamagedCase{{0, -40, kCourseBegun, kStationVisited}, "1", "0", "25"},
                             DamagedCase{{3, 10, kCourseBegun, kStationVisited}, "4", "0", "200"},
                             // levels outside 0..8
                             DamagedCase{{99, 10, kCourseBegun, kStationVisited}, "8", "0", "2000"},
                             DamagedCase{
                                 {-5, 10, kCourseBegun, kStationVisited}, "1", "10", "25"}));

}  // namespace

namespace {

// A total near the limit of a stored int: the gain saturates instead of wrapping to a
// negative total that would never raise the level and later read as 0.
TEST(ResultNearTheLimit, TotalStaysAtTheLimitAndTheLevelStillRises) {
    // Level 0 leaves a huge excess to count toward the next goal, while level 7 leads to the last
    // level, which has none.
    for (const int level : {0, 7}) {
        SceneHarness h;
        writeProgress(h, {level, INT_MAX - 5, kCourseBegun, kStationVisited});
        engine::Scene* scene = FT_Result::scene(FT_StationId::fromIndex(0), true, 12, 12);
        h.run(scene);
        // One frame per calorie would take some two billion frames, so the run allows the bounded
        // 3600 and 400 more for the other phases.
        h.step(3600 + 400);  // the count of the excess is bounded to a minute
        EXPECT_EQ(h.store().getIntegerForKey(kKeyGameCalorie, -1), INT_MAX) << level;
        // The level goes up by one per round, however many goals the total would cover.
        EXPECT_EQ(h.store().getIntegerForKey(kKeyBlinkId, -1), level + 1) << level;
        View v{scene};
        EXPECT_EQ(v.shown().find('-'), std::string::npos) << v.shown();
        EXPECT_TRUE(v.doneEnabled());
    }
}

}  // namespace
