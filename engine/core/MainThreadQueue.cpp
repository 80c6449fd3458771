/*
 * Two vectors carry the work: post() appends to m_pending under the mutex, and runPending() swaps
 * that batch into m_running and calls it with the mutex released, so a posted function may itself
 * post or close. close() shuts the intake, waits on m_idle for a batch in progress, then drops
 * what is left.
 */
#include "engine/core/MainThreadQueue.hpp"

#include <cstdlib>
#include <utility>

#include "engine/core/Log.hpp"

namespace engine {

MainThreadQueue& MainThreadQueue::shared() {
    // Never destroyed: a host thread may post while the process runs its exit handlers.
    // Closed at exit instead, before the statics that posted functions use are destroyed.
    static MainThreadQueue* q = [] {
        auto* made = new MainThreadQueue;
        std::atexit([] { shared().close(); });
        return made;
    }();
    return *q;
}

bool MainThreadQueue::post(std::function<void()> fn) {
    bool firstRefusal = false;
    bool closed = false;
    {
        std::lock_guard lock(m_mutex);
        if (!m_closed && m_pending.size() < kCapacity) {
            m_pending.push_back(std::move(fn));
            return true;
        }
        closed = m_closed;
        // Post-increment makes only the first refusal since the last runPending() true here; with
        // 5 refusals, one is logged at once and the next run reports all 5.
        firstRefusal = m_refused++ == 0;
    }
    if (firstRefusal) {
        log("MainThreadQueue warning: a posted function was not taken (%s); it is not run",
            closed ? "the game has ended" : "too many are waiting for the frame loop");
    }
    fn = nullptr;  // destroyed here, on the posting thread, outside the lock
    return false;
}

void MainThreadQueue::runPending() {
    std::size_t refused = 0;
    {
        std::lock_guard lock(m_mutex);
        if (m_closed) return;
        refused = std::exchange(m_refused, 0);
        if (!m_pending.empty()) {
            // m_running was cleared by the previous run, so the swap leaves m_pending empty and
            // both vectors keep their storage for reuse.
            m_running.swap(m_pending);
            m_runningNow = true;
            m_runner = std::this_thread::get_id();
        }
    }
    if (refused > 0) log("MainThreadQueue warning: %zu posted functions were not taken", refused);
    if (m_running.empty()) return;
    for (auto& fn : m_running) fn();
    m_running.clear();
    {
        std::lock_guard lock(m_mutex);
        m_runningNow = false;
    }
    m_idle.notify_all();
}

std::size_t MainThreadQueue::close() {
    std::vector<std::function<void()>> dropped;
    {
        std::unique_lock lock(m_mutex);
        if (m_closed) return 0;
        m_closed = true;
        // A posted function that calls close() is on the runner thread; waiting there would
        // deadlock, since m_runningNow clears only after it returns.
        if (m_runner != std::this_thread::get_id()) {
            m_idle.wait(lock, [this] { return !m_runningNow; });
        }
        // Swapped out so the functions' destructors run after the mutex is released.
        dropped.swap(m_pending);
    }
    if (!dropped.empty()) {
        log("MainThreadQueue: closed with %zu posted functions not run", dropped.size());
    }
    return dropped.size();
}

bool MainThreadQueue::empty() const {
    std::lock_guard lock(m_mutex);
    return m_pending.empty();
}

bool MainThreadQueue::closed() const {
    std::lock_guard lock(m_mutex);
    return m_closed;
}

}  // namespace engine
