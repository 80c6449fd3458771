#include "engine/platform/sdl/KeyTilt.hpp"

#include <algorithm>
#include <cstdlib>

namespace engine {

namespace {
// Full tilt in steps that both rates divide, so ramping and settling land on 0 and 1 g.
constexpr int kFull = KeyTilt::kRampFrames * KeyTilt::kSettleFrames;
constexpr int kRampSteps = kFull / KeyTilt::kRampFrames;
constexpr int kSettleSteps = kFull / KeyTilt::kSettleFrames;

int sign(int v) { return (v > 0) - (v < 0); }
}  // namespace

void KeyTilt::setHeld(int side) { m_held = std::clamp(side, -1, 1); }

float KeyTilt::step() {
    if (m_held != 0 && sign(m_steps) != -m_held) {
        // Away from level, towards the held side.
        m_steps = std::clamp(m_steps + m_held * kRampSteps, -kFull, kFull);
    } else if (m_steps != 0) {
        // Back towards level: let go, or the other key pressed while still tilted. It
        // stops at level; the other side's ramp starts on the next frame.
        const int back = std::min(kSettleSteps, std::abs(m_steps));
        m_steps -= sign(m_steps) * back;
    }
    return value();
}

float KeyTilt::value() const { return static_cast<float>(m_steps) / static_cast<float>(kFull); }

void KeyTilt::reset() {
    m_held = 0;
    m_steps = 0;
}

}  // namespace engine
