// The parent gate and the parent's page: the gate opens only to a three-second hold and the
// right sum; the page shows one child's week, stars, bests and rounds, and keeps the
// settings the parent picks.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FlowTestHelpers.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/storage/KeyValueStore.hpp"
#include "flow/FT_BreakScene.hpp"
#include "flow/FT_Family.hpp"
#include "flow/FT_ParentGate.hpp"
#include "flow/FT_ParentPage.hpp"
#include "flow/FT_Progress.hpp"
#include "flow/FT_Result.hpp"
#include "flow/FT_RoundHistory.hpp"
#include "flow/StartScene.hpp"
#include "support/SceneHarness.hpp"

namespace fs = std::filesystem;

namespace {

using test::SceneHarness;

// Looks in the running scene and casts on the strength of the class name, so T and cls must name
// the same class. Gives nullptr when no such layer is there, which the tests use to tell which
// page is open.
template <class T>
T* layerOf(SceneHarness& h, const char* cls) {
    auto nodes = SceneHarness::findByClass(h.running(), cls);
    return nodes.empty() ? nullptr : static_cast<T*>(nodes.front());
}

bool shows(SceneHarness& h, const std::string& image) {
    return !SceneHarness::findByImage(h.running(), image).empty();
}

// Presses the gate button, holds it for the given frames and lets go, with one more frame for the
// gate to react. at(0) throws when the button is not shown, so a call at the wrong stage fails
// clearly.
void hold(SceneHarness& h, int frames) {
    const engine::Vec2 c =
        SceneHarness::centreOf(SceneHarness::findByImage(h.running(), "gatebtn1.png").at(0));
    h.down(c.x, c.y);
    h.step(frames);
    h.up(c.x, c.y);
    h.step();
}

// Picks the answer by its tag, not by its place on the screen; index runs from 0 to 2. A failed
// assertion leaves just this helper, and the calling test carries on.
void tapAnswer(SceneHarness& h, int index) {
    auto* gate = layerOf<FT_ParentGate>(h, "FT_ParentGate");
    ASSERT_NE(gate, nullptr);
    engine::Node* item = nullptr;
    for (engine::Node* n : SceneHarness::findByImage(h.running(), "answer1.png")) {
        // The image may sit on a child of the tagged item, so the search climbs from the image
        // towards the root until the tag matches.
        for (engine::Node* p = n; p; p = p->getParent()) {
            if (p->getTag() == FT_ParentGate::kAnswerTag + index) item = p;
        }
    }
    ASSERT_NE(item, nullptr);
    const engine::Vec2 c = SceneHarness::centreOf(item);
    h.tap(c.x, c.y);
    h.step(2);
}

TEST(FT_ParentGate, OpensOnlyToAThreeSecondHoldAndTheRightSum) {
    SceneHarness h;
    h.run(StartScene::scene());
    h.step();
    h.tapImage("parents1.png");
    h.step(2);
    ASSERT_NE(layerOf<FT_ParentGate>(h, "FT_ParentGate"), nullptr);
    EXPECT_TRUE(shows(h, "gatenote1.png")) << "the card says it is no password";

    // Ten frames short, so the frames used for pressing and releasing cannot complete the hold by
    // accident.
    hold(h, FT_ParentGate::kHoldFrames - 10);
    EXPECT_FALSE(shows(h, "answer1.png")) << "let go too soon: the hold starts again";
    hold(h, FT_ParentGate::kHoldFrames + 1);
    ASSERT_TRUE(shows(h, "answer1.png"));
    auto* gate = layerOf<FT_ParentGate>(h, "FT_ParentGate");
    const int right = gate->rightAnswerIndex();
    // Every answer shown is a number near the sum; only the right one is the sum.
    std::vector<std::string> answers;
    for (auto* l : test::labelsOf(h.running(), "scoreNum_")) answers.push_back(test::labelText(l));
    ASSERT_EQ(answers.size(), 5u);  // a, b and three answers
    // The labels come in the order a, b and the three answers, so answer n is at index 2 + n.
    EXPECT_EQ(answers[2 + right], std::to_string(gate->sumA() + gate->sumB()));

    // The remainder keeps the index within the three answers and never gives the right one: 2
    // leads to 0.
    tapAnswer(h, (right + 1) % 3);
    EXPECT_NE(layerOf<FT_ParentGate>(h, "FT_ParentGate"), nullptr);
    EXPECT_FALSE(shows(h, "answer1.png")) << "a wrong answer starts over";
    hold(h, FT_ParentGate::kHoldFrames + 1);
    // The index is asked for again, because the gate may put a different sum after a wrong answer.
    tapAnswer(h, layerOf<FT_ParentGate>(h, "FT_ParentGate")->rightAnswerIndex());
    EXPECT_NE(layerOf<FT_ParentPage>(h, "FT_ParentPage"), nullptr);

    h.back();
    h.step(2);
    EXPECT_NE(layerOf<StartScene>(h, "StartScene"), nullptr);
}

// This moment is 28,800 s past a multiple of 86,400, or 08:00 of its day. Going back whole days
// keeps that hour, so no round slips across midnight into the wrong bar.
std::int64_t g_now = 1'800'000'000;
std::int64_t clockNow() { return g_now; }

// Fixes the history's clock so that "today" and "a week ago" are the same on every run. The clock
// is shared by the whole program, so the destructor puts the default back for the tests that
// follow.
class ParentPageTest : public ::testing::Test {
protected:
    ParentPageTest() { FT_RoundHistory::setClock(&clockNow, 0); }
    ~ParentPageTest() override { FT_RoundHistory::setClock(nullptr); }

