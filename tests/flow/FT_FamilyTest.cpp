// Children sharing the device: each keeps their own progress, a store from a build without
// families is the first child's unchanged, and every round goes into the history with its
// progress.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/storage/KeyValueStore.hpp"
#include "flow/FT_Family.hpp"
#include "flow/FT_Progress.hpp"
#include "flow/FT_Result.hpp"
#include "flow/FT_RoundHistory.hpp"
#include "support/SceneHarness.hpp"

namespace fs = std::filesystem;

namespace {

using test::SceneHarness;

// The tests work on a copy of this file, so the one in the source tree is not changed.
const fs::path kFixture =
    fs::path(FT_SOURCE_DIR) / "tests/flow/data/rope_round_then_barbell_visit.sqlite";
// What the fixture's table holds. It is compared as a whole map, so a key added or lost fails as
// surely as a changed value.
const std::map<std::string, int> kFixtureValues = {
    {"BLINKID", 1},     {"CURSTAGEID", 1},    {"FITNESS_GAME_LOAD_AD_TIMES", 1},
    {"GAMEPLAYED", 10}, {"GAME_CALORIE", 26}, {"GAME_ROPESKIP_BESTSCORE", 13},
    {"ISBLINK", 10},    {"PLAY_GAME_ID", 1},
};

// Worked out on each call, since the shared directory can be set anew while the program runs.
fs::path storeFile() { return engine::KeyValueStore::sharedDirectory() / "store.sqlite"; }

/// The key-value table as a build without families reads it.
std::map<std::string, int> kvOnDisk() {
    // Uses its own read-only connection and goes round the store, so it shows what has been
    // committed to the file and not what the store holds in memory.
    sqlite3* db = nullptr;
    std::map<std::string, int> values;
    if (sqlite3_open_v2(storeFile().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &s, nullptr);
        // If there is no kv table the statement stays null, the loop is skipped and the map comes
        // back empty; finalizing a null statement does nothing.
        while (s && sqlite3_step(s) == SQLITE_ROW) {
            values[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] =
                sqlite3_column_int(s, 1);
        }
        sqlite3_finalize(s);
    }
    // Stands outside the check because SQLite can hand out a connection even when opening fails,
    // and that one has to be closed too.
    sqlite3_close(db);
    return values;
}

// Setting the directory it already has makes the store open again, which stands in for a restart:
// what follows has to come from the file.
void reopen() {
    engine::KeyValueStore::setSharedDirectory(engine::KeyValueStore::sharedDirectory());
}

// Call it after a SceneHarness exists. The store is reopened after the copy, as it would otherwise
// go on with the file it had open.
void useFixture() {
    fs::copy_file(kFixture, storeFile(), fs::copy_options::overwrite_existing);
    reopen();
}

std::int64_t fixedClock() { return 1'800'000'000; }  // 2027-01-15 08:00 UTC

/// A round's end as a game makes it: the best staged, then the result scene.
void endRound(SceneHarness& h, int station, bool isScore, int result, int seconds) {
    // Stations are given by index from 0, while the CSV counts them from 1, so index 1 appears
    // there as station 2.
    h.run(FT_Result::scene(FT_StationId::fromIndex(station), isScore, result, result, seconds));
    h.step();
}

TEST(FT_Family, AStoreFromABuildWithoutFamiliesIsTheFirstChildUnchanged) {
    SceneHarness h;
    useFixture();
    const auto children = FT_Family::children();
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(children[0].id, FT_Family::kFirstChildId);
    EXPECT_EQ(FT_Family::activeChildId(), FT_Family::kFirstChildId);
    EXPECT_EQ(h.store().snapshot(), kFixtureValues);

    // A second child leaves the first one's keys where and as they were.
    const int second = FT_Family::addChild("Mia", 3);
    // addChild returns 0 when it adds nobody, so 0 is never a child's id.
    ASSERT_NE(second, 0);
    EXPECT_EQ(FT_Family::childCount(), 2);
    // The new child must be kept somewhere other than this table, or a build without families
    // would read it as part of the first child's progress.
    EXPECT_EQ(kvOnDisk(), kFixtureValues);
    // Adding a child does not switch to it.
    EXPECT_EQ(FT_Family::activeChildId(), FT_Family::kFirstChildId);
    EXPECT_EQ(FT_Family::children()[1].name, "Mia");
    EXPECT_EQ(FT_Family::children()[1].face, 3);
}

TEST(FT_Family, EachChildKeepsTheirOwnProgressAcrossSwitchesAndRestarts) {
    SceneHarness h;
    useFixture();
    const int second = FT_Family::addChild("Ben", 1);
    ASSERT_TRUE(FT_Family::switchTo(second));
    // A fresh progress, only the device's own counter left.
    EXPECT_EQ(h.store().snapshot(),
              (std::map<std::string, int>{{"FITNESS_GAME_LOAD_AD_TIMES", 1}}));
    EXPECT_EQ(FT_Progress::levelIndex(), 0);
    FT_Progress::chooseStation(FT_StationId::fromIndex(0));
    FT_Progress::recordFirstVisit();
    FT_Progress::addCalories(12);
    h.store().setIntegerForKey("FITNESS_GAME_LOAD_AD_TIMES", 2);
    h.store().setIntegerForKey(kKeyPlayGameId, 0);  // pending: parked with the child too

    ASSERT_TRUE(FT_Family::switchTo(FT_Family::kFirstChildId));
    // The advertisement counter belongs to the device, so the 2 set during the second child's turn
    // stays. All other values return as the fixture had them.
    std::map<std::string, int> first = kFixtureValues;
    first["FITNESS_GAME_LOAD_AD_TIMES"] = 2;
    EXPECT_EQ(kvOnDisk(), first);
    // What is put aside for the second child while the first one plays. The device's counter is
    // left out here and comes back in withDevice below.
    const std::map<std::string, int> secondsOwn = {{"CURSTAGEID", 0},
                                                   {"GAMEPLAYED", 10},
                                                   {"GAME_CALORIE", 12},
                                                   {"ISBLINK", 10},
                                                   {"PLAY_GAME_ID", 0}};
    EXPECT_EQ(FT_Family::progressOf(second), secondsOwn);

    reopen();
    EXPECT_EQ(FT_Family::activeChildId(), FT_Family::kFirstChildId);
    EXPECT_EQ(h.store().snapshot(), first);
    ASSERT_TRUE(FT_Family::switchTo(second));
    // Reopened right after the switch, so the choice of child has to be in the file already.
    reopen();
    EXPECT_EQ(FT_Family::activeChildId(), second);
    std::map<std::string, int> withDevice = secondsOwn;
    withDevice["FITNESS_GAME_LOAD_AD_TIMES"] = 2;
    EXPECT_EQ(h.store().snapshot(), withDevice);
    EXPECT_EQ(FT_Progress::calories(), 12);
    // An unknown id is refused and leaves the active child as it was.
    EXPECT_FALSE(FT_Family::switchTo(99));
    EXPECT_EQ(FT_Family::activeChildId(), second);
}

TEST(FT_Family, HoldsSixChildrenAndKeepsTheirFacesAndSettingsInRange) {
    SceneHarness h;
    // Five more children join the first one, which makes six. The faces asked for, 40 to 44, have
    // to be brought into range and not refused.
    for (int i = 0; i < 5; ++i) EXPECT_NE(FT_Family::addChild("c" + std::to_string(i), i + 40), 0);
    EXPECT_EQ(FT_Family::childCount(), 6);
    EXPECT_EQ(FT_Family::addChild("seventh", 0), 0);
    EXPECT_EQ(FT_Family::childCount(), 6);
    for (const FT_Child& c : FT_Family::children()) {
        EXPECT_GE(c.face, 0);
        EXPECT_LT(c.face, FT_Family::kFaceCount);
    }
    const int id = FT_Family::children()[2].id;
    // Ids are looked up by position and not assumed to run in order.
    EXPECT_TRUE(
        FT_Family::setSettings(id, {.sound = false, .dailyLimitMinutes = 45, .gentle = true}));
    // Only the limit is named, so the other settings take their defaults, sound on among them. 17
    // minutes is not a choice on offer and is stored as 0.
    EXPECT_TRUE(FT_Family::setSettings(FT_Family::children()[3].id, {.dailyLimitMinutes = 17}));
    reopen();
    const auto all = FT_Family::children();
    EXPECT_FALSE(all[2].settings.sound);
    EXPECT_EQ(all[2].settings.dailyLimitMinutes, 45);
    EXPECT_TRUE(all[2].settings.gentle);
    EXPECT_EQ(all[3].settings.dailyLimitMinutes, 0) << "only the page's choices";
    EXPECT_TRUE(all[3].settings.sound);
    EXPECT_FALSE(FT_Family::rename(77, "nobody"));
}

TEST(FT_Family, NamesAreKeptAsTypedButCleanAndBounded) {
    struct Case {
        std::string typed, kept;
    };
    // Far over the limit in single bytes, so the cut may fall anywhere.
    const std::string longName(300, 'a');
    std::string cjk;
    // 150 bytes in all, again over the limit, but here a cut must not fall inside a character.
    for (int i = 0; i < 50; ++i) cjk += "\xE5\xAD\x90";  // 子, three bytes each
    // Control characters are dropped, as are bytes that are not valid UTF-8: a stray FF, and a C3
    // whose second byte is missing. In the last case 3 bytes and 117 letters fill the 120.
    const Case cases[] = {
        {"Mia", "Mia"},
        {"Zoë 😀", "Zoë 😀"},
        {"Robert'); DROP TABLE kv;--", "Robert'); DROP TABLE kv;--"},
        {std::string("a\0b\nc", 5), "abc"},
        {"bad\xFF\xC3", "bad"},
        {longName, longName.substr(0, FT_Family::kMaxNameBytes)},
        {cjk, cjk.substr(0, FT_Family::kMaxNameBytes)},  // 120 is a boundary: 40 characters
        {cjk.substr(0, 3) + longName, cjk.substr(0, 3) + longName.substr(0, 117)},
    };
    for (const Case& c : cases) EXPECT_EQ(FT_Family::cleanName(c.typed), c.kept) << c.typed;
    SceneHarness h;
    // The name with a quote and SQL in it comes back whole after the reopening only if the store
    // treats it as data and not as part of a statement.
    const int id = FT_Family::addChild(cases[2].typed, 0);
    reopen();
    EXPECT_EQ(FT_Family::children().back().name, cases[2].kept);
    EXPECT_TRUE(FT_Family::rename(id, "\xE5\xAD\x90"));
    EXPECT_EQ(FT_Family::children().back().name, "\xE5\xAD\x90");
    // The kv table is still empty, so names are not kept among the progress keys.
    EXPECT_TRUE(kvOnDisk().empty());
}

TEST(FT_RoundHistory, EveryRoundIsRecordedForItsChildWithItsProgress) {
    SceneHarness h;
    // The clock stands still and the offset is 60 minutes, so the times can be compared exactly.
    FT_RoundHistory::setClock(&fixedClock, 60);
    endRound(h, 0, true, 12, 30);  // rope: 2 stars, 24 calories
    const int second = FT_Family::addChild("Ben", 2);
    ASSERT_TRUE(FT_Family::switchTo(second));
    // 540 is a time in frames: at 60 a second it makes the 9 seconds given beside it.
    endRound(h, 1, false, 540, 9);  // barbell 9 s: 2 stars, 31 calories
    endRound(h, 0, true, 20, 30);   // rope: 3 stars, 30 calories
    // Drops the fixed clock so that it does not reach other tests.
    FT_RoundHistory::setClock(nullptr);

    reopen();
    const auto first = FT_RoundHistory::of(FT_Family::kFirstChildId);
    ASSERT_TRUE(first.readable);
    ASSERT_EQ(first.rounds.size(), 1u);
    const FT_RoundRecord& r = first.rounds[0];
    EXPECT_EQ(r.playedAt, fixedClock());
    EXPECT_EQ(r.utcOffsetMinutes, 60);
    EXPECT_EQ(r.station, 0);
    EXPECT_TRUE(r.resultIsScore);
    EXPECT_EQ(r.result, 12);
    EXPECT_EQ(r.stars, 2);
    EXPECT_EQ(r.calories, 24);
    EXPECT_EQ(r.activeSeconds, 30);
    EXPECT_EQ(r.input, FT_RoundInput::Touch);

    const auto bens = FT_RoundHistory::of(second);
    ASSERT_EQ(bens.rounds.size(), 2u);
    // Both of Ben's rounds carry the same time, as the clock is fixed, so the order cannot rest on
    // the time alone.
    EXPECT_EQ(bens.rounds[0].result, 20) << "newest first";
    EXPECT_EQ(bens.rounds[1].stars, 2);
    EXPECT_EQ(bens.rounds[1].calories, 31);
    EXPECT_FALSE(bens.rounds[1].resultIsScore);
    // 31 from the barbell and 30 from the rope; the first child's 24 are not in it.
    EXPECT_EQ(FT_Progress::calories(), 61) << "the calories are Ben's";
    EXPECT_EQ(FT_Family::progressOf(FT_Family::kFirstChildId).at("GAME_CALORIE"), 24);

    const std::string csv = FT_RoundHistory::csv();
    EXPECT_EQ(csv.substr(0, csv.find('\n')),
              "child,name,played_at_local,utc_offset_minutes,station,exercise,result,"
              "result_kind,stars,calories,active_seconds,input");
    // The row starts with child 1 and an empty name. 08:00 UTC plus 60 minutes is shown as 09:00,
    // and the leading line break ties the match to the start of a row.
    EXPECT_NE(csv.find("\n1,,2027-01-15 09:00:00,60,1,RopeSkipping,12,score,2,24,30,touch\n"),
              std::string::npos)
        << csv;
    EXPECT_NE(csv.find(",Ben,2027-01-15 09:00:00,60,2,Barbell,540,frames,2,31,9,touch\n"),
              std::string::npos)
        << csv;
}

TEST(FT_RoundHistory, CsvKeepsNamesAsTextAndExportsToAFile) {
    SceneHarness h;
    FT_RoundHistory::setClock(&fixedClock, 0);
    const int id = FT_Family::addChild("=HYPERLINK(\"x\"),\"Kim\"", 0);
    ASSERT_TRUE(FT_Family::switchTo(id));
    endRound(h, 0, true, 5, 30);
    FT_RoundHistory::setClock(nullptr);
    const std::string csv = FT_RoundHistory::csv();
    // The name starts with an equals sign, so an apostrophe goes in front to make a spreadsheet
    // read it as text and not as a formula. It also holds a comma and quotes, so the field is
    // quoted and each quote doubled.
    EXPECT_NE(csv.find(",\"'=HYPERLINK(\"\"x\"\"),\"\"Kim\"\"\",2027-01-15 08:00:00,"),
              std::string::npos)
        << csv;
    const fs::path file = engine::KeyValueStore::sharedDirectory() / "history.csv";
    ASSERT_TRUE(FT_RoundHistory::exportCsv(file));
    std::ifstream in(file, std::ios::binary);
    // Read in binary, so the file must match csv() byte for byte.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), csv);
    // The folder "no" does not exist; the export has to say so by returning false and not create
    // it.
    EXPECT_FALSE(
        FT_RoundHistory::exportCsv(engine::KeyValueStore::sharedDirectory() / "no" / "x.csv"));
}

TEST(FT_RoundHistory, ATableThatIsNoHistoryNeverStopsTheRoundOrItsProgress) {
    SceneHarness h;
    std::vector<std::string> warnings;
    // The sink refers to the local vector, so the old one has to be put back before the test ends.
    auto old = engine::setLogSink([&](const std::string& line) { warnings.push_back(line); });
    {
        // Made by something else under the history's name: its rows cannot be read as rounds.
        const std::array<engine::StoreStatement, 2> foreign{
            {{"CREATE TABLE rounds(what TEXT)", {}},
             {"INSERT INTO rounds(what) VALUES('not a round')", {}}}};
        ASSERT_TRUE(h.store().runTransaction(foreign));
    }
    reopen();
    // Reported as unreadable and not as an empty history, which lets a caller tell the two apart.
    EXPECT_FALSE(FT_RoundHistory::of(FT_Family::kFirstChildId).readable);
    EXPECT_FALSE(FT_RoundHistory::all().readable);

    // Ending a round has to move the foreign table aside, make a proper one and record the round
    // there, without losing the calories.
    endRound(h, 0, true, 12, 30);
    EXPECT_EQ(FT_Progress::calories(), 24);
    reopen();
    EXPECT_EQ(FT_Progress::calories(), 24);
    const auto rounds = FT_RoundHistory::of(FT_Family::kFirstChildId);
    EXPECT_TRUE(rounds.readable);
    EXPECT_EQ(rounds.rounds.size(), 1u);
    // Starts as false, so a missing table or one without rows, for which the callback never runs,
    // fails the check.
    bool kept = false;
    h.store().query("SELECT what FROM rounds_unreadable_1", {},
                    [&](std::span<const engine::StoreCell> row) {
                        kept = std::get<std::string>(row[0]) == "not a round";
                    });
    EXPECT_TRUE(kept) << "the other table is kept";
    engine::setLogSink(old);
    bool said = false;
    for (const auto& w : warnings)
        said = said || w.find("rounds_unreadable_1") != std::string::npos;
    EXPECT_TRUE(said);
}

}  // namespace
