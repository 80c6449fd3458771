/*
 * Puts a layer over SQLite's default VFS that counts writes and raises SIGKILL just before the
 * chosen one reaches the file. The layer is a copy of the default VFS with its open call replaced;
 * each database or journal opened through it gets a counting write method, which counts down the
 * number that killAt left in the shared state.
 */
#include "support/StoreWriteKiller.hpp"

#include <signal.h>
#include <sqlite3.h>

namespace test {

namespace {

struct State {
    sqlite3_vfs* real = nullptr;
    sqlite3_vfs hooked{};
    const sqlite3_io_methods* realMethods[2] = {nullptr, nullptr};
    sqlite3_io_methods methods[2]{};
    int writesLeft = 0;
    StoreWriteKiller::Files files = StoreWriteKiller::Files::Database;
};

State& state() {
    static State s;
    return s;
}

template <int Kind>  // 0 the database, 1 its journal
int countedWrite(sqlite3_file* f, const void* data, int n, sqlite3_int64 at) {
    State& s = state();
    const bool counts = Kind == 0 || s.files == StoreWriteKiller::Files::DatabaseAndJournal;
    // With writesLeft at 3, two writes go through and the third dies before xWrite. At 0 the
    // countdown is off.
    if (counts && s.writesLeft > 0 && --s.writesLeft == 0) raise(SIGKILL);
    return s.realMethods[Kind]->xWrite(f, data, n, at);
}

int hookedOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* out) {
    State& s = state();
    const int rc = s.real->xOpen(s.real, name, file, flags, out);
    if (rc != SQLITE_OK || !file->pMethods) return rc;
    const int kind = (flags & SQLITE_OPEN_MAIN_DB)        ? 0
                     : (flags & SQLITE_OPEN_MAIN_JOURNAL) ? 1
                                                          : -1;
    if (kind < 0) return rc;
    // The real method table is const, so a copy carries the hook; it is made once per kind and
    // shared by files opened later.
    if (!s.realMethods[kind]) {
        s.realMethods[kind] = file->pMethods;
        s.methods[kind] = *file->pMethods;
        s.methods[kind].xWrite = kind == 0 ? &countedWrite<0> : &countedWrite<1>;
    }
    file->pMethods = &s.methods[kind];
    return rc;
}

}  // namespace

void StoreWriteKiller::install() {
    State& s = state();
    // A second run would find the hook itself as the default VFS, and hookedOpen would then call
    // itself without end.
    if (s.real) return;
    s.real = sqlite3_vfs_find(nullptr);
    s.hooked = *s.real;
    s.hooked.zName = "kill-at-store-write";
    s.hooked.xOpen = &hookedOpen;
    sqlite3_vfs_register(&s.hooked, 1);
}

void StoreWriteKiller::killAt(int nth, Files files) {
    state().writesLeft = nth;
    state().files = files;
}

}  // namespace test
