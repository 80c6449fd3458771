#include "engine/storage/KeyValueStore.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <random>
#include <system_error>
#include <type_traits>
#include <utility>

#include "engine/core/BlockAllocator.hpp"
#include "engine/core/Log.hpp"
#include "engine/storage/RollbackJournal.hpp"

namespace engine {

namespace {

// SQLite's memory from the engine's block allocator: a flush in the middle of a round (a
// visit, a level reached) makes and frees the same few small structures every time, and
// reuses blocks for them instead of reaching the heap. Each block starts with its size,
// which SQLite asks for.
constexpr std::size_t kSizeHeader = 16;  // keeps the blocks' 16-byte alignment

// Blocks past the pool's largest size class (the pager's page buffers, the journal's
// header space) come from the heap, and every commit frees them when it drops its lock and
// asks for the same sizes at the next one. A few of them are kept here for that next commit,
// so a flush mid-round does not reach the heap once the first one has run.
class BigBlockShelf {
public:
    void* take(std::size_t size) {
        std::lock_guard lock(m_mutex);
        for (Slot& slot : m_slots) {
            if (slot.block && slot.size == size) return std::exchange(slot.block, nullptr);
        }
        return nullptr;
    }
    bool keep(void* block, std::size_t size) {
        std::lock_guard lock(m_mutex);
        for (Slot& slot : m_slots) {
            if (!slot.block) {
                slot = {block, size};
                return true;
            }
        }
        return false;
    }

private:
    struct Slot {
        void* block = nullptr;
        std::size_t size = 0;
    };
    static constexpr std::size_t kSlots = 8;  // a commit's few page buffers, not a cache
    std::mutex m_mutex;
    std::array<Slot, kSlots> m_slots{};
};

BigBlockShelf& bigBlocks() {
    // Never destroyed, like the block allocator: SQLite may free blocks from static
    // destructors that run after this one would have.
    alignas(BigBlockShelf) static unsigned char storage[sizeof(BigBlockShelf)];
    static BigBlockShelf* shelf = new (storage) BigBlockShelf();
    return *shelf;
}

void* sqliteMalloc(int n) {
    if (n <= 0) return nullptr;
    const std::size_t size = static_cast<std::size_t>(n) + kSizeHeader;
    void* block = size > BlockAllocator::kMaxBlockSize ? bigBlocks().take(size) : nullptr;
    if (block) return static_cast<unsigned char*>(block) + kSizeHeader;
    try {
        block = poolAllocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    std::memcpy(block, &size, sizeof size);
    return static_cast<unsigned char*>(block) + kSizeHeader;
}

std::size_t blockSize(void* p) {
    std::size_t size = 0;
    std::memcpy(&size, static_cast<unsigned char*>(p) - kSizeHeader, sizeof size);
    return size;
}

void sqliteFree(void* p) {
    if (!p) return;
    void* block = static_cast<unsigned char*>(p) - kSizeHeader;
    const std::size_t size = blockSize(p);
    if (size > BlockAllocator::kMaxBlockSize && bigBlocks().keep(block, size)) return;
    poolFree(block, size);
}

int sqliteSize(void* p) { return p ? static_cast<int>(blockSize(p) - kSizeHeader) : 0; }

void* sqliteRealloc(void* p, int n) {
    if (!p) return sqliteMalloc(n);
    if (n <= 0) {
        sqliteFree(p);
        return nullptr;
    }
    void* moved = sqliteMalloc(n);
    if (!moved) return nullptr;
    std::memcpy(moved, p,
                std::min<std::size_t>(static_cast<std::size_t>(sqliteSize(p)),
                                      static_cast<std::size_t>(n)));
    sqliteFree(p);
    return moved;
}

int sqliteRoundup(int n) { return (n + 7) & ~7; }
int sqliteInit(void*) { return SQLITE_OK; }
void sqliteShutdown(void*) {}

/// Before SQLite's first use in the process; once SQLite has started (a tool that opened a
/// database first) it keeps its own allocator, which is as correct, only not pooled.
void useBlockAllocatorForSqlite() {
    static std::once_flag once;
    std::call_once(once, [] {
        static const sqlite3_mem_methods methods = {sqliteMalloc,   sqliteFree,    sqliteRealloc,
                                                    sqliteSize,     sqliteRoundup, sqliteInit,
                                                    sqliteShutdown, nullptr};
        sqlite3_config(SQLITE_CONFIG_MALLOC, &methods);
    });
}
// At load, too: anything in the process that opens a database before the first store
// would otherwise start SQLite on its own allocator.
[[maybe_unused]] const bool g_sqliteOnBlocks = (useBlockAllocatorForSqlite(), true);

// DELETE journal mode: at rest the store is exactly one file, so moving a damaged store
// aside, backing it up or copying it to another device is a single file operation. A crash
// mid-commit leaves "<file>-journal", which SQLite rolls back on the next open. WAL's gain
// (readers beside a writer) buys nothing for a few dozen keys written once per round.
constexpr const char* kSetupSql =
    "PRAGMA journal_mode=DELETE;"
    "PRAGMA synchronous=FULL;";
constexpr const char* kCreateSql =
    "CREATE TABLE IF NOT EXISTS kv("
    "key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID";
constexpr const char* kUpsertSql =
    "INSERT INTO kv(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";

// Files SQLite may keep beside the store. A hot journal must travel with its database:
// left behind, it would be rolled back into the fresh store and wreck it.
constexpr std::array<const char*, 3> kSidecars = {"-journal", "-wal", "-shm"};
constexpr const char* kJournal = "-journal";
// Where a file goes that is kept aside, numbered from 1: one SQLite cannot read as a store
// (or that holds what the game did not make), and one it cannot write.
constexpr const char* kDamagedSuffix = ".corrupt-";
constexpr const char* kUnwritableSuffix = ".readonly-";
// Where a store is rebuilt before it takes the place of one kept aside.
constexpr const char* kRebuiltSuffix = ".rebuilt";

struct StmtDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

Stmt prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    return Stmt(s);
}

std::filesystem::path withSuffix(const std::filesystem::path& p, const std::string& suffix) {
    std::filesystem::path out = p;
    out += suffix;
    return out;
}

bool pathExists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

// Asks SQLite itself whether a hot journal lies beside `file`: one that it would replay on
// the next read, because no other connection is writing. A read-only connection stops short
// of replaying it.
bool hasHotJournal(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    bool hot = false;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        hot = sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr) != SQLITE_OK &&
              sqlite3_extended_errcode(db) == SQLITE_READONLY_ROLLBACK;
    }
    sqlite3_close(db);
    return hot;
}

