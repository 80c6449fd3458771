#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

struct sqlite3;

namespace engine {

/// Persistent integer store backed by SQLite. Writes since the last flush are held in
/// memory and commit together, as one transaction with synchronous=FULL, at `flush()`:
/// a crash or power loss keeps either the whole group or none of it. Reads see unflushed
/// writes. Frame-loop thread only.
class KeyValueStore {
public:
    /// The process-wide store used by the game; opened lazily in the configured directory.
    static KeyValueStore& shared();
    /// Where `shared()` opens its file ("store.sqlite" in that directory). Call before the
    /// first use; later calls close and reopen.
    static void setSharedDirectory(const std::filesystem::path& dir);

    /// Opens (creating if needed) the store file. A file that cannot be opened or fails
    /// the integrity check is moved aside (renamed, never deleted), a warning is logged,
    /// and a fresh store starts.
    explicit KeyValueStore(std::filesystem::path file);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    [[nodiscard]] int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    void setIntegerForKey(const std::string& key, int value);
    /// Commits every write since the last flush atomically. Returns false (and logs) when
    /// the commit failed; the writes stay pending for the next flush.
    bool flush();

    /// Every stored key with its value, pending writes included (for state dumps).
    [[nodiscard]] std::map<std::string, int> snapshot() const;
    [[nodiscard]] const std::filesystem::path& file() const { return m_file; }
    /// Path the damaged file was moved to at open, or empty.
    [[nodiscard]] const std::filesystem::path& quarantinedFile() const { return m_quarantined; }

private:
    bool open();
    void loadAll();

    std::filesystem::path m_file;
    std::filesystem::path m_quarantined;
    sqlite3* m_db = nullptr;
    std::map<std::string, int> m_values;   // committed values
    std::map<std::string, int> m_pending;  // written since the last flush
};

}  // namespace engine
