// Tables of the caller's own beside the key-value table: rows that commit with the keys,
// statements that commit all or nothing, reads that say when they failed.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/storage/KeyValueStore.hpp"
#include "support/StoreWriteKiller.hpp"

namespace fs = std::filesystem;
using engine::KeyValueStore;
using engine::StoreCell;
using engine::StoreParam;
using engine::StoreStatement;

namespace {

// Can be run again on a store that already has the table.
constexpr const char* kCreate = "CREATE TABLE IF NOT EXISTS t(a INTEGER, b INTEGER)";
constexpr const char* kInsert = "INSERT INTO t(a, b) VALUES(?1, ?2)";

// Gives each test a folder of its own and collects the log lines, so a test can reopen the same
// file and look for warnings.
class StoreTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "ft-tables-XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, which is why the template is a
        // string that can be changed.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        m_dir = tmpl;
        m_path = m_dir / "store.sqlite";
        m_old = engine::setLogSink([this](const std::string& l) { m_log.push_back(l); });
    }
    void TearDown() override {
        // The sink captures this fixture, so the earlier one has to be back before the fixture is
        // gone.
        engine::setLogSink(m_old);
        fs::remove_all(m_dir);
    }

    // Reads the rows in the order of their rowid, which here is the order of insertion. A failed
    // read also gives an empty list; `ok` tells the two apart.
    static std::vector<std::pair<std::int64_t, std::int64_t>> rows(const KeyValueStore& s,
                                                                   bool* ok = nullptr) {
        std::vector<std::pair<std::int64_t, std::int64_t>> out;
        const bool read =
            s.query("SELECT a, b FROM t ORDER BY rowid", {}, [&](std::span<const StoreCell> r) {
                out.emplace_back(std::get<std::int64_t>(r[0]), std::get<std::int64_t>(r[1]));
            });
        if (ok) *ok = read;
        return out;
    }

    fs::path m_dir, m_path;
    std::vector<std::string> m_log;
    std::function<void(const std::string&)> m_old;
};

TEST_F(StoreTablesTest, QueuedRowsCommitWithTheKeysAndAFailingRowDoesNotStopThem) {
    {
        KeyValueStore s(m_path);
        s.queueRow(kCreate, {});
        const std::array<std::int64_t, 2> one{1, 10};
        s.queueRow(kInsert, one);
        // A row for a table that is not there: logged and dropped, the rest commits.
        s.queueRow("INSERT INTO missing(x) VALUES(?1)", std::array<std::int64_t, 1>{5});
        const std::array<std::int64_t, 2> two{2, 20};
        s.queueRow(kInsert, two);
        s.setIntegerForKey("K", 7);
        bool ok = false;
        EXPECT_TRUE(rows(s, &ok).empty()) << "nothing before the flush";
        // Succeeds although one of the queued rows could not be written.
        ASSERT_TRUE(s.flush());
        EXPECT_TRUE(s.flush());  // nothing queued twice
    }
    // The first store was closed by its scope, so what is read here comes from the file. Each row
    // being there once also shows that the second flush wrote nothing again.
    KeyValueStore again(m_path);
    EXPECT_EQ(again.getIntegerForKey("K"), 7);
    using Rows = std::vector<std::pair<std::int64_t, std::int64_t>>;
    EXPECT_EQ(rows(again), (Rows{{1, 10}, {2, 20}}));
    bool warned = false;
    for (const auto& l : m_log) warned = warned || l.find("row") != std::string::npos;
    EXPECT_TRUE(warned);
}