// Settings for a file that anything may have written: schema that only another program
// could have put there (a trigger, a view) never runs, and nothing can be written past
// SQLite's own rules. The store and its callers make tables and read and write them by plain
// statements, so none of this costs them anything.
void harden(sqlite3* db) {
    for (int option : {SQLITE_DBCONFIG_DEFENSIVE}) sqlite3_db_config(db, option, 1, nullptr);
    for (int option : {SQLITE_DBCONFIG_TRUSTED_SCHEMA, SQLITE_DBCONFIG_ENABLE_TRIGGER,
                       SQLITE_DBCONFIG_ENABLE_VIEW, SQLITE_DBCONFIG_DQS_DML,
                       SQLITE_DBCONFIG_DQS_DDL, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION}) {
        sqlite3_db_config(db, option, 0, nullptr);
    }
}

/// Whether the schema table still holds a trigger or a view.
bool hasForeignSchema(sqlite3* db) {
    Stmt count = prepare(db, "SELECT 1 FROM sqlite_master WHERE type IN ('trigger', 'view')");
    return count && sqlite3_step(count.get()) == SQLITE_ROW;
}

struct SharedState {
    std::mutex mutex;
    std::filesystem::path dir = "data";
    std::unique_ptr<KeyValueStore> store;
    KeyValueStore::CommitListener commitListener = nullptr;
};

std::atomic<bool> g_logsMemoryOnly{true};

SharedState& sharedState() {
    static SharedState s;
    return s;
}

}  // namespace

KeyValueStore& KeyValueStore::shared() {
    auto& s = sharedState();
    std::lock_guard lock(s.mutex);
    if (!s.store) s.store = std::make_unique<KeyValueStore>(s.dir / "store.sqlite");
    return *s.store;
}

void KeyValueStore::setSharedDirectory(const std::filesystem::path& dir) {
    auto& s = sharedState();
    std::lock_guard lock(s.mutex);
    s.dir = dir;
    s.store.reset();
}