    // Adds one round, dated whole days before the fixed clock, and commits it. Call it before
    // open(), or the page will have been built without it.
    void record(int child, int daysAgo, int station, int stars, int calories, int seconds) {
        FT_RoundHistory::record({.playedAt = g_now - daysAgo * 86400,
                                 .child = child,
                                 .station = station,
                                 .result = 10,
                                 .stars = stars,
                                 .calories = calories,
                                 .activeSeconds = seconds});
        h.store().flush();
    }
    FT_ParentPage* open() {
        h.run(FT_ParentPage::scene());
        h.step();
        return layerOf<FT_ParentPage>(h, "FT_ParentPage");
    }
    /// Bar heights in design units, oldest day first: minutes' bars, then calories'.
    std::vector<int> bars() {
        std::vector<int> out;
        for (engine::Node* n : SceneHarness::findByClass(h.running(), "engine::Sprite")) {
            auto* s = static_cast<engine::Sprite*>(n);
            if (s->resourceName().find("pbar") == std::string::npos) continue;
            const float height = 60.0f * s->getScaleY();
            // The bar image counts as 60 units high before scaling. Up to one unit is read as an
            // empty day; anything else is rounded, so 12.5 becomes 13.
            out.push_back(height <= 1.0f ? 0 : static_cast<int>(height + 0.5f));
        }
        return out;
    }

