/*
 * Turns a node by a fixed angle from the rotation read at start. The sum is not wrapped: starting
 * at 350 with a delta of 20, it passes 370 to the node at t = 1.
 */
#include "engine/actions/RotateBy.hpp"

#include "engine/core/Ref.hpp"
#include "engine/scene/Node.hpp"

namespace engine {

RotateBy* RotateBy::create(float duration, float deltaAngle) {
    return createAutoreleased<RotateBy>(duration, deltaAngle);
}

bool RotateBy::init(float duration, float deltaAngle) {
    ActionInterval::init(duration);
    m_delta = deltaAngle;
    return true;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
}

void RotateBy::update(float t) {
    if (m_target) m_target->setRotation(m_start + m_delta * t);
}

}  // namespace engine