std::filesystem::path KeyValueStore::sharedDirectory() {
    auto& s = sharedState();
    std::lock_guard lock(s.mutex);
    return s.dir;
}

KeyValueStore::KeyValueStore(std::filesystem::path file) : m_file(std::move(file)) { open(); }

KeyValueStore::~KeyValueStore() { close(); }

void KeyValueStore::close() {
    for (sqlite3_stmt** s : {&m_upsert, &m_begin, &m_commit}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    sqlite3_close(m_db);
    m_db = nullptr;
}

void KeyValueStore::setLogsMemoryOnly(bool on) { g_logsMemoryOnly.store(on); }

void KeyValueStore::memoryOnly(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::string reason = text;
    constexpr std::string_view prefix = "KeyValueStore warning: ";
    constexpr std::string_view suffix = "; values are kept in memory only";
    if (reason.starts_with(prefix)) reason.erase(0, prefix.size());
    if (reason.ends_with(suffix)) reason.erase(reason.size() - suffix.size());
    m_memoryOnlyReason = std::move(reason);
    if (g_logsMemoryOnly.load()) log("%s", text);
}

void KeyValueStore::open() {
    useBlockAllocatorForSqlite();
    if (m_file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(m_file.parent_path(), ec);
    }
    // A rebuild stopped between its two renames left the full fresh file under its own name.
    if (const auto fresh = withSuffix(m_file, kRebuiltSuffix);
        !pathExists(m_file) && pathExists(fresh) && !pathExists(withSuffix(fresh, kJournal))) {
        std::error_code ec;
        std::filesystem::rename(fresh, m_file, ec);
    }
    if (!setAsideForeignJournal()) {
        memoryOnly(
            "KeyValueStore warning: %s%s was not written for %s and cannot be moved aside; "
            "values are kept in memory only",
            m_file.c_str(), kJournal, m_file.c_str());
        return;
    }
    std::string why;
    OpenResult result = tryOpen(why);
    if (result == OpenResult::Ok) return;
    close();
    if (result == OpenResult::Unwritable || result == OpenResult::NotOurs) {
        rebuildFromValues(result, why);
        return;
    }
    m_values.clear();
    if (result == OpenResult::Busy) {
        // Possibly another running copy of the game, or a passing I/O fault: the file may
        // be fine, so leave it where it is.
        memoryOnly("KeyValueStore warning: cannot use %s now (%s); values are kept in memory only",
                   m_file.c_str(), why.c_str());
        return;
    }
    if (!pathExists(m_file)) {
        memoryOnly("KeyValueStore warning: cannot create %s (%s); values are kept in memory only",
                   m_file.c_str(), why.c_str());
        return;
    }
    if (!moveAside(kDamagedSuffix)) {
        memoryOnly(
            "KeyValueStore warning: %s is unusable (%s) and cannot be moved aside; values are "
            "kept in memory only",
            m_file.c_str(), why.c_str());
        return;
    }
    log("KeyValueStore warning: %s is unusable (%s); moved it to %s and started a fresh store",
        m_file.c_str(), why.c_str(), m_quarantined.c_str());
    std::string again;
    if (tryOpen(again) != OpenResult::Ok) {
        close();
        m_values.clear();
        memoryOnly(
            "KeyValueStore warning: cannot start a fresh store at %s (%s); values are kept in "
            "memory only",
            m_file.c_str(), again.c_str());
    }
}

void KeyValueStore::rebuildFromValues(OpenResult result, const std::string& why) {
    const bool unwritable = result == OpenResult::Unwritable;
    const char* problem = unwritable ? "cannot be written" : "holds what this game did not make";
    // A read-only connection stops short of replaying a hot journal, and SQLite replays one
    // only where it may write: then the pair is copied to a folder of our own and opened
    // there, which replays the journal into the copy and leaves the originals alone.
    ScratchFolder scratch;
    std::filesystem::path source = m_file;
    if (!m_loaded) {
        std::string unread;
        if (!copyWithJournal(scratch, source, unread)) {
            // Nothing is known about the file but that SQLite cannot write it: leave it be.
            m_values.clear();
            memoryOnly(
                "KeyValueStore warning: %s cannot be written (%s) nor read (%s); values "
                "are kept in memory only",
                m_file.c_str(), why.c_str(), unread.c_str());
            return;
        }
    }
    // The whole file is copied, the caller's tables with the keys, into a fresh file under
    // its own name; it is renamed in last, so a crash on the way leaves the old file in
    // place, or the fresh one under its own name when it came between the two renames,
    // which the next open takes (see open()).
    const auto fresh = withSuffix(m_file, kRebuiltSuffix);
    auto dropFresh = [&] {
        std::error_code ec;
        for (const char* sidecar : {"", kJournal}) {
            std::filesystem::remove(withSuffix(fresh, sidecar), ec);
        }
    };
    dropFresh();
    std::string notCopied;
    if (!copyDatabase(source, fresh, !unwritable, notCopied) ||
        !moveAside(unwritable ? kUnwritableSuffix : kDamagedSuffix)) {
        dropFresh();
        memoryOnly(
            "KeyValueStore warning: %s %s (%s) and no store can be made in its place%s%s "
            "(its %zu values are read); values are kept in memory only",
            m_file.c_str(), problem, why.c_str(), notCopied.empty() ? "" : ": ", notCopied.c_str(),
            m_values.size());
        return;
    }
    std::error_code ec;
    std::filesystem::rename(fresh, m_file, ec);
    log("KeyValueStore warning: %s %s (%s); moved it to %s and rebuilt the store from it",
        m_file.c_str(), problem, why.c_str(), m_quarantined.c_str());
    Values read = m_values;
    std::string again;
    if (ec || tryOpen(again) != OpenResult::Ok) {
        close();
        m_values = std::move(read);
        memoryOnly(
            "KeyValueStore warning: cannot open the rebuilt store at %s (%s); values are "
            "kept in memory only",
            m_file.c_str(), ec ? ec.message().c_str() : again.c_str());
    }
}

KeyValueStore::ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
}

