#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

/// Functions handed to the frame-loop thread from any thread. The director runs what was
/// posted at the start of the next frame, before input, in the order posted.
///
/// It holds at most kCapacity functions: a host that floods callbacks between two frames
/// gets `false` from `post()` once it is full, and the function is destroyed, not run. It
/// closes once (`close()`, and at the process's exit): from then on nothing posted runs,
/// `post()` says so with `false`, and what was still waiting is destroyed uncalled.
class MainThreadQueue {
public:
    /// Far more than any host posts between two frames (one per callback), and a bound on
    /// what a runaway host makes the game hold.
    static constexpr std::size_t kCapacity = 4096;

    /// The process-wide queue. It is never destroyed, so host threads that still post while
    /// the process exits find it closed, not gone.
    static MainThreadQueue& shared();

    MainThreadQueue() = default;
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    /// Any thread. True when `fn` will run on the frame loop; false when the queue is full
    /// or closed, and `fn` is then destroyed before this returns (the first refusal of a run
    /// of them is logged).
    bool post(std::function<void()> fn);
    /// Frame-loop thread: runs and removes everything posted so far. Functions posted
    /// while running wait for the next call. Does nothing once closed.
    void runPending();
    /// Any thread: stops the queue. Waits for functions already running on the frame loop
    /// (unless called from one of them) and returns how many waiting ones it destroyed
    /// uncalled. Later calls do nothing and return 0.
    std::size_t close();
    [[nodiscard]] bool empty() const;
    [[nodiscard]] bool closed() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_idle;
    std::vector<std::function<void()>> m_pending;
    std::vector<std::function<void()>> m_running;
    bool m_closed = false;
    bool m_runningNow = false;
    std::thread::id m_runner;
    std::size_t m_refused = 0;  // since the last run, for the log
};

}  // namespace engine
