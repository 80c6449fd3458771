/*
 * Flashes a node by deriving its visibility from progress alone. The visibility found at start is
 * saved and put back in stop().
 */
#include "engine/actions/Blink.hpp"

#include <cmath>

#include "engine/core/Ref.hpp"
#include "engine/scene/Node.hpp"

namespace engine {

Blink* Blink::create(float duration, unsigned times) {
    return createAutoreleased<Blink>(duration, times);
}

bool Blink::init(float duration, unsigned times) {
    ActionInterval::init(duration);
    // Zero would make the slice in update() a division by zero, so it counts as one blink.
    m_times = times == 0 ? 1 : times;
    return true;
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_originalVisible = target->isVisible();
}

void Blink::update(float t) {
    if (!m_target || isDone()) return;
    // Each blink is one slice: hidden in its first half, shown in its second.
    float slice = 1.0f / static_cast<float>(m_times);
    // With m_times = 2 a slice is 0.5: t = 0.6 leaves 0.1 and hides the node, t = 0.8 leaves 0.3
    // and shows it.
    float m = std::fmod(t, slice);
    m_target->setVisible(m > slice / 2.0f);
}

void Blink::stop() {
    if (m_target) m_target->setVisible(m_originalVisible);
    ActionInterval::stop();
}

}  // namespace engine
