#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "flow/FT_GameConfig.hpp"
#include "flow/FT_StationRegistry.hpp"
#include "support/SceneHarness.hpp"
#include "toolkit/FitnessUtil.hpp"

namespace {

using test::SceneHarness;

// What the store and the resources already hold under each station's name: none of it may
// change when a station's row moves into its folder.
struct Expected {
    int gameId;
    const char* gamesFolder;  // games/<folder>
    const char* sceneClass;
    const char* bestKey;
    const char* resourceFolder;
    const char* (*pathHelper)(const char*);
    const char* mapStem;
};

// Entries may stand in any order, because the tests find rows by gameId and not by position here.
// The values are written out instead of read from the registry, so that both sides cannot change
// together.
const Expected kStations[] = {
    {1, "rope_skipping", "FT_RopeSkippingScene", "GAME_ROPESKIP_BESTSCORE", "RopeSkipping",
     &FitnessUtil::getRopeSkippingPath, "tiaosheng"},
    {2, "barbell", "FT_BarbellScene", "GAME_BARBELL_BESTSCORE", "Barbell",
     &FitnessUtil::getBarBellPath, "gangling"},
    {3, "riding_bike", "FT_RidingBikeScene", "GAME_RIDEBIKE_BESTSCORE", "RidingBike",
     &FitnessUtil::getRidingBikePath, "zixingche"},
    {4, "trampoline", "FT_TrampolineScene", "GAME_TRAMPOLINE_BESTSCORE", "Trampoline",
     &FitnessUtil::getTramPolinePath, "bengchuang"},
    {5, "dumbbell", "FT_DumbbellScene", "GAME_DUMBBELL_BESTSCORE", "Dumbbell",
     &FitnessUtil::getDumbbellPath, "yaling"},
    {6, "yoga", "FT_YogaScene", "GAME_YOGA_BESTSCORE", "Yoga", &FitnessUtil::getYogaPath, "yujia"},
    {7, "chin_ups", "FT_ChinningScene", "GAME_CHINNING_BESTSCORE", "Chinning",
     &FitnessUtil::getChinningPath, "dangang"},
    {8, "boxing", "FT_BoxingScene", "GAME_BOXING_BESTSCORE", "Boxing", &FitnessUtil::getBoxingPath,
     "quanji"},
};

TEST(StationId, TheTwoNumberingsAreOneApartAndClampToTheEightStations) {
    EXPECT_EQ(FT_StationId::fromIndex(0).gameId(), 1);
    EXPECT_EQ(FT_StationId::fromGameId(8).index(), 7);
    EXPECT_EQ(FT_StationId::fromGameId(3), FT_StationId::fromIndex(2));
    // Out-of-range numbers land on the nearest end: index 12 becomes 7, the last station, and game
    // id 0 becomes 1, the first.
    EXPECT_EQ(FT_StationId::fromIndex(-4).index(), 0);
    EXPECT_EQ(FT_StationId::fromIndex(12).index(), 7);
    EXPECT_EQ(FT_StationId::fromGameId(0).gameId(), 1);
    EXPECT_EQ(FT_StationId::fromGameId(99).gameId(), 8);
}

TEST(StationRegistry, EveryStationHasOneRowWithTheNamesTheStoreAndResourcesUse) {
    SceneHarness h;
    std::set<std::string> keys;
    for (const Expected& e : kStations) {
        SCOPED_TRACE(e.gamesFolder);
        const FT_StationDef& row = FT_StationRegistry::station(FT_StationId::fromGameId(e.gameId));
        // Compares addresses: the lookup and the list must give the same object, not equal copies.
        // Game id 3 sits in slot 2.
        EXPECT_EQ(&row, FT_StationRegistry::all()[e.gameId - 1]);
        EXPECT_EQ(row.id.gameId(), e.gameId);
        EXPECT_STREQ(row.rules.eventName, e.sceneClass);
        EXPECT_STREQ(row.bestKey(), e.bestKey);
        EXPECT_STREQ(row.resourceFolder, e.resourceFolder);
        EXPECT_STREQ(row.mapStem, e.mapStem);
        EXPECT_STREQ(row.path("bg.png"), e.pathHelper("bg.png"));
        keys.insert(row.bestKey());
    }
    // A set drops duplicates, so two stations sharing a best-score key would leave seven entries.
    EXPECT_EQ(keys.size(), 8u);
}

// A station whose folder is built has registered its row, and the row's factory builds
// that station's own scene; a station without a folder has no factory yet.
TEST(StationRegistry, EveryStationFolderBuildsItsSceneThroughItsRow) {
    const std::filesystem::path games = std::filesystem::path(FT_SOURCE_DIR) / "games";
    int withScene = 0;
    for (const Expected& e : kStations) {
        SCOPED_TRACE(e.gamesFolder);
        const FT_StationDef& row = FT_StationRegistry::station(FT_StationId::fromGameId(e.gameId));
        if (!std::filesystem::exists(games / e.gamesFolder)) {
            EXPECT_EQ(row.scene, nullptr);
            continue;
        }
        ASSERT_NE(row.scene, nullptr);
        ++withScene;
        SceneHarness h;
        engine::Scene* scene = row.scene();
        ASSERT_NE(scene, nullptr);
        h.run(scene);
        h.step();
        EXPECT_EQ(SceneHarness::findByClass(h.running(), e.sceneClass).size(), 1u);
    }
    // Fails if no station folder was found at all, as with a wrong FT_SOURCE_DIR, when the loop
    // would only have checked for null factories.
    EXPECT_GE(withScene, 1);
}

// The game's tables, now read from the rows the station folders fill in: every entry as the
// game has it, so a number mistyped while moving it into a row shows here.
TEST(StationRegistry, TheGameTablesReadTheRowsAndHoldTheGameNumbers) {
    struct Column {
        const char* name;
        const FT_StationColumn& table;
        std::vector<int> expected;
    };
    const Column columns[] = {
        {"needLevelCalorie", needLevelCalorie, {25, 50, 120, 200, 400, 650, 1000, 2000}},
        {"useMaxCla", useMaxCla, {30, 35, 40, 50, 60, 80, 100, 150}},
        {"gameStarCla",
         gameStarCla,
         {10, 15, 6, 10, 160, 200, 60, 70, 8, 5, 15, 20, 80, 100, 100, 120}},
        {"buttonPicPosX", buttonPicPosX, {105, 220, 63, 260, 145, 270, 64, 210}},
        {"buttonPicPosY", buttonPicPosY, {62, 100, 180, 220, 290, 325, 370, 440}},
        {"buttonPX", buttonPX, {65, 205, 114, 290, 160, 240, 45, 180}},
        {"buttonPY", buttonPY, {45, 58, 159, 180, 240, 290, 315, 390}},
    };
    for (const Column& c : columns) {
        for (int i = 0; i < static_cast<int>(c.expected.size()); ++i) {
            EXPECT_EQ(c.table[i], c.expected[i]) << c.name << "[" << i << "]";
        }
    }
    for (int k = 0; k < FT_StationId::kCount; ++k) EXPECT_EQ(needLevel[k], k + 1);
    const FT_StationDef& dumbbell = FT_StationRegistry::station(FT_StationId::fromIndex(4));
    EXPECT_EQ(gameStarCla[9], dumbbell.starThresholds[1]);
    EXPECT_EQ(ft::courseCalories(), 4445);
    EXPECT_EQ(ft::caloriesBelowLevel(3), 25 + 50 + 120);
    EXPECT_EQ(ft::caloriesBelowLevel(12), 4445);
    // Past the stations a table reads the nearest row instead of memory beyond the rows.
    EXPECT_EQ(needLevelCalorie[8], 2000);
    EXPECT_EQ(useMaxCla[-1], 30);
}

}  // namespace
