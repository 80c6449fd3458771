#include "engine/core/FrameCounter.hpp"

#include <atomic>

namespace engine {

namespace {
std::atomic<std::uint64_t> g_frame{0};
}

std::uint64_t currentFrame() { return g_frame.load(std::memory_order_relaxed); }
void setCurrentFrame(std::uint64_t frame) { g_frame.store(frame, std::memory_order_relaxed); }

}  // namespace engine
