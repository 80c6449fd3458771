/*
 * Blends a node's opacity from the value read at start to a fixed end value. FadeIn and FadeOut
 * only choose the end, 255 or 0, and share the rest.
 */
#include "engine/actions/FadeTo.hpp"

#include <cmath>

#include "engine/core/Ref.hpp"
#include "engine/scene/Node.hpp"

namespace engine {

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    return createAutoreleased<FadeTo>(duration, opacity);
}

FadeIn* FadeIn::create(float duration) { return createAutoreleased<FadeIn>(duration, 255); }

FadeOut* FadeOut::create(float duration) { return createAutoreleased<FadeOut>(duration, 0); }

bool FadeTo::init(float duration, std::uint8_t opacity) {
    ActionInterval::init(duration);
    m_end = opacity;
    return true;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!m_target) return;
    // The blend is done in float and rounded, not truncated: from 255 to 0 at t = 0.5, 127.5
    // becomes 128.
    float v = static_cast<float>(m_start) + (static_cast<float>(m_end) - m_start) * t;
    m_target->setOpacity(static_cast<std::uint8_t>(std::lround(v)));
}

}  // namespace engine