bool KeyValueStore::ScratchFolder::make() {
    std::string dir = (std::filesystem::temp_directory_path() / "ft-store-XXXXXX").string();
    if (!mkdtemp(dir.data())) return false;
    m_path = dir;
    return true;
}

bool KeyValueStore::copyWithJournal(ScratchFolder& scratch, std::filesystem::path& source,
                                    std::string& why) {
    if (!scratch.make()) {
        why = "no temporary folder";
        return false;
    }
    const std::filesystem::path copy = scratch.path() / "store.sqlite";
    std::error_code ec;
    std::filesystem::copy_file(m_file, copy, ec);
    const auto journal = withSuffix(m_file, kJournal);
    if (!ec && pathExists(journal)) {
        std::filesystem::copy_file(journal, withSuffix(copy, kJournal), ec);
    }
    // Copies keep the originals' modes; SQLite must be able to write them.
    for (const auto& p : {copy, withSuffix(copy, kJournal)}) {
        if (!ec && pathExists(p)) {
            std::filesystem::permissions(
                p, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
        }
    }
    if (ec) {
        why = "cannot copy it: " + ec.message();
        return false;
    }
    sqlite3* db = nullptr;
    bool read = false;
    if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        harden(db);
        read = loadAll(db, why);
    } else {
        why = sqlite3_errmsg(db);
    }
    sqlite3_close(db);
    source = copy;
    return read;
}

