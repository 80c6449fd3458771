#include "engine/actions/RotateTo.hpp"

#include <cmath>

#include "engine/core/Ref.hpp"
#include "engine/scene/Node.hpp"

namespace engine {

RotateTo* RotateTo::create(float duration, float angle) {
    return createAutoreleased<RotateTo>(duration, angle);
}

bool RotateTo::init(float duration, float angle) {
    RotateBy::init(duration, 0);
    m_end = angle;
    return true;
}

void RotateTo::startWithTarget(Node* target) {
    RotateBy::startWithTarget(target);
    // Normalise the start into (-360, 360) and take the shorter way to the end angle.
    m_start = std::fmod(m_start, 360.0f);
    float diff = m_end - m_start;
    if (diff > 180.0f) diff -= 360.0f;
    if (diff < -180.0f) diff += 360.0f;
    m_delta = diff;
}

}  // namespace engine
