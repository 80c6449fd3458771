#pragma once

#include <filesystem>
#include <optional>
#include <string>

/// Keeps a second copy of the game off a data folder that a running copy uses. Each copy
/// reads the store at start and saves from what it holds, so two on one folder take each
/// other's progress back. The lock is a POSIX record lock on "store.lock" in the folder:
/// the system drops it when the process ends in any way (a crash, SIGKILL), and a child
/// forked for a message box does not inherit it.
class DataFolderLock {
public:
    static constexpr const char* kLockFile = "store.lock";

    /// Tries to take the lock on `folder` (which must exist). Does not wait.
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    /// True when another process holds the lock; this copy must not use the folder.
    [[nodiscard]] bool heldElsewhere() const { return m_holder.has_value(); }
    /// The process that holds it, when the system says (0 when it does not).
    [[nodiscard]] long holder() const { return m_holder.value_or(0); }
    /// True when this process holds the lock. False also when no lock file can be made (a
    /// folder nobody may write): nothing can be saved there by any copy then.
    [[nodiscard]] bool held() const { return m_fd >= 0 && !m_holder; }

private:
    int m_fd = -1;
    std::optional<long> m_holder;
};
