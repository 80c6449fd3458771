#pragma once

#include <cstdint>

namespace engine {

/// Number of the frame being run (0 before the first). Logs stamp their entries with it.
/// Advanced only by the director. Frame-loop thread.
[[nodiscard]] std::uint64_t currentFrame();
void setCurrentFrame(std::uint64_t frame);

}  // namespace engine
