#include "desktop/DataFolderLock.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    const auto file = folder / kLockFile;
    m_fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m_fd < 0) return;
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (::fcntl(m_fd, F_SETLK, &whole) == 0) return;
    if (errno == EACCES || errno == EAGAIN) {
        struct flock probe {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        const bool known = ::fcntl(m_fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
        m_holder = known ? static_cast<long>(probe.l_pid) : 0L;
    }
    // Not held either way; a file system without locks is taken as one without rivals.
    if (!m_holder) {
        ::close(m_fd);
        m_fd = -1;
    }
}

DataFolderLock::~DataFolderLock() {
    // Closing the file drops the lock.
    if (m_fd >= 0) ::close(m_fd);
}
