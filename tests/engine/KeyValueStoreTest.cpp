/*
 * Drives KeyValueStore against real SQLite files in a temporary directory made afresh for each
 * test, from plain reads and writes to crashes, damaged files, foreign journals and stores that
 * cannot be written. Most tests follow one path: queue values, flush, let the store go out of
 * scope or be killed, then open a second store on the same path and compare what it reads, so the
 * file is judged and not memory. Crashes are real: a forked child works on the file and dies by
 * SIGKILL while the parent looks at what is left. A log sink held by the fixture collects the
 * lines that the warning checks search. The commit listener, the memory-only logging switch and
 * the shared directory are static settings, so the tests that change them set them back at their
 * end.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <vector>

#include "engine/core/BlockAllocator.hpp"
#include "engine/core/Log.hpp"
#include "engine/storage/KeyValueStore.hpp"
#include "support/HeapCount.hpp"
#include "support/StoreWriteKiller.hpp"

namespace fs = std::filesystem;
using engine::KeyValueStore;

namespace {

std::string readFile(const fs::path& p) {
    // A file that is absent or cannot be opened gives an empty string and no error. The tests on
    // leftover journals use this: where no journal lies beside a store, both sides of the
    // comparison are empty.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const fs::path& p, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed by the end of this statement and
    // SQLite can open the file at once. Opening it this way also empties a file that was there.
    std::ofstream(p, std::ios::binary) << bytes;
}

std::string randomBytes(std::size_t n, unsigned seed) {
    // The standard fixes the sequence mt19937 gives for a seed, so the same seed damages a file in
    // the same way on every run.
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(gen());
    return s;
}

using test::StoreWriteKiller;

// Gives each test its own directory, store path and log capture. The store file itself is not made
// here: the first KeyValueStore opened on m_path meets an empty directory unless the test puts
// something there.
class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the six X characters in place, so it needs a
        // writable buffer that keeps its length.
        std::string tmpl = (fs::temp_directory_path() / "ft-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        m_dir = tmpl;
        m_path = m_dir / "store.sqlite";
        // The sink holds `this`, so it must not outlive the fixture; TearDown puts the former sink
        // back before the directory and the members go.
        m_oldSink =
            engine::setLogSink([this](const std::string& line) { m_logLines.push_back(line); });
    }
    void TearDown() override {
        engine::setLogSink(m_oldSink);
        // The error_code overloads keep cleanup from throwing. Owner rights are added first
        // because a test that stopped early may have left the directory at 0555, where an ordinary
        // user cannot delete the entries.
        std::error_code ec;
        fs::permissions(m_dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(m_dir, ec);
    }

    // Both words must stand in the same line. The path is matched as a substring, so a line that
    // names store.sqlite.corrupt-1 also counts as one about store.sqlite.
    bool loggedWarningAbout(const fs::path& p) const {
        for (const auto& line : m_logLines) {
            if (line.find("warning") != std::string::npos &&
                line.find(p.string()) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // A store whose file holds `pages` worth of keys, flushed and closed.
    void makeRealStore(int keys) {
        KeyValueStore s(m_path);
        for (int i = 0; i < keys; ++i) {
            // The 40 extra characters make the file grow quickly: with 400 keys each key is 52 to
            // 54 bytes long, about 21 KB of key text alone, so the table spreads over several
            // 4096-byte pages.
            s.setIntegerForKey("KEY_NUMBER_" + std::to_string(i) + std::string(40, 'x'), i);
        }
        ASSERT_TRUE(s.flush());
    }

    // Runs `body` in a child process that then dies by SIGKILL, as a crash would.
    template <typename F>
    void crashInChild(F body) {
        // The child gets a copy of the fixture's memory but shares the files. Objects local to
        // `body` are destroyed when it returns, before the signal, so a death inside a commit has
        // to be brought about from within `body`, as StoreWriteKiller does.
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            body();
            raise(SIGKILL);
            // _exit and not a return: a child that came back from here would go on running the
            // parent's tests and delete its directory in TearDown.
            _exit(99);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // A body that gives up with _exit(3) ends normally and so fails here. The printed status
        // is the raw wait value, in which exit code 3 shows as 768.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "child did not reach its crash point, status " << status;
    }

    fs::path m_dir;
    fs::path m_path;
    // Filled in whichever process logs: after a fork the child appends to its own copy, so lines
    // logged there must be checked there. Tests that loop over cases clear it between them.
    std::vector<std::string> m_logLines;
    std::function<void(const std::string&)> m_oldSink;
};

// ---------------------------------------------------------------------------------------
// Reads, writes, defaults

struct GetSetCase {
    const char* name;
    // A vector of pairs and not a map, so that a repeated key and the order of the writes survive;
    // the case of the last write winning needs both.
    std::vector<std::pair<std::string, int>> writes;
    std::string key;
    int defaultValue;
    int expected;
};

// Reads each case three times: while the write is pending, after the flush, and from a second
// store. The three messages tell which stage went wrong.
TEST_F(KeyValueStoreTest, GetSetDefaultAndOverwriteBeforeAndAfterFlush) {
    const std::vector<GetSetCase> cases = {
        {"missing key reads 0 by default", {}, "BLINKID", 0, 0},
        {"missing key reads the given default", {}, "BLINKID", 7, 7},
        {"stored value beats the default", {{"BLINKID", 3}}, "BLINKID", 7, 3},
        {"stored zero beats the default", {{"ISBLINK", 0}}, "ISBLINK", 5, 0},
        {"last write wins", {{"GAME_CALORIE", 10}, {"GAME_CALORIE", 35}}, "GAME_CALORIE", 0, 35},
        {"negative value", {{"N", -42}}, "N", 0, -42},
        {"largest int", {{"MAX", INT_MAX}}, "MAX", 0, INT_MAX},
        {"smallest int", {{"MIN", INT_MIN}}, "MIN", 0, INT_MIN},
        {"other keys untouched", {{"A", 1}, {"B", 2}}, "A", 0, 1},
        {"keys are case sensitive", {{"blinkid", 4}}, "BLINKID", 9, 9},
        {"empty key is a key", {{"", 12}}, "", 0, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, keys of earlier cases would leak into later ones: the BLINKID of 3 stored
        // by the third case would be found where the case-sensitivity case expects its default of
        // 9.
        fs::remove(m_path);
        {
            KeyValueStore s(m_path);
            for (const auto& [k, v] : c.writes) s.setIntegerForKey(k, v);
            EXPECT_EQ(s.getIntegerForKey(c.key, c.defaultValue), c.expected) << "pending";
            ASSERT_TRUE(s.flush());
            EXPECT_EQ(s.getIntegerForKey(c.key, c.defaultValue), c.expected) << "flushed";
        }
        // The first store ended with the block above, so this value can come from nowhere but the
        // file.
        KeyValueStore reopened(m_path);
        EXPECT_EQ(reopened.getIntegerForKey(c.key, c.defaultValue), c.expected) << "reopened";
    }
}

TEST_F(KeyValueStoreTest, PendingWriteOverridesCommittedValueUntilLostWithTheStore) {
    {
        KeyValueStore s(m_path);
        s.setIntegerForKey("GAME_CALORIE", 10);
        ASSERT_TRUE(s.flush());
        s.setIntegerForKey("GAME_CALORIE", 20);
        s.setIntegerForKey("BLINKID", 1);
        EXPECT_EQ(s.getIntegerForKey("GAME_CALORIE"), 20);
        EXPECT_EQ(s.getIntegerForKey("BLINKID"), 1);
        // The snapshot lays pending writes over committed ones: GAME_CALORIE is 10 in the file and
        // 20 in the queue, and shows once, as 20.
        EXPECT_EQ(s.snapshot(), (std::map<std::string, int>{{"BLINKID", 1}, {"GAME_CALORIE", 20}}));
        // destroyed without flush
    }
    KeyValueStore reopened(m_path);
    // Destroying the store drops the queue and does not flush it, so GAME_CALORIE is back at 10
    // and BLINKID, which was never flushed, is absent.
    EXPECT_EQ(reopened.snapshot(), (std::map<std::string, int>{{"GAME_CALORIE", 10}}));
    EXPECT_TRUE(reopened.quarantinedFile().empty());
}

TEST_F(KeyValueStoreTest, FlushWithNothingPendingSucceedsAndRepeatedFlushesKeepValues) {
    KeyValueStore s(m_path);
    EXPECT_TRUE(s.flush());
    s.setIntegerForKey("A", 1);
    EXPECT_TRUE(s.flush());
    EXPECT_TRUE(s.flush());
    s.setIntegerForKey("A", 2);
    s.setIntegerForKey("B", 3);
    EXPECT_TRUE(s.flush());
    // The first store is still open here. The second can read the file because a finished flush
    // leaves no transaction, and so no lock, behind.
    KeyValueStore reopened(m_path);
    EXPECT_EQ(reopened.snapshot(), (std::map<std::string, int>{{"A", 2}, {"B", 3}}));
}

// Keys must go in and out as plain data: quotes, SQL text, placeholders, format marks, control
// characters and UTF-8 are all part of the name. The key with an embedded zero byte is built with
// its length of 10, since a bare literal would end at the zero. Next to it stands "nul": a store
// that cut keys at the zero byte would merge the two and lose one of the values 110 and 111. The
// last key is longer than a 4096-byte page.
TEST_F(KeyValueStoreTest, KeysAreStoredLiterallyWhateverTheyContain) {
    const std::vector<std::string> keys = {
        "it's",
        "\"double\"",
        "x'); DROP TABLE kv; --",
        "' OR '1'='1",
        "a\"; DELETE FROM kv WHERE \"1",
        "?1",
        ":name",
        "%s%n%d",
        "\\\\ back\\slash",
        "new\nline\ttab",
        std::string("nul\0inside", 10),
        "nul",
        "\xc3\xa9t\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac",
        std::string(5000, 'k'),
    };
    {
        KeyValueStore s(m_path);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // The value is the key's position plus 100, so two keys that were swapped or merged
            // show up as a wrong number and not just as a wrong count.
            s.setIntegerForKey(keys[i], static_cast<int>(i) + 100);
        }
        ASSERT_TRUE(s.flush());
    }
    KeyValueStore reopened(m_path);
    std::map<std::string, int> expected;
    for (std::size_t i = 0; i < keys.size(); ++i) expected[keys[i]] = static_cast<int>(i) + 100;
    EXPECT_EQ(reopened.snapshot(), expected);
    EXPECT_TRUE(reopened.quarantinedFile().empty());
}

// ---------------------------------------------------------------------------------------
// Atomicity across a crash

TEST_F(KeyValueStoreTest, CrashBeforeFlushLosesTheWholeGroupAndKeepsTheOldOne) {
    {
        // The scope closes this store before the fork, because an SQLite connection must not be
        // carried over into a child process. The child opens its own.
        KeyValueStore s(m_path);
        s.setIntegerForKey("ISBLINK", 0);
        s.setIntegerForKey("CURSTAGEID", 0);
        s.setIntegerForKey("GAMEPLAYED", 0);
        ASSERT_TRUE(s.flush());
    }
    crashInChild([&] {
        KeyValueStore s(m_path);
        s.setIntegerForKey("ISBLINK", 10);
        s.setIntegerForKey("CURSTAGEID", 3);
        s.setIntegerForKey("GAMEPLAYED", 10);
        s.setIntegerForKey("PLAY_GAME_ID", 3);
    });
    KeyValueStore reopened(m_path);
    // Neither the three new values nor the new key PLAY_GAME_ID may show: a group that was not
    // flushed is lost as a whole, and the zeros of the earlier flush stand.
    EXPECT_EQ(reopened.snapshot(),
              (std::map<std::string, int>{{"CURSTAGEID", 0}, {"GAMEPLAYED", 0}, {"ISBLINK", 0}}));
    EXPECT_TRUE(reopened.quarantinedFile().empty());
}

TEST_F(KeyValueStoreTest, CrashRightAfterFlushKeepsTheWholeGroup) {
    {
        KeyValueStore s(m_path);
        s.setIntegerForKey("ISBLINK", 0);
        ASSERT_TRUE(s.flush());
    }
    crashInChild([&] {
        KeyValueStore s(m_path);
        s.setIntegerForKey("ISBLINK", 10);
        s.setIntegerForKey("CURSTAGEID", 3);
        s.setIntegerForKey("GAMEPLAYED", 10);
        // Exit code 3 is not a death by signal, so crashInChild reports a failed flush here and
        // the test does not go on to blame the file.
        if (!s.flush()) _exit(3);
        s.setIntegerForKey("PLAY_GAME_ID", 3);  // a later, unflushed write
    });
    KeyValueStore reopened(m_path);
    // PLAY_GAME_ID is absent because it was queued after the flush. The other three values belong
    // to the one commit that returned before the crash.
    EXPECT_EQ(reopened.snapshot(),
              (std::map<std::string, int>{{"CURSTAGEID", 3}, {"GAMEPLAYED", 10}, {"ISBLINK", 10}}));
}

// A child writes the same number to eight keys, flushes, reports the number through a pipe and
// starts over without end. The parent kills it at a moment nobody chose, then checks that the
// eight keys agree and that no reported number was lost. Three rounds run on the same file, so
// each also starts from what the kill before it left.
TEST_F(KeyValueStoreTest, CrashAtAnyPointOfRepeatedFlushesNeverLeavesHalfAGroup) {
    constexpr int kGroupSize = 8;
    constexpr int kReportsBeforeKill = 20;
    int lastSeen = 0;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            KeyValueStore s(m_path);
            // A missing G0 reads as 0, so the first round starts at 1. Later rounds go on from the
            // group the last kill left, which keeps the numbers rising across rounds.
            for (int i = s.getIntegerForKey("G0") + 1;; ++i) {
                for (int k = 0; k < kGroupSize; ++k)
                    s.setIntegerForKey(std::string("G").append(std::to_string(k)), i);
                if (!s.flush()) _exit(3);
                // Reported only after the flush has returned true, so a number the parent reads
                // stands for a finished commit. Reporting earlier would make the comparison with
                // `flushed` below meaningless.
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
            }
        }
        // The parent must give up its own write end: while it stayed open, a child that died early
        // would leave the read below waiting forever. With it closed the read returns 0 and the
        // assertion ends the test.
        close(fds[1]);
        // Never leave the endless child behind, whatever assertion fails below.
        struct Reaper {
            pid_t pid;
            ~Reaper() {
                // The test sets pid to 0 once it has collected the child itself. The check
                // matters, because kill with pid 0 would send the signal to the whole process
                // group, this test included.
                if (pid > 0) {
                    kill(pid, SIGKILL);
                    waitpid(pid, nullptr, 0);
                }
            }
        } reaper{pid};
        int flushed = 0;
        for (int n = 0; n < kReportsBeforeKill; ++n) {
            // Each pass overwrites the number, so the last report stays. In the first round the
            // twentieth report is 20.
            ASSERT_EQ(read(fds[0], &flushed, sizeof flushed), static_cast<ssize_t>(sizeof flushed));
        }
        // The child is somewhere inside its next group or commit when this lands.
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        reaper.pid = 0;
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child failed, status " << status;

        KeyValueStore reopened(m_path);
        EXPECT_TRUE(reopened.quarantinedFile().empty()) << "a crash is not damage";
        auto values = reopened.snapshot();
        ASSERT_EQ(values.size(), static_cast<std::size_t>(kGroupSize));
        int g0 = values.at("G0");
        for (const auto& [key, value] : values) EXPECT_EQ(value, g0) << key;
        // The child may have committed further groups that the parent had not read about, so g0
        // can be larger than `flushed`: after 20 reports, 20 or 23 are both fine and 19 is a lost
        // commit.
        EXPECT_GE(g0, flushed) << "a flush that returned was lost";
        // Shows that the round added something to the file. Without it a child that could not get
        // past the earlier state would go unnoticed.
        EXPECT_GT(g0, lastSeen);
        lastSeen = g0;
    }
    // A kill between creating the journal and filling its header leaves a journal that is
    // not hot; SQLite clears it with the next commit, which must then succeed.
    KeyValueStore after(m_path);
    after.setIntegerForKey("after", 1);
    EXPECT_TRUE(after.flush());
    // The inner fs::path(m_path) makes a copy, since += changes its left side and would otherwise
    // rename m_path for the rest of the test. += also joins the text without a separator, as a
    // journal's name needs.
    EXPECT_FALSE(fs::exists(fs::path(m_path) += "-journal"));
}

// ---------------------------------------------------------------------------------------
// Damaged and unusable files

struct DamageCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and get the
    // fixture and the path as arguments.
    void (*damage)(KeyValueStoreTest&, const fs::path&);
};

// makeRealStore is protected, and the lambdas hold a reference to the base fixture, through which
// a derived class may not call it. This public forwarder lets them in after a cast, which is valid
// because the tests that pass themselves derive from this class.
class DamagedStoreTest : public KeyValueStoreTest {
public:
    void realStore(int keys) { makeRealStore(keys); }
};

TEST_F(DamagedStoreTest, DamagedFileIsMovedAsideKeptAndAFreshStoreWorks) {
    const std::vector<DamageCase> cases = {
        {"garbage bytes",
         [](KeyValueStoreTest&, const fs::path& p) { writeFile(p, randomBytes(8192, 1)); }},
        {"short text file", [](KeyValueStoreTest&, const fs::path& p) { writeFile(p, "hello\n"); }},
        {"truncated database",
         [](KeyValueStoreTest& t, const fs::path& p) {
             static_cast<DamagedStoreTest&>(t).realStore(400);
             // Half the size plus 100 bytes ends in the middle of a page, while the header still
             // counts the pages that were cut off: a file of 40960 bytes would become 20580.
             fs::resize_file(p, fs::file_size(p) / 2 + 100);
         }},
        {"database with a scribbled page",
         [](KeyValueStoreTest& t, const fs::path& p) {
             static_cast<DamagedStoreTest&>(t).realStore(400);
             std::string bytes = readFile(p);
             ASSERT_GT(bytes.size(), 3 * 4096u);
             // Overwrites bytes 8192 to 12287, the third page. The first page with the header and
             // the schema stays whole, so the file still passes for a database and the damage
             // shows only when its content is looked at. The size check above makes sure that the
             // page lies within the file.
             bytes.replace(2 * 4096, 4096, randomBytes(4096, 2));
             writeFile(p, bytes);
         }},
        {"foreign table under our name",
         [](KeyValueStoreTest&, const fs::path& p) {
             // This file is sound SQLite with a table named kv whose columns are not the store's.
             // It is expected to be moved aside just like random bytes.
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
             ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE kv(a, b, c); INSERT INTO kv VALUES(1,2,3)",
                                    nullptr, nullptr, nullptr),
                       SQLITE_OK);
             sqlite3_close(db);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty directory and log: a .corrupt-1 left from the case before would
        // push the new name to .corrupt-2, and an old warning would pass for a new one.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_logLines.clear();
        c.damage(*this, m_path);
        // Read before any store opens the file, so that the comparison below would catch even a
        // single byte that opening or moving it changed.
        const std::string original = readFile(m_path);
        const fs::path aside = fs::path(m_path) += ".corrupt-1";
        {
            KeyValueStore s(m_path);
            EXPECT_EQ(s.quarantinedFile(), aside);
            EXPECT_TRUE(s.isPersistent());
            EXPECT_TRUE(loggedWarningAbout(m_path));
            EXPECT_EQ(readFile(aside), original) << "the damaged file must be kept as it was";
            EXPECT_TRUE(s.snapshot().empty());
            s.setIntegerForKey("BLINKID", 2);
            EXPECT_TRUE(s.flush());
        }
        KeyValueStore reopened(m_path);
        // A second open must find the fresh file good. If it were set aside again, the player
        // would lose progress at every start.
        EXPECT_TRUE(reopened.quarantinedFile().empty());
        EXPECT_EQ(reopened.getIntegerForKey("BLINKID"), 2);
    }
}

// A leftover journal belongs to the damaged file (SQLite may already have consumed it); it
// must never be applied to the fresh store.
TEST_F(KeyValueStoreTest, EarlierQuarantinedFilesStayAndNoJournalIsLeftForTheFreshStore) {
    const fs::path first = fs::path(m_path) += ".corrupt-1";
    writeFile(first, "older damage");
    writeFile(m_path, randomBytes(4096, 3));
    writeFile(fs::path(m_path) += "-journal", randomBytes(512, 4));
    KeyValueStore s(m_path);
    // With .corrupt-1 taken, the new file gets the next number and the older one is not
    // overwritten; its text is compared right after.
    const fs::path second = fs::path(m_path) += ".corrupt-2";
    EXPECT_EQ(s.quarantinedFile(), second);
    EXPECT_EQ(readFile(first), "older damage");
    EXPECT_FALSE(fs::exists(fs::path(m_path) += "-journal"));
    s.setIntegerForKey("A", 1);
    EXPECT_TRUE(s.flush());
    KeyValueStore reopened(m_path);
    EXPECT_TRUE(reopened.quarantinedFile().empty());
    EXPECT_EQ(reopened.snapshot(), (std::map<std::string, int>{{"A", 1}}));
}

TEST_F(KeyValueStoreTest, DirectoryInPlaceOfTheFileIsMovedAside) {
    // Makes m_path itself a directory, with content two levels down, so the check after the move
    // also shows that the tree was kept whole.
    fs::create_directories(m_path / "inside");
    writeFile(m_path / "inside" / "note.txt", "keep me");
    {
        KeyValueStore s(m_path);
        const fs::path aside = fs::path(m_path) += ".corrupt-1";
        EXPECT_EQ(s.quarantinedFile(), aside);
        EXPECT_EQ(readFile(aside / "inside" / "note.txt"), "keep me");
        EXPECT_TRUE(loggedWarningAbout(m_path));
        s.setIntegerForKey("GAME_CALORIE", 77);
        EXPECT_TRUE(s.flush());
    }
    EXPECT_TRUE(fs::is_regular_file(m_path));
    KeyValueStore reopened(m_path);
    EXPECT_EQ(reopened.getIntegerForKey("GAME_CALORIE"), 77);
}

TEST_F(KeyValueStoreTest, NoUsableLocationRunsInMemoryAndFlushReportsFailure) {
    writeFile(m_dir / "plain-file", "x");
    // A path below a regular file can be created by nobody, root included, so this case does not
    // depend on the rights of the user who runs the tests.
    const fs::path impossible = m_dir / "plain-file" / "store.sqlite";
    KeyValueStore s(impossible);
    EXPECT_FALSE(s.isPersistent());
    EXPECT_TRUE(loggedWarningAbout(impossible));
    s.setIntegerForKey("BLINKID", 4);
    EXPECT_EQ(s.getIntegerForKey("BLINKID"), 4);
    // In memory the store still reads and writes, but flush must return false, or the caller would
    // believe that the progress is on disk.
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(s.getIntegerForKey("BLINKID"), 4) << "a failed flush keeps the writes";
    EXPECT_EQ(readFile(m_dir / "plain-file"), "x");
}

TEST_F(KeyValueStoreTest, WithItsLogTurnedOffAStoreInMemoryOnlyKeepsWhyForItsHostToSay) {
    writeFile(m_dir / "plain-file", "x");
    const fs::path impossible = m_dir / "plain-file" / "store.sqlite";
    // The switch is turned back on right after the constructor, and the check that nothing was
    // logged still holds, so the message belongs to opening. Left off, it would silence the later
    // store here and in other tests.
    KeyValueStore::setLogsMemoryOnly(false);
    KeyValueStore quiet(impossible);
    KeyValueStore::setLogsMemoryOnly(true);
    EXPECT_FALSE(quiet.isPersistent());
    EXPECT_FALSE(loggedWarningAbout(impossible)) << "the host says it";
    // rfind from position 0 finds the text at the very start or not at all, so this is a test for
    // a prefix. What follows the bracket is the system's own wording and is left open.
    EXPECT_EQ(quiet.memoryOnlyReason().rfind("cannot create " + impossible.string() + " (", 0), 0u)
        << quiet.memoryOnlyReason();
    KeyValueStore told(impossible);
    EXPECT_TRUE(loggedWarningAbout(impossible)) << "logged again by default";
    KeyValueStore fine(m_path);
    EXPECT_TRUE(fine.memoryOnlyReason().empty());
}

TEST_F(KeyValueStoreTest, FailedFlushKeepsWritesPendingForTheNextFlush) {
    KeyValueStore s(m_path);
    s.setIntegerForKey("A", 1);
    ASSERT_TRUE(s.flush());
    // Another connection holding the write lock makes our commit fail.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(m_path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // One changed key and one new key are queued while the lock is held. The failed flush must
    // neither drop them nor write one without the other; after the rollback the next flush stores
    // both without the caller setting them again.
    s.setIntegerForKey("A", 2);
    s.setIntegerForKey("B", 3);
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(s.getIntegerForKey("A"), 2);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(s.flush());
    KeyValueStore reopened(m_path);
    EXPECT_EQ(reopened.snapshot(), (std::map<std::string, int>{{"A", 2}, {"B", 3}}));
}

// At namespace scope, so that the listener can reach it without capturing anything. It outlives
// the test and is therefore emptied at the test's start.
std::vector<fs::path> g_committed;

TEST_F(KeyValueStoreTest, CommitListenerHearsOnlyFlushesThatCommitted) {
    g_committed.clear();
    KeyValueStore::setCommitListener([](const fs::path& file) { g_committed.push_back(file); });
    {
        KeyValueStore s(m_path);
        EXPECT_TRUE(s.flush());
        EXPECT_TRUE(g_committed.empty()) << "nothing pending, nothing to copy";
        s.setIntegerForKey("A", 1);
        s.setIntegerForKey("B", 2);
        ASSERT_TRUE(s.flush());
        // Two keys in one flush make one report, since the listener hears of commits and not of
        // keys.
        EXPECT_EQ(g_committed, std::vector<fs::path>{m_path});
        // A commit that fails (another connection holds the lock) is not reported.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(m_path.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        s.setIntegerForKey("A", 3);
        EXPECT_FALSE(s.flush());
        EXPECT_EQ(g_committed.size(), 1u);
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        ASSERT_TRUE(s.flush());
        // The value refused under the lock was still pending, so this flush commits it and raises
        // the count from 1 to 2.
        EXPECT_EQ(g_committed.size(), 2u);
    }
    KeyValueStore::setCommitListener(nullptr);
    KeyValueStore s(m_path);
    s.setIntegerForKey("C", 4);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(g_committed.size(), 2u);
}

TEST_F(KeyValueStoreTest, SharedStoreOpensInTheGivenDirectoryAndReopensOnChange) {
    const fs::path before = KeyValueStore::sharedDirectory();
    KeyValueStore::setSharedDirectory(m_dir / "profile");
    EXPECT_EQ(KeyValueStore::shared().file(), m_dir / "profile" / "store.sqlite");
    EXPECT_EQ(&KeyValueStore::shared(), &KeyValueStore::shared());
    KeyValueStore::shared().setIntegerForKey("CAKE_PICTURE", 5);
    ASSERT_TRUE(KeyValueStore::shared().flush());
    KeyValueStore::shared().setIntegerForKey("UNFLUSHED", 1);
    // Naming the same directory again still makes the next call open anew: CAKE_PICTURE comes back
    // from the file, while the unflushed key is gone and reads as the given default of -1.
    KeyValueStore::setSharedDirectory(m_dir / "profile");
    EXPECT_EQ(KeyValueStore::shared().getIntegerForKey("CAKE_PICTURE"), 5);
    EXPECT_EQ(KeyValueStore::shared().getIntegerForKey("UNFLUSHED", -1), -1);
    // Done before TearDown deletes the directory that the shared store would otherwise still point
    // to.
    KeyValueStore::setSharedDirectory(before);
}

}  // namespace

namespace {

// Values that another program (or a hand edit) wrote in place of the store's own 32-bit
// integers: each is read held at the 32-bit limits, and its key is named in the log once.
TEST_F(KeyValueStoreTest, ValuesThatAreNo32BitIntegersAreClampedAndLoggedOnce) {
    {
        // The store makes the file first, so that the raw inserts below go into its own table with
        // its own column types.
        KeyValueStore s(m_path);
        s.setIntegerForKey("SEED", 1);
        ASSERT_TRUE(s.flush());
    }
    struct Case {
        const char* key;
        const char* sqlValue;
        int expected;
        bool logged;
    };
    // -4294967321 would read as -25 if cut to 32 bits. 12.75 and 1e300 cannot become integers
    // without loss, so SQLite keeps them as reals: the first loses its fraction, the second is
    // held at the limit, and both are logged. 2147483647 is INT_MAX itself, so nothing is changed
    // and nothing logged.
    const Case cases[] = {
        {"WIDE", "4294967321", INT_MAX, true},  // 2^32 + 25: a 32-bit read gives 25
        {"WIDE_NEGATIVE", "-4294967321", INT_MIN, true},
        {"AT_LIMIT", "2147483647", INT_MAX, false},
        {"TEXT_NUMBER", "'77'", 77, false},  // the column's integer affinity stores 77
        {"TEXT", "'lots'", 0, true},
        {"REAL", "12.75", 12, true},
        {"HUGE_REAL", "1e300", INT_MAX, true},
    };
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(m_path.c_str(), &db), SQLITE_OK);
    for (const Case& c : cases) {
        // The value is pasted in as an SQL literal, quotes included, because its type is the point
        // of the case: '77' arrives as text and 12.75 as a real.
        const std::string sql =
            std::string("INSERT INTO kv(key, value) VALUES('") + c.key + "', " + c.sqlValue + ")";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    sqlite3_close(db);

    KeyValueStore s(m_path);
    for (const Case& c : cases) {
        // The default of -1 would show if the store took an unfit value for a missing key. Text
        // without a number is expected to read as 0 instead.
        EXPECT_EQ(s.getIntegerForKey(c.key, -1), c.expected) << c.key;
        const auto mentions = std::count_if(m_logLines.begin(), m_logLines.end(), [&](auto& l) {
            // The spaces on both sides keep one key from being found within another: WIDE within
            // WIDE_NEGATIVE, TEXT within TEXT_NUMBER, or REAL within HUGE_REAL.
            return l.find(std::string(" ") + c.key + " ") != std::string::npos;
        });
        EXPECT_EQ(mentions, c.logged ? 1 : 0) << c.key;
    }
    EXPECT_EQ(s.getIntegerForKey("SEED"), 1);
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------------------
// Leftover journals

using Values = std::map<std::string, int>;

// What SQLite itself makes of a file (and any journal beside it).
Values rawValues(const fs::path& p) {
    // Opening for writing lets SQLite roll back a journal that lies beside the file, so this call
    // can change the file and remove the journal. Compare bytes before calling it. Without the
    // create flag a missing file gives an empty map and is not made anew, and a file without the
    // table gives one too, as the statement then stays null.
    Values out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(p.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &s, nullptr);
        while (s && sqlite3_step(s) == SQLITE_ROW) {
            out[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] =
                sqlite3_column_int(s, 1);
        }
        sqlite3_finalize(s);
    }
    // Also needed when opening failed, since SQLite usually hands out a handle even then.
    sqlite3_close(db);
    return out;
}

// Opens and closes a connection of its own each time, so every call that changes something is a
// separate commit and raises the change counter in the file's header. One case below counts on
// that.
void rawExec(const fs::path& p, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

// A store file as the game wrote it before stores carried an identity.
const fs::path kEarlierBuildStore =
    fs::path(FT_SOURCE_DIR) / "tests/flow/data/rope_round_then_barbell_visit.sqlite";

// Adds the means to leave a store with an unfinished commit. The helpers are public because the
// captureless lambdas in the case tables call them through a reference.
class LeftoverJournalTest : public KeyValueStoreTest {
public:
    using KeyValueStoreTest::crashInChild;
    // SQLite finds a journal by name alone, the database's name plus this ending. Renaming a
    // journal is therefore enough to make it belong to another file.
    fs::path journalOf(const fs::path& p) const { return fs::path(p) += "-journal"; }

    // Adds to what the file already holds and commits once per call, so repeated calls with a
    // single key build up a history of commits.
    void storeWith(const fs::path& p, const Values& values) {
        KeyValueStore s(p);
        for (const auto& [k, v] : values) s.setIntegerForKey(k, v);
        ASSERT_TRUE(s.flush());
    }

    // `p` is left as a crash in its commit of `values` leaves it: with a hot journal.
    void killMidCommit(const fs::path& p, const Values& values, int nthWrite) {
        crashInChild([&] {
            StoreWriteKiller::install();
            KeyValueStore s(p);
            for (const auto& [k, v] : values) s.setIntegerForKey(k, v);
            // Armed after the store has opened and the values are queued, so that the writes being
            // counted are those of the flush.
            StoreWriteKiller::killAt(nthWrite);
            s.flush();
        });
        // crashInChild kills the child after `body` in any case, so its success does not prove a
        // death inside the commit. The journal does, because a commit that finishes leaves none.
        ASSERT_TRUE(fs::exists(journalOf(p)));
    }

    bool anyWarning() const {
        return std::any_of(m_logLines.begin(), m_logLines.end(),
                           [](auto& l) { return l.find("warning") != std::string::npos; });
    }
};

// The three sets share their keys and differ in BLINKID, 3, 0 and 1, so a snapshot shows at once
// whose values it holds. kOtherLater is what the killed commits were writing and must not appear
// in a recovered store.
const Values kPlayer = {{"BLINKID", 3}, {"GAME_CALORIE", 300}, {"GAMEPLAYED", 10}};
const Values kOther = {{"BLINKID", 0}, {"GAME_CALORIE", 5}, {"GAMEPLAYED", 0}};
const Values kOtherLater = {{"BLINKID", 1}, {"GAME_CALORIE", 30}, {"GAMEPLAYED", 10}};

// A kill in the middle of a commit leaves the store's own journal; the next open rolls it
// back without a word, whether or not the commit had reached the database file yet.
TEST_F(LeftoverJournalTest, OwnJournalAfterAKillMidCommitIsRolledBackSilently) {
    for (int nth : {1, 2}) {
        SCOPED_TRACE("killed at database write " + std::to_string(nth));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_logLines.clear();
        storeWith(m_path, kPlayer);
        killMidCommit(m_path, kOtherLater, nth);
        {
            KeyValueStore s(m_path);
            // The killed commit was changing GAME_CALORIE from 300 to 30; finding 300 with the
            // other two values shows that the whole commit was undone.
            EXPECT_EQ(s.snapshot(), kPlayer);
            EXPECT_TRUE(s.quarantinedFile().empty());
            EXPECT_FALSE(anyWarning());
            s.setIntegerForKey("GAME_CALORIE", 301);
            EXPECT_TRUE(s.flush());
        }
        EXPECT_FALSE(fs::exists(journalOf(m_path)));
        // The temporary store lives until the end of this statement and is a fresh open, so 301 is
        // read from the file.
        EXPECT_EQ(KeyValueStore(m_path).getIntegerForKey("GAME_CALORIE"), 301);
    }
}

// A file of an earlier build is written for the first time at its first open here; a kill
// in that write is recovered like any other.
TEST_F(LeftoverJournalTest, EarlierBuildsStoreKeepsItsValuesThroughAKillInItsFirstWrite) {
    const Values expected = rawValues(kEarlierBuildStore);
    ASSERT_EQ(expected.at("GAME_CALORIE"), 26);
    for (int nth : {0, 1, 2}) {
        SCOPED_TRACE(nth == 0 ? "no kill" : "killed at database write " + std::to_string(nth));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_logLines.clear();
        fs::copy_file(kEarlierBuildStore, m_path);
        if (nth > 0) {
            crashInChild([&] {
                StoreWriteKiller::install();
                // Armed before the store opens, unlike in killMidCommit, because here the open
                // itself is expected to write to the file.
                StoreWriteKiller::killAt(nth);
                KeyValueStore s(m_path);
                s.setIntegerForKey("GAME_CALORIE", 27);
                s.flush();
            });
        }
        // The first pass recovers, the second shows that the recovery left a file that opens as
        // quietly. GAME_CALORIE stays 26 in both; a 27 would mean that the child's commit went
        // through and the kill missed it.
        for (int open = 0; open < 2; ++open) {
            KeyValueStore s(m_path);
            EXPECT_EQ(s.snapshot(), expected);
            EXPECT_TRUE(s.quarantinedFile().empty());
        }
        EXPECT_FALSE(anyWarning());
    }
}

struct ForeignJournalCase {
    const char* name;
    // Leaves the player's store at `player` and a journal not written for it beside it.
    void (*make)(LeftoverJournalTest&, const fs::path& player, const fs::path& other);
    // Empty where the outcome is not checked.
    Values wouldHaveMade;  // what SQLite's own recovery would turn the store into
};

// SQLite replays any journal that lies beside the database. One written for another file
// (a copied folder, a restored backup) would replace the player's progress: it is kept
// aside with the store as it was, said in the log, and the store opens untouched.
TEST_F(LeftoverJournalTest, JournalNotWrittenForTheStoreIsSetAsideAndTheStoreKept) {
    const ForeignJournalCase cases[] = {
        {"another store's journal",
         [](LeftoverJournalTest& t, const fs::path& player, const fs::path& other) {
             t.storeWith(player, kPlayer);
             t.storeWith(other, kOther);
             t.killMidCommit(other, kOtherLater, 1);
             // The journal holds pages of the other store as they were before the killed commit.
             // Replayed here, it would turn GAME_CALORIE from the player's 300 into 5, the value
             // of kOther, and not into the 30 that was being written.
             fs::rename(t.journalOf(other), t.journalOf(player));
         },
         kOther},
        {"two stores of an earlier build, written a different number of times",
         [](LeftoverJournalTest& t, const fs::path& player, const fs::path& other) {
             fs::copy_file(kEarlierBuildStore, player);
             fs::copy_file(kEarlierBuildStore, other);
             // Both files start as copies of one store and carry no identity, so the number of
             // commits is what sets them apart: this adds one to the change counter in the
             // player's header, the loop below adds three to the other's.
             rawExec(player, "UPDATE kv SET value = 300 WHERE key = 'GAME_CALORIE'");
             for (int i = 0; i < 3; ++i) {
                 rawExec(other, "UPDATE kv SET value = " + std::to_string(i) +
                                    " WHERE key = 'GAME_CALORIE'");
             }
             t.crashInChild([&] {
                 StoreWriteKiller::install();
                 // Plain SQLite does this write, because opening the file through KeyValueStore
                 // would itself write to a store of an earlier build. The kill is armed between
                 // the update and COMMIT, so that it strikes while the pages go to the file.
                 sqlite3* db = nullptr;
                 sqlite3_open(other.c_str(), &db);
                 sqlite3_exec(db, "BEGIN; UPDATE kv SET value = 99", nullptr, nullptr, nullptr);
                 StoreWriteKiller::killAt(1);
                 sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
             });
             fs::rename(t.journalOf(other), t.journalOf(player));
         },
         {}},
        {"a journal with a damaged header",
         [](LeftoverJournalTest& t, const fs::path& player, const fs::path& other) {
             t.storeWith(player, kPlayer);
             t.storeWith(other, kOther);
             t.killMidCommit(other, kOtherLater, 1);
             std::string bytes = readFile(t.journalOf(other));
             // The page size stands big-endian in bytes 24 to 27 of the header. With pages of 4096
             // bytes, 0x1000 becomes 0x1100, which is 4352.
             bytes[26] = 0x11;  // a page size that is no power of two
             writeFile(t.journalOf(player), bytes);
         },
         {}},
        {"this store's journal beside an older copy of it",
         [](LeftoverJournalTest& t, const fs::path& player, const fs::path& other) {
             t.storeWith(player, kPlayer);
             fs::copy_file(player, other);  // the backup
             // Three commits take the store to 303 while the copy stays at 300. The journal then
             // left by the kill holds pages of the newer state, and putting the copy in the
             // store's place pairs it with the older one.
             for (int i = 1; i <= 3; ++i) t.storeWith(player, {{"GAME_CALORIE", 300 + i}});
             t.killMidCommit(player, kOtherLater, 1);
             fs::rename(other, player);
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        const fs::path other = m_dir / "other.sqlite";
        c.make(*this, m_path, other);
        // An ASSERT in a helper returns from that helper alone, so without this the loop would go
        // on with a case that was only half set up.
        if (HasFatalFailure()) return;
        // Cleared after the case is set up, as the stores opened for it in this process may have
        // logged lines of their own.
        m_logLines.clear();
        const std::string store = readFile(m_path);
        const std::string journal = readFile(journalOf(m_path));
        ASSERT_FALSE(journal.empty());
        Values before;
        {
            // The player's values as they are, read from a copy without the journal.
            const fs::path copy = m_dir / "copy.sqlite";
            fs::copy_file(m_path, copy);
            before = rawValues(copy);
            fs::remove(copy);
        }
        ASSERT_FALSE(before.empty());

        const fs::path aside = fs::path(m_path) += ".corrupt-1";
        {
            KeyValueStore s(m_path);
            EXPECT_EQ(s.snapshot(), before);
            EXPECT_EQ(s.quarantinedFile(), aside);
            EXPECT_TRUE(loggedWarningAbout(m_path));
            EXPECT_FALSE(fs::exists(journalOf(m_path)));
            s.setIntegerForKey("GAME_CALORIE", 500);
            EXPECT_TRUE(s.flush());
        }
        // Compared with == inside EXPECT_TRUE, so that a mismatch does not print whole binary
        // files.
        EXPECT_TRUE(readFile(aside) == store) << "the store is kept aside as it was";
        EXPECT_TRUE(readFile(journalOf(aside)) == journal) << "and the journal with it";
        if (!c.wouldHaveMade.empty()) {
            // Comes after the byte comparisons because rawValues replays the journal and so
            // changes the file set aside. The result proves that the journal was a real danger to
            // the store.
            EXPECT_EQ(rawValues(aside), c.wouldHaveMade);
        }
        KeyValueStore reopened(m_path);
        EXPECT_EQ(reopened.getIntegerForKey("GAME_CALORIE"), 500);
        EXPECT_TRUE(reopened.quarantinedFile().empty());
    }
}

// ---------------------------------------------------------------------------------------
// Stores that cannot be written as they are

// Runs `body` in a child process as a player who does not own the files made so far (root
// can write anything, so a root run drops to nobody), and gives back what `body` found
// wrong, or empty.
std::string asPlayer(const std::function<std::string()>& body) {
    int out[2];
    if (pipe(out) != 0) return "no pipe";
    const pid_t pid = fork();
    // Assertions made in a child would not reach the parent's test run, so findings travel back as
    // text through the pipe, and an empty text means that all went well.
    if (pid < 0) return "no fork";
    if (pid == 0) {
        close(out[0]);
        std::string wrong;
        // The group must be dropped first: once the user is no longer root, setgid would be
        // refused. If either call fails, `body` is not run, since as root it would pass without
        // testing anything.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            wrong = "cannot drop to nobody";
        } else {
            wrong = body();
        }
        if (!wrong.empty() && write(out[1], wrong.data(), wrong.size()) < 0) _exit(2);
        _exit(0);
    }
    // With the parent's write end closed, the loop below ends as soon as the child exits. Reading
    // comes before waitpid, since a child with more text than the pipe holds would otherwise wait
    // for the parent while the parent waits for it.
    close(out[1]);
    std::string wrong;
    char buf[512];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) wrong.append(buf, std::size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child that crashed may have sent nothing; the added text keeps the result from being empty
    // and so from passing.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) wrong += " (child died)";
    return wrong;
}

// Gives one line in key order, for kPlayer "BLINKID=3 GAMEPLAYED=10 GAME_CALORIE=300 ".
std::string describe(const Values& v) {
    std::string out;
    for (const auto& [k, n] : v) out += k + "=" + std::to_string(n) + " ";
    return out;
}

struct UnwritableCase {
    const char* name;
    // Leaves the player's store, holding kPlayer, in a state SQLite will not write.
    void (*make)(LeftoverJournalTest&, const fs::path& store);
    bool fileWritable;    // by the player, as the folder's owner
    bool folderWritable;  // else the game cannot put anything beside the store
    // Empty where the folder cannot be written, since no file can be moved aside there.
    const char* asideSuffix;
};

// SQLite opens some sound stores read-only (a header that asks for a newer writer, a file
// or folder the player cannot write, a trigger that refuses writes). Every save would then
// fail without a word: such a store is either rebuilt, its values in a fresh file and the
// old one kept aside, or, where nothing can be written beside it, read and reported as not
// persistent so the player is told. Never is progress dropped as if the file were damaged.
TEST_F(LeftoverJournalTest, StoreThatCannotBeWrittenKeepsItsValuesAndIsRebuiltOrReported) {
    const UnwritableCase cases[] = {
        {"header asks for a newer writer",
         [](LeftoverJournalTest&, const fs::path& p) {
             std::string bytes = readFile(p);
             // Byte 18 of an SQLite header is the version needed for writing. SQLite knows 1 and
             // 2, so 3 makes it open the file read-only, while the reading version in byte 19
             // still lets it read.
             bytes[18] = 3;
             writeFile(p, bytes);
         },
         true, true, ".readonly-1"},
        {"a trigger refuses every write",
         [](LeftoverJournalTest&, const fs::path& p) {
             rawExec(p,
                     "CREATE TRIGGER no_insert BEFORE INSERT ON kv BEGIN SELECT RAISE(ABORT, "
                     "'no'); END; CREATE TRIGGER no_update BEFORE UPDATE ON kv BEGIN SELECT "
                     "RAISE(ABORT, 'no'); END;");
         },
         true, true, ".corrupt-1"},
        {"a trigger erases every key on a write",
         [](LeftoverJournalTest&, const fs::path& p) {
             // These triggers let the write succeed and then empty the table, so a store that
             // looked only for errors would report a good flush and have lost everything.
             rawExec(p,
                     "CREATE TRIGGER wipe AFTER UPDATE ON kv BEGIN DELETE FROM kv; END; "
                     "CREATE TRIGGER wipe2 AFTER INSERT ON kv BEGIN DELETE FROM kv; END;");
         },
         true, true, ".corrupt-1"},
        {"a view beside the table",
         [](LeftoverJournalTest&, const fs::path& p) {
             // The view stops no write, yet the store is expected to be rebuilt without it. The
             // schema query at the end checks that.
             rawExec(p, "CREATE VIEW everything AS SELECT * FROM kv");
         },
         true, true, ".corrupt-1"},
        {"a file the player cannot write", [](LeftoverJournalTest&, const fs::path&) {}, false,
         true, ".readonly-1"},
        {"a file the player cannot write with its own unfinished journal",
         [](LeftoverJournalTest& t, const fs::path& p) { t.killMidCommit(p, kOtherLater, 1); },
         false, true, ".readonly-1"},
        {"a folder the player cannot write, holding a file the player can",
         [](LeftoverJournalTest&, const fs::path&) {}, true, false, ""},
        {"a folder and a file the player cannot write",
         [](LeftoverJournalTest&, const fs::path&) {}, false, false, ""},
        {"a folder the player cannot write with the store's unfinished journal",
         [](LeftoverJournalTest& t, const fs::path& p) { t.killMidCommit(p, kOtherLater, 2); },
         false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        storeWith(m_path, kPlayer);
        // A table of the game's own beside the keys (a round's history) goes with them.
        rawExec(m_path,
                "CREATE TABLE rounds(child INTEGER, score INTEGER);"
                "INSERT INTO rounds VALUES(1, 42)");
        // Set up before the permissions change below, because the cases still have to write to the
        // file or leave a journal beside it.
        c.make(*this, m_path);
        if (HasFatalFailure()) return;
        // The player owns neither (root made them, or the test's user chmods them).
        fs::permissions(m_path, c.fileWritable ? fs::perms(0666) : fs::perms(0444));
        // 0555 still lets the player list the folder and open the store but not create, rename or
        // delete anything there, and a journal or a rebuilt file needs just that.
        fs::permissions(m_dir, c.folderWritable ? fs::perms::all : fs::perms(0555));
        const std::string store = readFile(m_path);
        const std::string journal = readFile(journalOf(m_path));

        const std::string wrong = asPlayer([&]() -> std::string {
            m_logLines.clear();
            KeyValueStore s(m_path);
            // Checked first, since keeping the values comes before all else. The child's own log
            // lines go into the message because the parent cannot see them.
            if (s.snapshot() != kPlayer) {
                std::string log;
                for (const auto& line : m_logLines) log += "\n  " + line;
                return "read " + describe(s.snapshot()) + log;
            }
            s.setIntegerForKey("GAME_CALORIE", 301);
            if (c.folderWritable) {
                if (!s.isPersistent() || !s.flush()) return "the rebuilt store does not save";
                if (s.quarantinedFile() != (fs::path(m_path) += c.asideSuffix)) {
                    return "kept aside as " + s.quarantinedFile().string();
                }
            } else {
                if (s.isPersistent()) return "claims to save where nothing can be written";
                // After the failed flush the new value must still be readable, which the check for
                // 301 below covers for both kinds of folder.
                if (s.flush()) return "a flush that saved nothing said it did";
                if (!s.quarantinedFile().empty()) return "moved " + s.quarantinedFile().string();
            }
            if (!loggedWarningAbout(m_path)) return "said nothing";
            if (s.getIntegerForKey("GAME_CALORIE") != 301) return "lost the write";
            return "";
        });
        EXPECT_EQ(wrong, "");
        // Opened up again so that the files can be looked at here and the next case can delete
        // them.
        fs::permissions(m_dir, fs::perms::all);
        if (c.folderWritable) {
            const fs::path aside = fs::path(m_path) += c.asideSuffix;
            EXPECT_TRUE(readFile(aside) == store) << "the old file is kept as it was";
            // The journal must take the new name too: under the old one it would lie beside the
            // fresh store. Cases without a journal compare two empty strings.
            EXPECT_TRUE(readFile(journalOf(aside)) == journal) << "with its journal";
            KeyValueStore reopened(m_path);
            Values expected = kPlayer;
            expected["GAME_CALORIE"] = 301;
            EXPECT_EQ(reopened.snapshot(), expected);
            EXPECT_TRUE(reopened.quarantinedFile().empty());
            std::string rows;
            EXPECT_TRUE(reopened.query(
                "SELECT child, score FROM rounds", {}, [&](std::span<const engine::StoreCell> r) {
                    rows += std::to_string(std::get<std::int64_t>(r[0])) + ":" +
                            std::to_string(std::get<std::int64_t>(r[1]));
                }));
            EXPECT_EQ(rows, "1:42") << "the rounds table came with the keys";
            std::string schema;
            // sqlite_master also lists triggers, views and indexes, so an empty answer shows that
            // nothing but tables was carried over.
            EXPECT_TRUE(reopened.query("SELECT type FROM sqlite_master WHERE type <> 'table'", {},
                                       [&](std::span<const engine::StoreCell> r) {
                                           schema += std::get<std::string>(r[0]) + " ";
                                       }));
            EXPECT_EQ(schema, "") << "no trigger or view came with them";
        } else {
            EXPECT_TRUE(readFile(m_path) == store) << "the store was changed";
            EXPECT_TRUE(readFile(journalOf(m_path)) == journal) << "its journal was changed";
        }
    }
}

}  // namespace

TEST_F(KeyValueStoreTest, WritesAndFlushesOfKnownKeysAllocateNothing) {
    // The count means something only if blocks come from the pool and the heap can be watched; in
    // other builds the test is skipped and not failed.
    if (!engine::BlockAllocator::kPooling || !HeapCount::available()) {
        GTEST_SKIP() << "blocks come from the heap in this build";
    }
    KeyValueStore store(m_path);
    ASSERT_TRUE(store.isPersistent());
    // Keys longer than a string's own buffer, as the game's are.
    const char* kLevel = "GAME_ROPESKIP_BESTSCORE";
    const char* kVisits = "SHOW_INTERSTITIAL_TIMES";
    store.setIntegerForKey(kLevel, 1);
    store.setIntegerForKey(kVisits, 1);
    ASSERT_TRUE(store.flush());  // the first flush sets SQLite up
    // Rounds 2 to 5 raise the first key from 1 by one each and store the round number in the
    // second, so both must be 5 in the file at the end.
    for (int round = 2; round < 6; ++round) {
        HeapCount heap;
        store.setIntegerForKey(kLevel, store.getIntegerForKey(kLevel) + 1);
        store.setIntegerForKey(kVisits, round);
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(heap.allocations(), 0) << "round " << round;
    }
    KeyValueStore reopened(m_path);
    EXPECT_EQ(reopened.getIntegerForKey(kLevel), 5) << "every flush reached the file";
    EXPECT_EQ(reopened.getIntegerForKey(kVisits), 5);
}

TEST_F(KeyValueStoreTest, FlushesWithQueuedRowsAllocateNothingAfterTheFirst) {
    if (!engine::BlockAllocator::kPooling || !HeapCount::available()) {
        GTEST_SKIP() << "blocks come from the heap in this build";
    }
    // A round's result: a row in a table of rounds with its index, and a key or two, in one
    // commit. Such a commit touches more pages than a key's alone, and SQLite's page buffers
    // are bigger than the pool's blocks.
    const char* kCreate =
        "CREATE TABLE IF NOT EXISTS rounds(id INTEGER PRIMARY KEY, child INTEGER, at INTEGER)";
    const char* kIndex = "CREATE INDEX IF NOT EXISTS rounds_by_child ON rounds(child, at)";
    const char* kInsert = "INSERT INTO rounds(child, at) VALUES(?1, ?2)";
    const char* kLevel = "GAME_ROPESKIP_BESTSCORE";
    KeyValueStore store(m_path);
    ASSERT_TRUE(store.isPersistent());
    for (int round = 1; round < 7; ++round) {
        HeapCount heap;
        // Queued again in every round; IF NOT EXISTS makes the repeats do nothing. The order
        // counts, as the index and the insert need the table that the first statement makes.
        store.queueRow(kCreate, {});
        store.queueRow(kIndex, {});
        const std::array<std::int64_t, 2> values{round % 3, 1000 + round};
        store.queueRow(kInsert, values);
        store.setIntegerForKey(kLevel, round);
        ASSERT_TRUE(store.flush());
        // The first two rounds may still allocate while tables, statements and buffers are set up.
        // Rounds 3 to 6 must get by with what is there.
        if (round > 2) {
            EXPECT_EQ(heap.allocations(), 0) << "round " << round;
        }
    }
    int rows = 0;
    EXPECT_TRUE(store.query("SELECT COUNT(*) FROM rounds", {}, [&](auto cells) {
        rows = static_cast<int>(std::get<std::int64_t>(cells[0]));
    }));
    // Rounds 1 to 6 insert one row each, so a count below 6 would mean that a flush returned true
    // without its row.
    EXPECT_EQ(rows, 6) << "every row reached the file";
    EXPECT_EQ(KeyValueStore(m_path).getIntegerForKey(kLevel), 6);
}

TEST_F(KeyValueStoreTest, FirstFlushAfterOpenAllocatesNothingAndOpeningLeavesTheFileAsItWas) {
    if (!engine::BlockAllocator::kPooling || !HeapCount::available()) {
        GTEST_SKIP() << "blocks come from the heap in this build";
    }
    const char* kVisits = "SHOW_INTERSTITIAL_TIMES";
    const fs::path journal = fs::path(m_path) += "-journal";
    // A fresh store, and one reopened with values in it: either way the session's first
    // flush (the map's station tap) comes in the middle of a frame.
    for (int reopen = 0; reopen < 2; ++reopen) {
        SCOPED_TRACE(reopen ? "reopened" : "fresh");
        if (reopen) {
            // Opened and closed again without a write, so that any difference in the bytes comes
            // from opening alone.
            const std::string before = readFile(m_path);
            { KeyValueStore opened(m_path); }
            EXPECT_TRUE(readFile(m_path) == before) << "opening wrote to the file";
            EXPECT_FALSE(fs::exists(journal)) << "a journal was left beside it";
        }
        KeyValueStore store(m_path);
        ASSERT_TRUE(store.isPersistent());
        EXPECT_FALSE(fs::exists(journal));
        store.setIntegerForKey(kVisits, store.getIntegerForKey(kVisits) + 1);
        // The name differs in each pass, so both flushes insert a new row and do not just update
        // one. The string is built before counting starts, since making it allocates.
        store.setIntegerForKey("KEY_WRITTEN_FIRST_IN_ROUND_" + std::to_string(reopen), 7);
        // Counting starts after the values are queued, so this test covers the flush alone, while
        // the two tests before it count the writes as well.
        HeapCount heap;
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(heap.allocations(), 0);
    }
    KeyValueStore reopened(m_path);
    // The fresh pass stores 1; the reopened pass reads that 1 back and stores 2. A lost first
    // flush would leave 1 here.
    EXPECT_EQ(reopened.getIntegerForKey(kVisits), 2) << "both first flushes reached the file";
    EXPECT_EQ(reopened.getIntegerForKey("KEY_WRITTEN_FIRST_IN_ROUND_0"), 7);
    EXPECT_EQ(reopened.getIntegerForKey("KEY_WRITTEN_FIRST_IN_ROUND_1"), 7);
}