bool KeyValueStore::copyDatabase(const std::filesystem::path& from, const std::filesystem::path& to,
                                 bool dropForeignSchema, std::string& why) {
    // VACUUM INTO reads a file SQLite will not write and makes a new one of the current
    // format, every table and the header's identity with it.
    sqlite3* db = nullptr;
    bool copied = false;
    if (sqlite3_open_v2(from.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        harden(db);
        Stmt vacuum = prepare(db, "VACUUM INTO ?1");
        copied =
            vacuum &&
            sqlite3_bind_text(vacuum.get(), 1, to.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
            sqlite3_step(vacuum.get()) == SQLITE_DONE;
    }
    if (!copied) why = sqlite3_errmsg(db);
    sqlite3_close(db);
    if (!copied || !dropForeignSchema) return copied;
    // The copy keeps the triggers and views of the file: they go now, before the store uses it.
    db = nullptr;
    copied = false;
    if (sqlite3_open_v2(to.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        harden(db);
        std::vector<std::string> drops;
        {
            Stmt list = prepare(db,
                                "SELECT type, name FROM sqlite_master "
                                "WHERE type IN ('trigger', 'view')");
            while (list && sqlite3_step(list.get()) == SQLITE_ROW) {
                auto type = reinterpret_cast<const char*>(sqlite3_column_text(list.get(), 0));
                auto name = reinterpret_cast<const char*>(sqlite3_column_text(list.get(), 1));
                // %w quotes the name as an identifier: any text stays a name.
                char* sql = sqlite3_mprintf(
                    "DROP %s \"%w\"",
                    std::string_view(type ? type : "") == "view" ? "VIEW" : "TRIGGER",
                    name ? name : "");
                if (sql) drops.emplace_back(sql);
                sqlite3_free(sql);
            }
        }
        copied = true;
        for (const auto& sql : drops) {
            if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
                copied = false;
            }
        }
        // A schema row whose name is not the one its SQL gives (only another program writes
        // such a file) outlives its DROP, and the next open would find it again. On this
        // private copy, not in use yet, such rows go straight from the schema table.
        if (copied && hasForeignSchema(db)) {
            sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
            copied = sqlite3_exec(db,
                                  "PRAGMA writable_schema=ON;"
                                  "DELETE FROM sqlite_master WHERE type IN ('trigger', 'view');"
                                  "PRAGMA writable_schema=OFF;",
                                  nullptr, nullptr, nullptr) == SQLITE_OK &&
                     !hasForeignSchema(db);
        }
        if (!copied) why = sqlite3_errmsg(db);
    } else {
        why = sqlite3_errmsg(db);
    }
    sqlite3_close(db);
    return copied;
}

KeyValueStore::OpenResult KeyValueStore::tryOpen(std::string& why) {
    m_loaded = false;
    auto fail = [&](int rc) {
        why = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        switch (rc & 0xff) {
            case SQLITE_READONLY:
                return OpenResult::Unwritable;
            case SQLITE_BUSY:
            case SQLITE_LOCKED:
            case SQLITE_IOERR:
            case SQLITE_FULL:
            case SQLITE_NOMEM:
                return OpenResult::Busy;
            default:
                return OpenResult::Damaged;
        }
    };

    int rc =
        sqlite3_open_v2(m_file.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    harden(m_db);
    sqlite3_busy_timeout(m_db, 2000);
    // The first statement reads the header: a file that is not a database fails here.
    if ((rc = sqlite3_exec(m_db, kSetupSql, nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return fail(rc);
    }

    {
        Stmt check = prepare(m_db, "PRAGMA integrity_check");
        if (!check) return fail(sqlite3_errcode(m_db));
        rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return fail(rc);
        auto first = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        std::string verdict = first ? first : "";
        if (verdict != "ok") {
            why = "integrity check: " + verdict;
            return OpenResult::Damaged;
        }
    }

    if ((rc = sqlite3_exec(m_db, kCreateSql, nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return fail(rc);
    }
    {
        // A table of ours created by something else (or an older layout) would make every
        // flush fail; treat it as a damaged store rather than limp along.
        Stmt info = prepare(m_db, "PRAGMA table_info(kv)");
        if (!info) return fail(sqlite3_errcode(m_db));
        std::string columns;
        while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
            auto text = [&](int col) {
                auto t = reinterpret_cast<const char*>(sqlite3_column_text(info.get(), col));
                return std::string(t ? t : "");
            };
            columns += text(1) + " " + text(2) + " " + text(5) + ";";
        }
        if (rc != SQLITE_DONE) return fail(rc);
        if (columns != "key TEXT 1;value INTEGER 0;") {
            why = "unexpected table layout: " + columns;
            return OpenResult::Damaged;
        }
    }
    std::string notOurs;
    {
        // The store and its callers make tables, never triggers or views. One in the file was
        // put there by another program (a trigger can refuse every write or erase keys); it
        // never runs here, and the file is not used as it is.
        Stmt schema = prepare(m_db,
                              "SELECT type || ' ' || name FROM sqlite_master "
                              "WHERE type IN ('trigger', 'view')");
        if (!schema) return fail(sqlite3_errcode(m_db));
        while ((rc = sqlite3_step(schema.get())) == SQLITE_ROW) {
            auto t = reinterpret_cast<const char*>(sqlite3_column_text(schema.get(), 0));
            notOurs += (notOurs.empty() ? "a " : ", a ") + std::string(t ? t : "");
        }
        if (rc != SQLITE_DONE) return fail(rc);
    }

    for (auto [sql, stmt] :
         {std::pair{kUpsertSql, &m_upsert}, std::pair{"BEGIN IMMEDIATE", &m_begin},
          std::pair{"COMMIT", &m_commit}}) {
        if ((rc = sqlite3_prepare_v2(m_db, sql, -1, stmt, nullptr)) != SQLITE_OK) return fail(rc);
    }
    if (!loadAll(m_db, why)) return OpenResult::Damaged;
    m_loaded = true;
    if (!notOurs.empty()) {
        why = "holds " + notOurs;
        return OpenResult::NotOurs;
    }
    giveIdentity();
    if ((rc = warmUpWrites()) != SQLITE_OK) {
        why = sqlite3_errmsg(m_db);
        // A store another connection is writing may be written once it is done.
        if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) return OpenResult::Ok;
        return OpenResult::Unwritable;
    }
    return OpenResult::Ok;
}

int KeyValueStore::warmUpWrites() {
    // SQLite makes its large buffers for writing (beyond the block allocator's sizes, so
    // from the heap) in the first write transaction and keeps them. The session's first
    // flush comes mid-frame (the map's station tap), so they are made here: a write rolled
    // back (the journal comes and goes, the file is not written), then a transaction that
    // commits nothing (a rollback gives up one of the buffers, a commit keeps it).
    // The write rolled back is also the test of whether the file can be written at all:
    // SQLite opens some files read-only without a word (see rebuildFromValues).
    auto begin = [this] {
        const int rc = sqlite3_step(m_begin);
        sqlite3_reset(m_begin);
        return rc == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(m_db);
    };
    int rc = begin();
    if (rc != SQLITE_OK) return rc;
    sqlite3_bind_text(m_upsert, 1, "", 0, SQLITE_STATIC);
    sqlite3_bind_int(m_upsert, 2, 0);
    if (sqlite3_step(m_upsert) != SQLITE_DONE) rc = sqlite3_extended_errcode(m_db);
    sqlite3_reset(m_upsert);
    sqlite3_clear_bindings(m_upsert);
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return rc;
    if ((rc = begin()) != SQLITE_OK) return rc;
    if (sqlite3_step(m_commit) != SQLITE_DONE) {
        rc = sqlite3_extended_errcode(m_db);
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_reset(m_commit);
    return rc;
}

void KeyValueStore::giveIdentity() {
    Stmt read = prepare(m_db, "PRAGMA user_version");
    if (!read || sqlite3_step(read.get()) != SQLITE_ROW || sqlite3_column_int(read.get(), 0) != 0) {
        return;
    }
    std::random_device random;
    std::uniform_int_distribution<int> pick(1, std::numeric_limits<int>::max());
    const std::string sql = "PRAGMA user_version = " + std::to_string(pick(random));
    // A store that cannot be written now stays without one; it gets it at a later open.
    sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr);
}

bool KeyValueStore::setAsideForeignJournal() {
    const auto journal = withSuffix(m_file, kJournal);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(journal, ec) || !hasHotJournal(m_file)) return true;
    const std::string why = RollbackJournal::whyForeign(m_file, journal);
    if (why.empty()) return true;  // most likely the store's own, after a crash: replay it

    const auto target = freeQuarantineName(kDamagedSuffix);
    if (target.empty()) return false;
    // The copy and the journal together are the state SQLite would have made.
    std::filesystem::copy_file(m_file, target, ec);
    const bool copied = !ec;
    std::filesystem::rename(journal, withSuffix(target, kJournal), ec);
    if (ec) {
        if (copied) std::filesystem::remove(target, ec);
        return false;
    }
    m_quarantined = target;
    log("KeyValueStore warning: %s%s was not written for %s (%s); moved it to %s%s%s and opened "
        "the store without it",
        m_file.c_str(), kJournal, m_file.c_str(), why.c_str(), target.c_str(), kJournal,
        copied ? ", beside a copy of the store as it was," : "");
    return true;
}

std::filesystem::path KeyValueStore::freeQuarantineName(const char* suffix) const {
    for (int n = 1; n < 10000; ++n) {
        auto target = withSuffix(m_file, suffix + std::to_string(n));
        if (!pathExists(target) && !pathExists(withSuffix(target, kJournal))) return target;
    }
    return {};
}

bool KeyValueStore::loadAll(sqlite3* db, std::string& why) {
    m_values.clear();
    Stmt select = prepare(db, "SELECT key, value FROM kv");
    if (!select) {
        why = sqlite3_errmsg(db);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
        int bytes = sqlite3_column_bytes(select.get(), 0);
        std::string key(text ? text : "", static_cast<std::size_t>(bytes));
        // Only this class writes the file, always 32-bit integers; anything else was put
        // there by hand or by another program. SQLite's own 32-bit read would wrap a wide
        // value (2^32 + 25 reads as 25), so the value is read wide and held at the limits.
        const bool isInteger = sqlite3_column_type(select.get(), 1) == SQLITE_INTEGER;
        const sqlite3_int64 wide = sqlite3_column_int64(select.get(), 1);
        const int value = static_cast<int>(std::clamp<sqlite3_int64>(
            wide, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        if (!isInteger || value != wide) {
            log("KeyValueStore warning: %s holds no 32-bit integer; read as %d", key.c_str(),
                value);
        }
        m_values.insert_or_assign(PoolString(key), value);
    }
    if (rc != SQLITE_DONE) {
        why = sqlite3_errmsg(db);
        m_values.clear();
        return false;
    }
    return true;
}

bool KeyValueStore::moveAside(const char* suffix) {
    const auto target = freeQuarantineName(suffix);
    if (target.empty()) return false;
    std::error_code ec;
    std::filesystem::rename(m_file, target, ec);
    if (ec) return false;
    for (const char* sidecar : kSidecars) {
        auto from = withSuffix(m_file, sidecar);
        if (!pathExists(from)) continue;
        std::filesystem::rename(from, withSuffix(target, sidecar), ec);
        if (ec) std::filesystem::remove(from, ec);
    }
    m_quarantined = target;
    return true;
}

int KeyValueStore::getIntegerForKey(std::string_view key, int defaultValue) const {
    std::lock_guard lock(m_mutex);
    if (auto it = m_pending.find(key); it != m_pending.end()) return it->second;
    if (auto it = m_values.find(key); it != m_values.end()) return it->second;
    return defaultValue;
}

void KeyValueStore::setIntegerForKey(std::string_view key, int value) {
    std::lock_guard lock(m_mutex);
    if (auto it = m_pending.find(key); it != m_pending.end()) {
        it->second = value;
    } else {
        m_pending.emplace(PoolString(key), value);
    }
}

void KeyValueStore::setCommitListener(CommitListener listener) {
    auto& s = sharedState();
    std::lock_guard lock(s.mutex);
    s.commitListener = listener;
}

bool KeyValueStore::flush() {
    bool committed = false;
    const bool ok = commitPending(committed);
    if (committed) notifyCommitted();
    return ok;
}

bool KeyValueStore::runTransaction(std::span<const StoreStatement> statements) {
    bool committed = false;
    const bool ok = commitPending(committed, statements);
    if (committed) notifyCommitted();
    return ok;
}

void KeyValueStore::notifyCommitted() {
    CommitListener listener = nullptr;
    {
        auto& s = sharedState();
        std::lock_guard lock(s.mutex);
        listener = s.commitListener;
    }
    if (listener) listener(m_file);
}

void KeyValueStore::queueRow(const char* sql, std::span<const std::int64_t> params) {
    std::lock_guard lock(m_mutex);
    QueuedRow row{sql, {}, std::min(params.size(), kMaxRowParams)};
    std::copy_n(params.begin(), row.count, row.params.begin());
    m_rows.push_back(row);
}

namespace {

bool bindAll(sqlite3_stmt* s, std::span<const StoreParam> params) {
    int i = 1;
    for (const StoreParam& p : params) {
        const int rc = std::visit(
            [&](const auto& v) {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::int64_t>) {
                    return sqlite3_bind_int64(s, i, v);
                } else {
                    return sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()),
                                             SQLITE_TRANSIENT);
                }
            },
            p);
        if (rc != SQLITE_OK) return false;
        ++i;
    }
    return true;
}

}  // namespace

void KeyValueStore::writeQueuedRows() {
    for (const QueuedRow& row : m_rows) {
        sqlite3_exec(m_db, "SAVEPOINT queued_row", nullptr, nullptr, nullptr);
        Stmt s = prepare(m_db, row.sql);
        bool ok = s != nullptr;
        for (std::size_t i = 0; ok && i < row.count; ++i) {
            ok = sqlite3_bind_int64(s.get(), static_cast<int>(i + 1), row.params[i]) == SQLITE_OK;
        }
        if (ok) ok = sqlite3_step(s.get()) == SQLITE_DONE;
        if (!ok) {
            log("KeyValueStore warning: a row for %s was not written: %s", m_file.c_str(),
                sqlite3_errmsg(m_db));
            sqlite3_exec(m_db, "ROLLBACK TO queued_row", nullptr, nullptr, nullptr);
        }
        sqlite3_exec(m_db, "RELEASE queued_row", nullptr, nullptr, nullptr);
    }
}

bool KeyValueStore::query(const char* sql, std::span<const StoreParam> params,
                          const std::function<void(std::span<const StoreCell>)>& onRow) const {
    std::lock_guard lock(m_mutex);
    if (!m_db) return false;
    Stmt s = prepare(m_db, sql);
    if (!s || !bindAll(s.get(), params)) {
        log("KeyValueStore warning: cannot read from %s: %s", m_file.c_str(), sqlite3_errmsg(m_db));
        return false;
    }
    std::vector<StoreCell> cells(static_cast<std::size_t>(sqlite3_column_count(s.get())));
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const int col = static_cast<int>(c);
            switch (sqlite3_column_type(s.get(), col)) {
                case SQLITE_NULL:
                    cells[c] = std::monostate{};
                    break;
                case SQLITE_INTEGER:
                    cells[c] = static_cast<std::int64_t>(sqlite3_column_int64(s.get(), col));
                    break;
                default: {
                    auto text = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), col));
                    cells[c] =
                        std::string(text ? text : "",
                                    static_cast<std::size_t>(sqlite3_column_bytes(s.get(), col)));
                }
            }
        }
        onRow(cells);
    }
    if (rc != SQLITE_DONE) {
        log("KeyValueStore warning: reading from %s failed: %s", m_file.c_str(),
            sqlite3_errmsg(m_db));
        return false;
    }
    return true;
}

