/*
 * Maps overall progress onto consecutive runs of one inner action, restarting it between runs.
 * m_done counts the finished runs.
 */
#include "engine/actions/Repeat.hpp"

#include <cmath>

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return createAutoreleased<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!action || times == 0) return false;
    m_inner = action;
    m_times = times;
    ActionInterval::init(action->getDuration() * static_cast<float>(times));
    return true;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_done = 0;
    m_inner->startWithTarget(target);
}

void Repeat::update(float t) {
    // Progress in runs, with a small margin for rounding. With 3 times, t = 0.5 gives 1.5: one run
    // is finished and the next gets 0.5. A large step can finish several runs in this loop.
    const double total = static_cast<double>(t) * m_times + 1e-6;
    while (m_done < m_times && static_cast<double>(m_done + 1) <= total) {
        m_inner->update(1.0f);
        m_inner->stop();
        // The inner action may have cancelled this one or cleared its target.
        if (m_cancelled || !m_target) return;
        ++m_done;
        if (m_done < m_times) m_inner->startWithTarget(m_target);
    }
    if (m_done < m_times) {
        m_inner->update(static_cast<float>(total - m_done));
    }
}

void Repeat::stop() {
    // After the last run update() has already stopped the inner action.
    if (m_done < m_times) m_inner->stop();
    ActionInterval::stop();
}

void Repeat::markCancelled() {
    ActionInterval::markCancelled();
    m_inner->markCancelled();
}

}  // namespace engine
