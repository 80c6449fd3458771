// The whole course from a fresh install, played by a bot through the real runner: every
// station in the order the levels open them, each round checked against the progression
// rule, until the success scene has shown once and the map is back with every station
// open. The bot's table (rounds, scores, calories, frames, wall time) is printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "tests/e2e/whole_course/CourseBot.hpp"

namespace fs = std::filesystem;
using test::course::CourseRecord;
using test::course::json;

namespace {

// Station indexes into the eight-entry tables of CourseBot.hpp. The bot plays from this list and
// the order test compares its size with the stations seen, so both follow a change here.
std::vector<int> playableStations() { return {0, 1, 2, 3, 4, 5, 6, 7}; }

// Folds the rounds into one row per station. The map is keyed by station index, so rows print in
// that order and a station that was never played has no row.
void printTable(const CourseRecord& c) {
    struct Row {
        int rounds = 0;
        // The out-of-range starts let the first score replace both ends: after a single score of
        // 12 the row prints 12-12.
        int low = 1 << 30;
        int high = -1;
        int calories = 0;
        std::uint64_t frames = 0;
        double seconds = 0;
    };
    std::map<int, Row> rows;
    for (const auto& r : c.rounds) {
        Row& row = rows[r.station];
        ++row.rounds;
        row.low = std::min(row.low, r.score);
        row.high = std::max(row.high, r.score);
        row.calories += r.calories;
        row.frames += r.frames;
        row.seconds += r.seconds;
    }
    std::printf("\n%-14s %6s %11s %9s %8s %9s\n", "station", "rounds", "score", "calories",
                "frames", "wall (s)");
    int rounds = 0;
    int calories = 0;
    for (const auto& [station, row] : rows) {
        const char* unit = station == 1 || station == 4 || station == 5 ? " s" : "";
        // Two ints of at most 11 characters each, the dash, the unit and the final zero need 26
        // bytes.
        char range[32];
        std::snprintf(range, sizeof range, "%d-%d%s", row.low, row.high, unit);
        std::printf("%-14s %6d %11s %9d %8llu %9.2f\n", test::course::kStationName[station],
                    row.rounds, range, row.calories, static_cast<unsigned long long>(row.frames),
                    row.seconds);
        rounds += row.rounds;
        calories += row.calories;
    }
    // Frames and seconds are the record's own totals, not sums over the rows, so they need not
    // match the columns above.
    std::printf("%-14s %6d %11s %9d %8llu %9.2f\n", "whole course", rounds, "", calories,
                static_cast<unsigned long long>(c.frames), c.seconds);
    std::printf("live engine objects on the map after each round:");
    for (const auto& r : c.rounds) std::printf(" %lld", static_cast<long long>(r.liveObjects));
    // At 60 frames a second, 3600 frames played in 2 s of wall time print as 30. The floor of 1e-9
    // prevents a division by zero when no time was recorded.
    std::printf("\n%d state dumps; %.0f times faster than real time\n\n", c.dumps,
                static_cast<double>(c.frames) / 60.0 / std::max(c.seconds, 1e-9));
}

class WholeCourse : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const fs::path dir = FT_ROUND_RUN_DIR;
        fs::remove_all(dir);
        fs::create_directories(dir);
        // FT_COURSE_RUNNER: another build's runner plays the same course (the optimised
        // one, which scripts/test.sh checks too).
        const char* runner = std::getenv("FT_COURSE_RUNNER");
        test::course::CourseBot bot(runner && *runner ? runner : FT_GAME_RUNNER, FT_RESOURCES_DIR,
                                    playableStations());
        course = bot.play(dir);
        printTable(course);
    }
    static inline CourseRecord course;
};

TEST_F(WholeCourse, TheBotPlaysFromAFreshStoreToTheSuccessSceneAndBackToTheMap) {
    EXPECT_EQ(course.failure, "") << "see " << FT_ROUND_RUN_DIR << "/err.txt";
    EXPECT_EQ(course.exitCode, 0);
    // front() and back() are undefined on an empty vector, so this check has to end the test; the
    // two above come first to report why the bot gave up.
    ASSERT_FALSE(course.rounds.empty());
    EXPECT_EQ(course.rounds.front().station, 0) << "a fresh store opens only the rope";
    EXPECT_EQ(course.successScenes, 1);
    EXPECT_TRUE(course.rounds.back().success) << "the course ends with the success scene";
}

TEST_F(WholeCourse, EveryRoundLeavesTheStoreAsTheProgressionRuleSays) {
    for (std::size_t i = 0; i < course.rounds.size(); ++i) {
        const auto& r = course.rounds[i];
        for (const auto& p : r.problems) {
            ADD_FAILURE() << "round " << i + 1 << " (" << test::course::kStationName[r.station]
                          << "): " << p;
        }
    }
}