    SceneHarness h;
};

TEST_F(ParentPageTest, ShowsTheChildsWeekByDayAndTheirStarsAndBests) {
    // Ben gets face 2, which is shown as face3.png: the images count from 1.
    const int ben = FT_Family::addChild("Ben", 2);
    record(FT_Family::kFirstChildId, 0, 0, 2, 24, 120);  // today: 2 minutes, 24 calories
    record(FT_Family::kFirstChildId, 0, 1, 3, 26, 120);
    record(FT_Family::kFirstChildId, 3, 0, 3, 25, 60);   // three days ago
    record(FT_Family::kFirstChildId, 9, 0, 1, 99, 600);  // more than a week ago: not charted
    // Ben's long round would change every bar if the page mixed the children up.
    record(ben, 0, 4, 1, 10, 600);
    h.store().setIntegerForKey("GAME_ROPESKIP_BESTSCORE", 16);
    h.store().flush();

    ASSERT_NE(open(), nullptr);
    // The busiest day gets 50 units and the others their share. Today has 4 minutes and three days
    // ago 1, so 50 and 12.5, rounded to 13; the calories are 50 and 25, so 50 and 25. The last of
    // each seven is today.
    EXPECT_EQ(bars(), (std::vector<int>{0, 0, 0, 13, 0, 0, 50, 0, 0, 0, 25, 0, 0, 50}));
    std::vector<std::string> numbers;
    for (auto* l : test::labelsOf(h.running(), "blackNum_")) numbers.push_back(test::labelText(l));
    ASSERT_GE(numbers.size(), 5u);
    // today and this week: minutes, then calories; then the first best, the rope's
    EXPECT_EQ((std::vector<std::string>(numbers.begin(), numbers.begin() + 5)),
              (std::vector<std::string>{"4", "5", "50", "75", "16"}));
    // 15 stars in all. The nine-day-old round is too old for the chart but still counts among the
    // last four rounds.
    EXPECT_EQ(SceneHarness::findByImage(h.running(), "pstar1.png").size(),
              3u + 3u + 3u + 2u + 3u + 1u)
        << "rope's best three, barbell's three, then the four last rounds'";

    h.tapImage("face3.png");  // Ben's
    h.step();
    EXPECT_EQ(layerOf<FT_ParentPage>(h, "FT_ParentPage")->shownChild(), ben);
    // Ben's 10 minutes and 10 calories both reach the full 50, because the scale follows the
    // busiest day of the child being shown.
    EXPECT_EQ(bars(), (std::vector<int>{0, 0, 0, 0, 0, 0, 50, 0, 0, 0, 0, 0, 0, 50}));
    EXPECT_EQ(FT_Family::activeChildId(), FT_Family::kFirstChildId) << "looking is not playing";
}

TEST_F(ParentPageTest, KeepsTheSettingsTheParentPicksAndAddsChildrenWithFacesOfTheirOwn) {
    ASSERT_NE(open(), nullptr);
    // Reads the settings afresh on each call, so every check sees what was stored and not an old
    // copy.
    auto settings = [] { return FT_Family::activeChild().settings; };
    h.tapImage("psound11.png");  // "Sound on"
    h.step();
    EXPECT_FALSE(settings().sound);
    EXPECT_TRUE(shows(h, "psound01.png"));
    for (int expected : {15, 30, 45, 60, 0}) {
        // The button's image carries the current limit, so its name has to be rebuilt before each
        // tap: plimit01.png first, then plimit151.png, and after 60 the limit returns to 0.
        h.tapImage("plimit" + std::to_string(settings().dailyLimitMinutes) + "1.png");
        h.step();
        EXPECT_EQ(settings().dailyLimitMinutes, expected);
    }
    h.tapImage("pgentle01.png");
    h.step();
    EXPECT_TRUE(settings().gentle);
    EXPECT_TRUE(shows(h, "pgentle11.png"));

    record(FT_Family::kFirstChildId, 0, 0, 2, 24, 30);
    h.tapImage("pexport1.png");
    h.step();
    EXPECT_TRUE(shows(h, "pexported.png"));
    // Opened as binary so that line ends are not translated and the file can be compared byte for
    // byte with the text the history gives.
    std::ifstream csv(engine::KeyValueStore::sharedDirectory() / "history.csv", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(csv), {}), FT_RoundHistory::csv());

    // Starts at 2 because the first child is there from the beginning. Every new child takes the
    // next free face and becomes the one shown.
    for (int n = 2; n <= FT_Family::kMaxChildren; ++n) {
        h.tapImage("padd1.png");
        h.step();
        ASSERT_EQ(FT_Family::childCount(), n);
        EXPECT_EQ(FT_Family::children().back().face, n - 1) << "the first face nobody has";
        EXPECT_EQ(layerOf<FT_ParentPage>(h, "FT_ParentPage")->shownChild(),
                  FT_Family::children().back().id);
    }
    EXPECT_FALSE(shows(h, "padd1.png")) << "six is the most";
    // Adding a child changes which one is shown, not which one is active, so settings() still
    // reads the first child's.
    EXPECT_TRUE(settings().gentle) << "the first child's settings stay theirs";
    EXPECT_FALSE(FT_Family::children().back().settings.gentle);
}

