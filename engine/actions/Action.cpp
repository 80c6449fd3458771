/*
 * Keeps the clock of timed actions: step() adds the frame time and passes update() the elapsed
 * share.
 */
#include "engine/actions/Action.hpp"

#include <algorithm>

namespace engine {

namespace {
constexpr double kEps = 1e-6;
}

bool ActionInterval::init(float duration) {
    m_duration = duration;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_elapsed = 0.0;
}

// The tolerance absorbs rounding, so sixty steps of 1/60 finish a one-second action.
bool ActionInterval::isDone() const { return m_elapsed + kEps >= m_duration; }

void ActionInterval::step(float dt) {
    m_elapsed += dt;
    // A zero duration goes straight to 1, avoiding a division by zero.
    float t = m_duration <= kEps
                  ? 1.0f
                  : static_cast<float>(std::min(1.0, (m_elapsed + kEps) / m_duration));
    if (t > 1.0f) t = 1.0f;
    update(isDone() ? 1.0f : std::min(t, 1.0f));
}

}  // namespace engine
