/*
 * Drives an inner action through step() and starts it again whenever it is done. It works on
 * elapsed time rather than progress, because the loop as a whole has no end.
 */
#include "engine/actions/RepeatForever.hpp"

#include <algorithm>

namespace engine {

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return createAutoreleased<RepeatForever>(action);
}

bool RepeatForever::init(ActionInterval* action) {
    if (!action) return false;
    m_inner = action;
    ActionInterval::init(action->getDuration());
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    m_inner->step(dt);
    // The inner step may have ended this action, so it must not be restarted.
    if (m_cancelled || !m_target) return;
    if (m_inner->isDone()) {
        // Read before the restart. A 1.0 s action at 1.25 s passes 0.25 s on to its next run,
        // which keeps the loop's rhythm.
        const double over = std::max(0.0, m_inner->getElapsed() - m_inner->getDuration());
        m_inner->stop();
        m_inner->startWithTarget(m_target);
        m_inner->step(static_cast<float>(over));
    }
}

void RepeatForever::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

void RepeatForever::markCancelled() {
    ActionInterval::markCancelled();
    m_inner->markCancelled();
}

}  // namespace engine
