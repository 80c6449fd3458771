#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/PoolAllocator.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// A value for one parameter of a statement: always bound, never pasted into the SQL.
using StoreParam = std::variant<std::int64_t, std::string_view>;
/// One column of a row read by `KeyValueStore::query`.
using StoreCell = std::variant<std::monostate, std::int64_t, std::string>;
/// One statement of `KeyValueStore::runTransaction`.
struct StoreStatement {
    const char* sql;
    std::vector<StoreParam> params;
};

/// Persistent integer store backed by SQLite. Writes since the last flush are held in
/// memory and commit together, as one transaction with synchronous=FULL, at `flush()`:
/// a crash or power loss keeps either the whole group or none of it. Reads see unflushed
/// writes. Destroying a store does not flush: unflushed writes are lost, nothing else.
///
/// Every call is safe from any thread (host callbacks write the store too), but a group is
/// only atomic if one thread makes all its writes and the flush; other threads should post
/// their writes to the frame loop.
class KeyValueStore {
public:
    /// The process-wide store used by the game; opened lazily as "store.sqlite" in the
    /// shared directory (default "data" under the current directory, created if missing).
    static KeyValueStore& shared();
    /// Where `shared()` opens its file. Call before the first use; a later call drops the
    /// open store (its unflushed writes with it) and the next `shared()` opens the new one.
    static void setSharedDirectory(const std::filesystem::path& dir);
    [[nodiscard]] static std::filesystem::path sharedDirectory();

    /// Told the file of every store after a flush committed writes, on the flushing thread
    /// (a host whose files live in memory copies them to lasting storage then). Must not
    /// call back into that store. Null (the default) for none.
    using CommitListener = void (*)(const std::filesystem::path& file);
    static void setCommitListener(CommitListener listener);

    /// Opens (creating it and its directory if needed) the store file. A file that cannot be
    /// opened, fails the integrity check or holds a foreign table under our name is moved
    /// aside to "<file>.corrupt-N" (never deleted), a warning is logged, and a fresh store
    /// starts. A sound file that also holds schema no store makes (a trigger, a view) goes
    /// to "<file>.corrupt-N" too, and one SQLite cannot write (read-only file or header) to
    /// "<file>.readonly-N"; the fresh store then starts from a copy of it. When
    /// even that fails the store runs in memory only, with those values if it could read
    /// them: reads and writes work, `flush()` returns false.
    explicit KeyValueStore(std::filesystem::path file);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    [[nodiscard]] int getIntegerForKey(std::string_view key, int defaultValue = 0) const;
    void setIntegerForKey(std::string_view key, int value);
    /// Commits every write since the last flush atomically. Returns false (and logs) when
    /// the commit failed; the writes stay pending for the next flush.
    bool flush();

    // Tables of the caller's own beside the key-value table, in the same file. The SQL is
    // the caller's constant text; outside values only ever arrive as parameters.

    /// Queues an integer row write (`sql` with ?1..?N, N at most kMaxRowParams) for the next
    /// flush, in the same transaction as the keys, so a crash keeps both or neither. A row
    /// that fails (its table missing or damaged) is logged and dropped, and the keys still
    /// commit: a table of the caller's never stops the store. `sql` must outlive the flush.
    static constexpr std::size_t kMaxRowParams = 12;
    void queueRow(const char* sql, std::span<const std::int64_t> params);
    /// Commits the pending keys, the queued rows and `statements` together now, all or none
    /// (a failing statement rolls everything back; the keys and rows stay pending). The
    /// statements may rewrite the key-value table: the keys are read again afterwards.
    bool runTransaction(std::span<const StoreStatement> statements);
    /// Runs a read and hands every row to `onRow`. False (and logs once per call) when the
    /// statement fails, as on a missing or damaged table, or without a store file.
    bool query(const char* sql, std::span<const StoreParam> params,
               const std::function<void(std::span<const StoreCell>)>& onRow) const;

