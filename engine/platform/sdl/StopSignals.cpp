#include "engine/platform/sdl/StopSignals.hpp"

#if !defined(__EMSCRIPTEN__)
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif
#endif

#include <atomic>
#include <cerrno>
#include <mutex>
#include <new>

#include "engine/core/Log.hpp"

namespace engine {

#if !defined(__EMSCRIPTEN__)

namespace {

/// What the program and a message box's child both see: the child is a forked copy, so
/// this lives in memory mapped shared between them.
struct Shared {
    std::atomic<int> stop{0};
    /// The message box's child while a box is up, else 0.
    std::atomic<pid_t> dialog{0};
};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<pid_t>::is_always_lock_free,
              "the signal handler and the forked child need lock-free atomics");

Shared* g_shared = nullptr;
pid_t g_owner = 0;
/// A message box is being shown: a fork now is its child (only the frame-loop thread
/// shows boxes, and nothing else forks meanwhile).
std::atomic<bool> g_boxOpening{false};

void onStop(int) {
    const int savedErrno = errno;
    if (getpid() != g_owner) {
        // A box's child caught it before it had put back the default: end as that would.
        _exit(1);
    }
    // The stop is marked before the child is looked up, and the child publishes itself
    // before it looks at the mark, so one of the two always sees the other.
    g_shared->stop.store(1);
    const pid_t child = g_shared->dialog.load();
    if (child > 0) kill(child, SIGTERM);
    errno = savedErrno;
}

void inForkedChild() {
    if (!g_boxOpening.load()) return;
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGTERM, &dfl, nullptr);
    sigaction(SIGINT, &dfl, nullptr);
    sigaction(SIGHUP, &dfl, nullptr);
#if defined(__linux__)
    // A box left on screen by a program killed outright answers nobody.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != g_owner) _exit(1);
#endif
    g_shared->dialog.store(getpid());
    if (g_shared->stop.load() != 0) _exit(1);
}

template <class Show>
bool guarded(Show show) {
    if (!g_shared) return show();
    if (StopSignals::requested()) return false;
    g_boxOpening.store(true);
    const bool shown = show();
    g_boxOpening.store(false);
    g_shared->dialog.store(0);
    return shown && !StopSignals::requested();
}

}  // namespace

void StopSignals::install() {
    static std::once_flag once;
    std::call_once(once, [] {
        void* page = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE,
                          MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (page == MAP_FAILED) {
            log("stop signals: no shared page; SDL's own handlers stay");
            return;
        }
        g_shared = new (page) Shared();
        g_owner = getpid();
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        pthread_atfork(nullptr, nullptr, &inForkedChild);
        struct sigaction sa {};
        sa.sa_handler = &onStop;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &sa, nullptr);
        sigaction(SIGINT, &sa, nullptr);
        // The terminal the game was started from closing.
        sigaction(SIGHUP, &sa, nullptr);
    });
}

bool StopSignals::requested() { return g_shared && g_shared->stop.load() != 0; }

#else  // a browser page has no signals and no forked boxes

namespace {
template <class Show>
bool guarded(Show show) {
    return show();
}
}  // namespace

void StopSignals::install() {}
bool StopSignals::requested() { return false; }

#endif

bool StopSignals::showSimpleMessageBox(Uint32 flags, const char* title, const char* message,
                                       SDL_Window* window) {
    return guarded([&] { return SDL_ShowSimpleMessageBox(flags, title, message, window) == 0; });
}

}  // namespace engine