bool KeyValueStore::commitPending(bool& committed, std::span<const StoreStatement> statements) {
    std::lock_guard lock(m_mutex);
    if (m_pending.empty() && m_rows.empty() && statements.empty()) return true;
    if (!m_db) {
        log("KeyValueStore warning: %zu writes not saved: no store file",
            m_pending.size() + m_rows.size() + statements.size());
        // Rows have no reader in memory; keeping them would only let them pile up.
        m_rows.clear();
        return false;
    }

    auto failed = [&](const char* step) {
        log("KeyValueStore warning: flush of %zu writes to %s failed at %s: %s", m_pending.size(),
            m_file.c_str(), step, sqlite3_errmsg(m_db));
        sqlite3_reset(m_upsert);
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };

    const int begun = sqlite3_step(m_begin);
    sqlite3_reset(m_begin);
    if (begun != SQLITE_DONE) return failed("begin");
    for (const auto& [key, value] : m_pending) {
        sqlite3_reset(m_upsert);
        sqlite3_bind_text(m_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(m_upsert, 2, value);
        if (sqlite3_step(m_upsert) != SQLITE_DONE) return failed("write");
    }
    sqlite3_reset(m_upsert);
    sqlite3_clear_bindings(m_upsert);
    writeQueuedRows();
    for (const StoreStatement& statement : statements) {
        Stmt s = prepare(m_db, statement.sql);
        if (!s || !bindAll(s.get(), statement.params)) return failed("prepare");
        int rc;
        while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) return failed("statement");
    }
    const int done = sqlite3_step(m_commit);
    sqlite3_reset(m_commit);
    if (done != SQLITE_DONE) return failed("commit");
    for (const auto& [key, value] : m_pending) {
        m_values.insert_or_assign(key, value);
    }
    m_pending.clear();
    m_rows.clear();
    committed = true;
    if (!statements.empty()) {
        std::string why;
        if (!loadAll(m_db, why)) {
            log("KeyValueStore warning: cannot read %s again: %s", m_file.c_str(), why.c_str());
        }
    }
    return true;
}

std::map<std::string, int> KeyValueStore::snapshot() const {
    std::lock_guard lock(m_mutex);
    std::map<std::string, int> all;
    for (const auto* values : {&m_values, &m_pending}) {
        for (const auto& [key, value] : *values) all.insert_or_assign(std::string(key), value);
    }
    return all;
}

}  // namespace engine
