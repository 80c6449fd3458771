/*
 * Starts its actions together and drives each from the same elapsed time, scaled to that action's
 * own duration. Shorter actions get their final update and stop() early, while the longest sets
 * the length of the whole.
 */
#include "engine/actions/Spawn.hpp"

#include <algorithm>

namespace engine {

namespace {
constexpr double kTimeEps = 1e-4;
}

Spawn* Spawn::createWithList(std::initializer_list<FiniteTimeAction*> actions) {
    return createAutoreleased<Spawn>(actions);
}

bool Spawn::init(std::initializer_list<FiniteTimeAction*> actions) {
    m_parts.reserve(actions.size());
    float longest = 0.0f;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        m_parts.push_back(Part{Ref<FiniteTimeAction>(a), false});
        longest = std::max(longest, a->getDuration());
    }
    ActionInterval::init(longest);
    return true;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (auto& p : m_parts) {
        p.finished = false;
        p.action->startWithTarget(target);
    }
}

void Spawn::update(float t) {
    const double time = static_cast<double>(t) * m_duration;
    for (auto& p : m_parts) {
        if (m_cancelled || !m_target) return;
        if (p.finished) continue;
        const double dur = p.action->getDuration();
        // With parts of 1 s and 2 s, t = 0.75 gives time 1.5: the first finishes, the second gets
        // 0.75.
        if (dur <= 0.0 || time + kTimeEps >= dur) {
            // Set before the calls below, so a stop() reached from inside them does not stop this
            // part again.
            p.finished = true;
            p.action->update(1.0f);
            p.action->stop();
        } else {
            p.action->update(static_cast<float>(std::clamp(time / dur, 0.0, 1.0)));
        }
    }
}

void Spawn::stop() {
    for (auto& p : m_parts) {
        if (!p.finished) p.action->stop();
    }
    ActionInterval::stop();
}

void Spawn::markCancelled() {
    ActionInterval::markCancelled();
    for (auto& p : m_parts) p.action->markCancelled();
}

}  // namespace engine
