/*
 * Reuses MoveBy with a delta worked out at start.
 */
#include "engine/actions/MoveTo.hpp"

#include "engine/core/Ref.hpp"
#include "engine/scene/Node.hpp"

namespace engine {

MoveTo* MoveTo::create(float duration, Vec2 position) {
    return createAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, Vec2 position) {
    MoveBy::init(duration, Vec2{});
    m_end = position;
    return true;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Needs the m_start just set by the base call; the zero delta from init() is only a
    // placeholder.
    m_delta = m_end - m_start;
}

}  // namespace engine
