/*
 * Turns the course of a timed action into a frame index and shows that frame on the target sprite.
 * The sprite is touched only when the index changes, and stop() puts back the picture saved at the
 * start, if any.
 */
#include "engine/actions/Animate.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene/Sprite.hpp"

namespace engine {

Animate* Animate::create(Animation* animation) { return createAutoreleased<Animate>(animation); }

bool Animate::init(Animation* animation) {
    if (!animation) return false;
    m_animation = animation;
    ActionInterval::init(animation->getDuration());
    return true;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No index equals -1, so the first update of each run sets a frame.
    m_shown = -1;
    if (auto* s = dynamic_cast<Sprite*>(target); s && m_animation->getRestoreOriginalFrame()) {
        m_original = s->displayFrame();
    }
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(m_target);
    const auto& frames = m_animation->getFrames();
    if (!sprite || frames.empty()) return;
    const int n = static_cast<int>(frames.size());
    // With 4 frames, t = 0.5 gives index 2, and t = 1 gives 4, clamped to 3. The small addend
    // keeps rounding just below a boundary from showing the previous frame.
    int i = std::min(n - 1, static_cast<int>(std::floor(t * static_cast<float>(n) + 1e-4f)));
    if (i < 0) i = 0;
    if (i == m_shown) return;
    m_shown = i;
    SpriteFrame* f = frames[i].get();
    if (f->getTexture()) {
        sprite->setDisplayFrame(f);
    } else {
        sprite->setTexture(nullptr);
        sprite->setResourceName(f->getName());
    }
}

void Animate::stop() {
    // Must precede the base stop(), which clears m_target.
    if (auto* s = dynamic_cast<Sprite*>(m_target); s && m_original)
        s->setDisplayFrame(m_original.get());
    ActionInterval::stop();
}

}  // namespace engine
