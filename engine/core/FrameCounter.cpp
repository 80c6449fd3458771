/*
 * Keeps two process-wide frame numbers in relaxed atomics, which give whole values but no ordering
 * with other data. driverFrame() falls back to the engine's count until a driver reports one.
 */
#include "engine/core/FrameCounter.hpp"

#include <atomic>

namespace engine {

namespace {
std::atomic<std::uint64_t> g_frame{0};
std::atomic<bool> g_driven{false};
std::atomic<std::uint64_t> g_driverFrame{0};
}  // namespace

std::uint64_t currentFrame() { return g_frame.load(std::memory_order_relaxed); }
void setCurrentFrame(std::uint64_t frame) { g_frame.store(frame, std::memory_order_relaxed); }

std::uint64_t driverFrame() {
    return g_driven.load(std::memory_order_relaxed) ? g_driverFrame.load(std::memory_order_relaxed)
                                                    : currentFrame();
}

// One-way switch: after the first call, even with 0, driverFrame() no longer follows
// currentFrame().
void setDriverFrame(std::uint64_t frame) {
    g_driverFrame.store(frame, std::memory_order_relaxed);
    g_driven.store(true, std::memory_order_relaxed);
}

}  // namespace engine
