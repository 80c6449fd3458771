#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/storage/KeyValueStore.hpp"
#include "flow/FT_Progress.hpp"
#include "flow/FT_StationRegistry.hpp"
#include "shell/bridge/PXAD.hpp"
#include "support/SceneHarness.hpp"

namespace {

using test::SceneHarness;

// A store written by the game before FT_Progress took over its keys: one rope round of
// 13 points (26 calories, a level-up), then the first visit of the barbell station that it
// opened (the script beside the file made it).
const std::filesystem::path kFixture =
    std::filesystem::path(FT_SOURCE_DIR) / "tests/flow/data/rope_round_then_barbell_visit.sqlite";

const std::map<std::string, int> kFixtureValues = {
    {"BLINKID", 1},     {"CURSTAGEID", 1},    {"FITNESS_GAME_LOAD_AD_TIMES", 1},
    {"GAMEPLAYED", 10}, {"GAME_CALORIE", 26}, {"GAME_ROPESKIP_BESTSCORE", 13},
    {"ISBLINK", 10},    {"PLAY_GAME_ID", 1},
};

const FT_StationDef& rope() { return FT_StationRegistry::station(FT_StationId::fromGameId(1)); }

std::map<std::string, int> storedOnDisk() {
    engine::KeyValueStore reopened(engine::KeyValueStore::sharedDirectory() / "store.sqlite");
    return reopened.snapshot();
}

TEST(FT_Progress, ReadsAStoreWrittenBeforeItExisted) {
    SceneHarness h;
    const auto dir = engine::KeyValueStore::sharedDirectory();
    std::filesystem::copy_file(kFixture, dir / "store.sqlite");
    engine::KeyValueStore::setSharedDirectory(dir);
    ASSERT_EQ(h.store().snapshot(), kFixtureValues);

    EXPECT_EQ(FT_Progress::levelIndex(), 1);
    EXPECT_EQ(FT_Progress::lastChosenStation(), 1);
    EXPECT_EQ(FT_Progress::newestVisitedStation(), 1);
    EXPECT_EQ(FT_Progress::calories(), 26);
    EXPECT_EQ(FT_Progress::courseState(), kCourseBegun);
    EXPECT_EQ(FT_Progress::newestStationVisited(), kStationVisited);
    EXPECT_EQ(FT_Progress::best(rope()), 13);
    FT_Progress::loadMapCopies();
    EXPECT_EQ(played, kCourseBegun);
    EXPECT_EQ(curStageId, 1);
    EXPECT_EQ(isBlink, kStationVisited);
    EXPECT_EQ(blinkStageId, 1);
}

// The same run through the named operations, each flushed as it goes: the file holds the
// same keys with the same values.
TEST(FT_Progress, ItsOperationsWriteTheKeysAndValuesTheGameWroteBefore) {
    SceneHarness h;
    FT_Progress::loadMapCopies();
    FT_Progress::chooseStation(FT_StationId::fromIndex(0));
    FT_Progress::recordFirstVisit();
    FT_Progress::recordChosenStation();
    PXAD::showInterstritial();  // the game-over overlay's opportunity
    FT_Progress::storeBest(rope(), 13);
    EXPECT_EQ(FT_Progress::addCalories(26), 0);
    FT_Progress::raiseLevel();
    FT_Progress::loadMapCopies();
    FT_Progress::chooseStation(FT_StationId::fromIndex(1));
    FT_Progress::recordFirstVisit();
    FT_Progress::recordChosenStation();

    EXPECT_EQ(storedOnDisk(), kFixtureValues);
    EXPECT_EQ(goGameId, 1);
    EXPECT_EQ(played, kCourseBegun);
    EXPECT_EQ(isBlink, kStationVisited);
    FT_Progress::chooseStation(FT_StationId::fromIndex(0));
}

TEST(FT_Progress, TheLevelRisesToEightAndNoFurtherAndTheLastLevelDoesNotBlink) {
    SceneHarness h;
    h.store().setIntegerForKey(kKeyBlinkId, 7);
    h.store().setIntegerForKey(kKeyIsBlink, kStationVisited);
    h.store().flush();
    FT_Progress::raiseLevel();
    EXPECT_EQ((storedOnDisk()), (std::map<std::string, int>{{"BLINKID", 8}, {"ISBLINK", 10}}));
    FT_Progress::raiseLevel();
    EXPECT_EQ(FT_Progress::levelIndex(), 8);
    FT_Progress::completeCourse();
    EXPECT_EQ(storedOnDisk().at("GAMEPLAYED"), kCourseCompleted);
}

}  // namespace
