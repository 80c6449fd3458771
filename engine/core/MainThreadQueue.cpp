/*
 * Collects functions under a mutex and runs them in batches on the thread that calls runPending().
 */
#include "engine/core/MainThreadQueue.hpp"

namespace engine {

MainThreadQueue& MainThreadQueue::shared() {
    static MainThreadQueue q;
    return q;
}

void MainThreadQueue::post(std::function<void()> fn) {
    std::lock_guard lock(m_mutex);
    m_pending.push_back(std::move(fn));
}

void MainThreadQueue::runPending() {
    {
        std::lock_guard lock(m_mutex);
        if (m_pending.empty()) return;
        // Swapping lets the batch run unlocked, so a function may call post() without deadlocking.
        m_running.swap(m_pending);
    }
    for (auto& fn : m_running) fn();
    m_running.clear();
}

bool MainThreadQueue::empty() const {
    std::lock_guard lock(m_mutex);
    return m_pending.empty();
}

}  // namespace engine
