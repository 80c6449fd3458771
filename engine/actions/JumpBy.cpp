/*
 * Adds a parabolic hop to a straight move, both measured from the position saved at start. JumpTo
 * works out its delta when it starts, so it can be created before the start position is known.
 */
#include "engine/actions/JumpBy.hpp"

#include <cmath>

#include "engine/core/Ref.hpp"
#include "engine/scene/Node.hpp"

namespace engine {

JumpBy* JumpBy::create(float duration, Vec2 delta, float height, unsigned jumps) {
    return createAutoreleased<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, Vec2 delta, float height, unsigned jumps) {
    ActionInterval::init(duration);
    m_delta = delta;
    m_height = height;
    // At least one hop is kept.
    m_jumps = jumps == 0 ? 1 : jumps;
    return true;
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void JumpBy::update(float t) {
    if (!m_target) return;
    // Progress within the current hop: with 2 jumps, t = 0.25 gives 0.5, where 4 * 0.5 * 0.5 = 1
    // reaches the full height.
    float frac = std::fmod(t * static_cast<float>(m_jumps), 1.0f);
    // Ends the last hop on the ground.
    if (t >= 1.0f) frac = 0.0f;
    float y = m_height * 4.0f * frac * (1.0f - frac) + m_delta.y * t;
    m_target->setPosition(m_start + Vec2{m_delta.x * t, y});
}

JumpTo* JumpTo::create(float duration, Vec2 position, float height, unsigned jumps) {
    auto* j = new JumpTo();
    j->init(duration, Vec2{}, height, jumps);
    j->m_end = position;
    j->autorelease();
    return j;
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    m_delta = m_end - m_start;
}

}  // namespace engine