TEST_F(StoreTablesTest, AKillBeforeTheFlushEndsLosesRowsAndKeysTogether) {
    // Die at every write of one commit in turn: the row and the key are there together
    // or not at all.
    for (int nth = 1; nth <= 8; ++nth) {
        SCOPED_TRACE(nth);
        fs::remove(m_path);
        {
            // The table is made and the store closed before the fork, because an open SQLite
            // connection must not be carried into a child process.
            KeyValueStore s(m_path);
            s.queueRow(kCreate, {});
            ASSERT_TRUE(s.flush());
        }
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            test::StoreWriteKiller::install();
            KeyValueStore s(m_path);
            s.setIntegerForKey("K", 1);
            s.queueRow(kInsert, std::array<std::int64_t, 2>{1, 1});
            // Armed only once the store is open and its data is queued, so the writes of opening
            // it are not the ones aimed at.
            test::StoreWriteKiller::killAt(nth, test::StoreWriteKiller::Files::DatabaseAndJournal);
            s.flush();
            // Leaves without running destructors or the test's teardown, which would delete the
            // folder the parent still needs.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // Opening the file and reading it lets SQLite roll back a commit that was cut off halfway.
        KeyValueStore s(m_path);
        const bool keyThere = s.getIntegerForKey("K") == 1;
        EXPECT_EQ(rows(s).size(), keyThere ? 1u : 0u);
        // The child got to its own exit, so the commit had fewer writes than `nth` and must be
        // there in full.
        if (WIFEXITED(status)) {
            EXPECT_TRUE(keyThere);
        }
    }
}

TEST_F(StoreTablesTest, ATransactionCommitsAllOrNothingAndRereadsTheKeys) {
    KeyValueStore s(m_path);
    s.setIntegerForKey("A", 1);
    s.setIntegerForKey("B", 2);
    const std::array<StoreStatement, 2> good{{{kCreate, {}},
                                              {"UPDATE kv SET value = value + ?1 WHERE key = ?2",
                                               {std::int64_t{40}, std::string_view("A")}}}};
    // A is still pending with the value 1 when this starts. It has to reach the table before the
    // UPDATE, which makes it 41, and the store must then read it back rather than answer with its
    // old value.
    ASSERT_TRUE(s.runTransaction(good));
    EXPECT_EQ(s.getIntegerForKey("A"), 41) << "the statements see the pending keys";
    EXPECT_EQ(s.getIntegerForKey("B"), 2);

    s.setIntegerForKey("B", 3);
    // The DELETE is valid by itself and only the second statement fails, so the keys survive only
    // if the first is undone too.
    const std::array<StoreStatement, 2> bad{
        {{"DELETE FROM kv", {}}, {"INSERT INTO nowhere VALUES(1)", {}}}};
    EXPECT_FALSE(s.runTransaction(bad));
    EXPECT_EQ(s.getIntegerForKey("A"), 41) << "rolled back";
    EXPECT_EQ(s.getIntegerForKey("B"), 3) << "still pending";
    ASSERT_TRUE(s.flush());
    KeyValueStore again(m_path);
    EXPECT_EQ(again.getIntegerForKey("A"), 41);
    EXPECT_EQ(again.getIntegerForKey("B"), 3);
}

TEST_F(StoreTablesTest, ParametersAreBoundNeverPastedAndFailedReadsSaySo) {
    KeyValueStore s(m_path);
    // Pasted into the INSERT, this text would close the quote and drop the table; bound as a
    // parameter it is stored as plain text.
    const std::string_view evil = "x'); DROP TABLE kv; --";
    const std::array<StoreStatement, 2> write{
        {{"CREATE TABLE n(name TEXT)", {}}, {"INSERT INTO n(name) VALUES(?1)", {evil}}}};
    ASSERT_TRUE(s.runTransaction(write));
    std::string back;
    EXPECT_TRUE(s.query("SELECT name FROM n WHERE name = ?1", std::vector<StoreParam>{evil},
                        [&](std::span<const StoreCell> r) { back = std::get<std::string>(r[0]); }));
    EXPECT_EQ(back, evil);
    s.setIntegerForKey("K", 1);
    // The flush has to write K into kv, so its success shows that the table still exists.
    EXPECT_TRUE(s.flush()) << "kv is still there";
    EXPECT_FALSE(s.query("SELECT * FROM nothing", {}, [](std::span<const StoreCell>) {}));

    // No file at all: reads fail, rows are not kept to pile up.
    const fs::path blocked = m_dir / "file";
    { std::ofstream(blocked) << "x"; }
    // The parent of this path is a regular file, so no database can be created there and the store
    // works without one.
    KeyValueStore memory(blocked / "store.sqlite");
    ASSERT_FALSE(memory.isPersistent());
    memory.queueRow(kInsert, std::array<std::int64_t, 2>{1, 1});
    // Reports failure, so a caller can tell that the queued row was not saved.
    EXPECT_FALSE(memory.flush());
    EXPECT_FALSE(memory.query("SELECT 1", {}, [](std::span<const StoreCell>) {}));
}

}  // namespace
