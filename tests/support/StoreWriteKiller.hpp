#pragma once

// Makes a child process die by SIGKILL at its n-th write to an SQLite database file (or to
// a database or its journal): a crash at an exact point of a commit. It hooks the files that
// SQLite opens after `install()`; `killAt` counts from the next write on. For children only:
// the hook stays for the rest of the process.

namespace test {

class StoreWriteKiller {
public:
    enum class Files { Database, DatabaseAndJournal };

    static void install();
    /// Dies at the `nth` write from now on (0: never).
    static void killAt(int nth, Files files = Files::Database);
};

}  // namespace test