TEST_F(WholeCourse, EveryStationIsPlayedInTheOrderTheLevelsOpenThem) {
    std::set<int> seen;
    int lastLevel = 0;
    for (const auto& r : course.rounds) {
        // Station n opens at level n: at level 3, stations 0 to 3 may be played.
        EXPECT_LE(r.station, r.levelBefore) << "only open stations are played";
        // lastLevel is the level after the previous round, so a drop between two rounds is caught
        // too.
        EXPECT_GE(r.levelBefore, lastLevel) << "the level never goes down";
        EXPECT_LE(r.levelAfter, r.levelBefore + 1) << "at most one level a round";
        lastLevel = r.levelAfter;
        seen.insert(r.station);
    }
    EXPECT_EQ(seen.size(), playableStations().size()) << "every station of this build";
}

TEST_F(WholeCourse, EveryRoundEarnsTheMostCaloriesItsStationGives) {
    // The bot plays well: every round reaches the calorie cap of its station.
    for (std::size_t i = 0; i < course.rounds.size(); ++i) {
        const auto& r = course.rounds[i];
        EXPECT_EQ(r.calories, test::course::kUseMaxCla[r.station])
            << "round " << i + 1 << " (" << test::course::kStationName[r.station] << "), result "
            << r.score;
    }
}

TEST_F(WholeCourse, LiveEngineObjectsStaySteadyOnTheMapAfterEachRound) {
    // A level shown for the first time and a picture used for the first time add to the
    // caches; a leak would grow with every round. So in every run of four or more rounds
    // of one station within one level, the last three leave the same number of objects.
    std::size_t runs = 0;
    for (std::size_t i = 0; i < course.rounds.size();) {
        std::size_t j = i;
        while (j < course.rounds.size() && course.rounds[j].station == course.rounds[i].station &&
               course.rounds[j].levelAfter == course.rounds[i].levelAfter &&
               !course.rounds[j].success) {
            ++j;
        }
        if (j - i >= 4) {
            ++runs;
            // For a run with i = 0 and j = 5 this compares round 3 with 2 and 4 with 3 (counted
            // from 0), leaving the first two rounds free to fill caches.
            for (std::size_t k = j - 2; k < j; ++k) {
                EXPECT_EQ(course.rounds[k].liveObjects, course.rounds[k - 1].liveObjects)
                    << "round " << k + 1 << " ("
                    << test::course::kStationName[course.rounds[k].station] << ")";
            }
        }
        // A success round ends the scan at once with j equal to i; the i + 1 steps over it, or the
        // loop would never end.
        i = std::max(j, i + 1);
    }
    // Without this the test would pass unnoticed when no run is long enough to be compared.
    EXPECT_GE(runs, 3u) << "the course has long runs of one station";
}

TEST_F(WholeCourse, AtTheEndAllEightStationsAreOpenAtLevelEightAndNothingBlinks) {
    const json& d = course.finalMap;
    // finalMap stays null if the bot never recorded it, and value() throws on a null json.
    ASSERT_FALSE(d.is_null());
    const json& store = d["store"];
    EXPECT_EQ(store.value("BLINKID", -1), 8);
    EXPECT_EQ(store.value("GAMEPLAYED", -1), 20);
    // 4445 is the sum of kNeedLevelCalorie; the total may be higher because a round can earn more
    // than its level still needs.
    EXPECT_GE(store.value("GAME_CALORIE", -1), test::course::kCourseCalories);
    EXPECT_EQ(d["scenes"].size(), 1u);
    int open = 0;
    std::function<void(const json&)> walk = [&](const json& n) {
        if (n.value("class", "") == "MenuItemImage" && n.value("tag", -1) >= 0 &&
            n.value("tag", -1) <= 7 && n.value("enabled", false)) {
            ++open;
        }
        const std::string image = n.value("image", "");
        // The leading slash makes the stem match a whole file name, such as "/yujia2.png", and not
        // the tail of a longer one.
        for (const char* stem : test::course::kMapStem) {
            EXPECT_FALSE(image.ends_with(std::string("/") + stem + "2.png"))
                << "blinking " << image;
        }
        for (const json& c : n["children"]) walk(c);
    };
    walk(d["tree"]);
    EXPECT_EQ(open, 8);
    for (const json& later : course.finalMapLater) {
        EXPECT_EQ(later["tree"], d["tree"]) << "the map stands still: nothing blinks";
    }
}

}  // namespace
