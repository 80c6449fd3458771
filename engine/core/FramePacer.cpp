#include "engine/core/FramePacer.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A frame interval this close to a whole number of half steps is taken as exactly that:
// the display's rhythm without the timestamp's rounding (a clock in whole milliseconds
// is 0.67 ms off) and jitter. Narrow enough that no common display rate (50, 72, 75, 90,
// 100, 144 Hz) passes for 60 or 120 Hz.
constexpr double kSnapMs = 0.75;
// Owed time from three quarters of a step on runs the step, so a frame a little early
// still takes its step and jitter never turns one step into none followed by two.
constexpr double kSlackSteps = 0.25;
// On a steady display the time left over drifts back toward a whole number of half steps,
// the middle of the band where jitter changes nothing, by at most this share of a step a
// frame (the game runs up to 1.5 % off real time while it does, which nobody sees). It
// lands off the middle after a late frame.
constexpr double kRecentreSteps = 1.0 / 64.0;
// A longer gap between frames is a pause (a hidden page, a stopped debugger), not lag.
constexpr double kPauseMs = 250.0;

}  // namespace

FramePacer::FramePacer(double stepMs, int maxSteps)
    : m_stepMs(stepMs), m_maxSteps(std::max(1, maxSteps)) {}

int FramePacer::advance(double timestampMs) {
    if (!m_started || timestampMs - m_lastMs > kPauseMs) {
        m_started = true;
        m_lastMs = timestampMs;
        m_owedMs = 0.0;
        return 1;
    }
    double elapsed = std::max(0.0, timestampMs - m_lastMs);
    m_lastMs = timestampMs;
    const double half = 0.5 * m_stepMs;
    const double halves = std::round(elapsed / half);
    const bool steady = halves >= 1.0 && std::fabs(elapsed - halves * half) <= kSnapMs;
    if (steady) elapsed = halves * half;
    m_owedMs += elapsed;
    // The tiny extra keeps a leftover of exactly minus the slack, less a rounding error,
    // from counting as a step short.
    const int steps = static_cast<int>(std::floor(m_owedMs / m_stepMs + kSlackSteps + 1e-9));
    if (steps > m_maxSteps) {
        // Too far behind to catch up without a visible rush: the rest is let go.
        m_owedMs = 0.0;
        return m_maxSteps;
    }
    m_owedMs -= steps * m_stepMs;
    if (steady) {
        const double middle = std::round(m_owedMs / half) * half;
        const double pull = kRecentreSteps * m_stepMs;
        m_owedMs += std::clamp(middle - m_owedMs, -pull, pull);
    }
    return steps;
}

}  // namespace engine
