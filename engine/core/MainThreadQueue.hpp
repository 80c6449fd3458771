#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

/// Functions handed to the frame-loop thread from any thread. The director runs what was
/// posted at the start of the next frame, before input, in the order posted.
class MainThreadQueue {
public:
    static MainThreadQueue& shared();

    /// Any thread.
    void post(std::function<void()> fn);
    /// Frame-loop thread: runs and removes everything posted so far. Functions posted
    /// while running wait for the next call.
    void runPending();
    [[nodiscard]] bool empty() const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::function<void()>> m_pending;
    std::vector<std::function<void()>> m_running;
};

}  // namespace engine