    /// Every stored key with its value, pending writes included (for state dumps).
    [[nodiscard]] std::map<std::string, int> snapshot() const;
    [[nodiscard]] const std::filesystem::path& file() const { return m_file; }
    /// Path the damaged file was moved to at open (or, for a journal that was not written
    /// for the file, where the journal went, as "<path>-journal", beside a copy of the
    /// file), or empty.
    [[nodiscard]] const std::filesystem::path& quarantinedFile() const { return m_quarantined; }
    /// False when the store could not get a file it can write and keeps its values in memory
    /// only.
    [[nodiscard]] bool isPersistent() const { return m_db != nullptr; }
    /// Why the store keeps its values in memory only ("cannot create FILE (why)"); empty
    /// while it has a file.
    [[nodiscard]] const std::string& memoryOnlyReason() const { return m_memoryOnlyReason; }
    /// Whether a store that falls back to memory at open logs why (the default). A host that
    /// tells the player itself turns it off and says memoryOnlyReason() in its own words,
    /// so the terminal gets one message. Takes effect for stores opened after the call.
    static void setLogsMemoryOnly(bool on);

private:
    // Unwritable: sound, but SQLite will not write it; NotOurs: sound, with schema the store
    // did not make. Both with their values read when they could be.
    enum class OpenResult { Ok, Damaged, Busy, Unwritable, NotOurs };

    void open();
    /// Logs (unless turned off) and keeps why the store runs in memory only.
    void memoryOnly(const char* format, ...) __attribute__((format(printf, 2, 3)));
    OpenResult tryOpen(std::string& why);
    /// A temporary folder of our own, removed with what is in it at the end of its scope.
    class ScratchFolder {
    public:
        ScratchFolder() = default;
        ~ScratchFolder();
        ScratchFolder(const ScratchFolder&) = delete;
        ScratchFolder& operator=(const ScratchFolder&) = delete;
        bool make();
        [[nodiscard]] const std::filesystem::path& path() const { return m_path; }

    private:
        std::filesystem::path m_path;
    };

    /// Moves a file that opened as Unwritable or NotOurs aside and starts a fresh store from
    /// a copy of it (its triggers and views left out), or keeps its values in memory when
    /// nothing can be moved.
    void rebuildFromValues(OpenResult result, const std::string& why);
    /// Copies the file and its journal into `scratch`, where SQLite replays the journal, and
    /// reads the values there; `source` becomes the copy.
    bool copyWithJournal(ScratchFolder& scratch, std::filesystem::path& source, std::string& why);
    /// Writes a fresh database at `to` with everything `from` holds.
    static bool copyDatabase(const std::filesystem::path& from, const std::filesystem::path& to,
                             bool dropForeignSchema, std::string& why);
    bool loadAll(sqlite3* db, std::string& why);
    /// Gives a store without an identity one, so that journals of other stores can be told
    /// apart from its own (see RollbackJournal).
    void giveIdentity();
    /// Has SQLite make what a write needs now, leaving the file as it is. SQLITE_OK, or the
    /// error that stopped the write.
    int warmUpWrites();
    /// Moves a hot journal that was not written for the file aside, with a copy of the file,
    /// before SQLite replays it. False when it should be moved and cannot be.
    bool setAsideForeignJournal();
    bool commitPending(bool& committed, std::span<const StoreStatement> statements = {});
    /// Runs the queued rows inside the open transaction, each under a savepoint.
    void writeQueuedRows();
    void notifyCommitted();
    bool moveAside(const char* suffix);
    [[nodiscard]] std::filesystem::path freeQuarantineName(const char* suffix) const;
    void close();

    std::filesystem::path m_file;
    std::filesystem::path m_quarantined;
    std::string m_memoryOnlyReason;
    sqlite3* m_db = nullptr;
    bool m_loaded = false;  // the values of the file tried last were read
    // Prepared once and reused by every flush, so a flush parses no SQL.
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_commit = nullptr;
    mutable std::mutex m_mutex;
    // Pooled, as a write in the middle of a round (a visit, an ad's count) and its flush
    // must not reach the heap.
    using Values =
        std::map<PoolString, int, std::less<>, PoolAllocator<std::pair<const PoolString, int>>>;
    Values m_values;   // committed values
    Values m_pending;  // written since the last flush
    struct QueuedRow {
        const char* sql;
        std::array<std::int64_t, kMaxRowParams> params;
        std::size_t count;
    };
    std::vector<QueuedRow, PoolAllocator<QueuedRow>> m_rows;  // written at the next flush
};

}  // namespace engine