TEST_F(ParentPageTest, SaysWhenTheHistoryCannotBeReadAndShowsTheRest) {
    // Takes the name of the history's table with other columns before the page is opened, so the
    // rounds cannot be read from it. The best score is kept under a key of its own and must still
    // appear.
    const std::array<engine::StoreStatement, 1> foreign{{{"CREATE TABLE rounds(what TEXT)", {}}}};
    ASSERT_TRUE(h.store().runTransaction(foreign));
    h.store().setIntegerForKey("GAME_ROPESKIP_BESTSCORE", 12);
    h.store().flush();
    ASSERT_NE(open(), nullptr);
    EXPECT_TRUE(shows(h, "punreadable.png"));
    std::vector<std::string> numbers;
    for (auto* l : test::labelsOf(h.running(), "blackNum_")) numbers.push_back(test::labelText(l));
    // Searched for anywhere among the numbers, since its position depends on what the page shows
    // in place of the history.
    EXPECT_NE(std::find(numbers.begin(), numbers.end(), "12"), numbers.end()) << "the best";
    EXPECT_TRUE(shows(h, "psound11.png"));
}

}  // namespace

namespace {

TEST(FT_BreakScene, ARoundsEndPastTheDailyLimitEndsTheSessionWithABreak) {
    struct Case {
        int limitMinutes;
        int playedSecondsToday;
        int playedSecondsYesterday;
        bool breakDue;         // before the round below
        bool breakAfterRound;  // with its 30 seconds
    };
    // The limit of 15 minutes is 900 s and the round adds 30: 869 leads to 899 and no break, 870
    // leads to exactly 900 and a break. Reaching the limit is enough; it need not be passed.
    const Case cases[] = {
        {0, 5000, 0, false, false},    // no limit
        {15, 869, 0, false, false},    // a second short after the round
        {15, 870, 0, false, true},     // the round reaches the limit: the break follows it
        {15, 900, 0, true, true},      // reached before: still at the round's end, not in it
        {15, 60, 5000, false, false},  // yesterday does not count
        {60, 3600, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.limitMinutes) + " " + std::to_string(c.playedSecondsToday));
        // Built anew for every case, as rounds left over from the case before would add to today's
        // seconds.
        SceneHarness h;
        // 10:00 local time, so yesterday's round is before midnight.
        FT_RoundHistory::setClock([] { return std::int64_t{1'800'000'000} - 8 * 3600 + 10 * 3600; },
                                  0);
        ASSERT_TRUE(FT_Family::setSettings(FT_Family::kFirstChildId,
                                           {.dailyLimitMinutes = c.limitMinutes}));
        // Must stay equal to what the clock above returns: 8 hours back and 10 forward is 2
        // forward.
        const std::int64_t now = 1'800'000'000 + 2 * 3600;
        // One minute ago is 09:59 today, and 11 hours before 10:00 is 23:00 yesterday, so the
        // second round falls on the other side of midnight.
        for (auto [at, seconds] : {std::pair{now - 60, c.playedSecondsToday},
                                   std::pair{now - 11 * 3600, c.playedSecondsYesterday}}) {
            if (seconds == 0) continue;
            FT_RoundHistory::record({.playedAt = at, .child = 1, .activeSeconds = seconds});
        }
        h.store().flush();
        // Asked before the result page exists, so the 30 seconds of the round to come are not in
        // it.
        EXPECT_EQ(FT_BreakScene::isDue(), c.breakDue);

        h.run(FT_Result::scene(FT_StationId::fromIndex(0), true, 3, 3, 30));
        h.step(200);
        h.tapImage("done1.png");
        h.step(2);
        // Done leads to either the break or the map. Both are checked, so a page that shows
        // neither, or both, fails.
        EXPECT_EQ(!SceneHarness::findByClass(h.running(), "FT_BreakScene").empty(),
                  c.breakAfterRound);
        EXPECT_EQ(!SceneHarness::findByClass(h.running(), "FT_MapScene").empty(),
                  !c.breakAfterRound);
        if (c.breakAfterRound) {
            h.tapImage("pok1.png");
            h.step(2);
            // Closing the break leads to the start page and not to the map, so the session really
            // ends there.
            EXPECT_FALSE(SceneHarness::findByClass(h.running(), "StartScene").empty());
        }
        FT_RoundHistory::setClock(nullptr);
    }
}

}  // namespace
