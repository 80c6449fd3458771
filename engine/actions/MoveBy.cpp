/*
 * Moves a node in a straight line from the position saved at start. Each update computes the
 * position afresh from m_start, so rounding does not build up from step to step.
 */
#include "engine/actions/MoveBy.hpp"

#include "engine/core/Ref.hpp"
#include "engine/scene/Node.hpp"

namespace engine {

MoveBy* MoveBy::create(float duration, Vec2 delta) {
    return createAutoreleased<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, Vec2 delta) {
    ActionInterval::init(duration);
    m_delta = delta;
    return true;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void MoveBy::update(float t) {
    if (m_target) m_target->setPosition(m_start + m_delta * t);
}

}  // namespace engine
