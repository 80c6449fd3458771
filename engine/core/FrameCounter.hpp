#pragma once

#include <cstdint>

namespace engine {

/// Number of the frame being run (0 before the first). Logs stamp their entries with it.
/// Advanced only by the director. Frame-loop thread.
[[nodiscard]] std::uint64_t currentFrame();
void setCurrentFrame(std::uint64_t frame);

/// The frame as whoever drives the loop counts it (the desktop runner's script frame).
/// Unlike `currentFrame()` it goes on while the director is stopped in the background,
/// so a log entry made there still says when it happened. Until a driver sets it, it
/// follows `currentFrame()`.
[[nodiscard]] std::uint64_t driverFrame();
void setDriverFrame(std::uint64_t frame);

}  // namespace engine
