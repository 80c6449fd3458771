#include "engine/scene/MenuItem.hpp"

namespace engine {

MenuItem::MenuItem() { setAnchorPoint({0.5f, 0.5f}); }

bool MenuItem::initWithTarget(Object* target, SEL_MenuHandler selector) {
    m_target = target;
    m_selector = selector;
    return true;
}

void MenuItem::activate() {
    if (!m_enabled) return;
    // Keep the item alive through a callback that tears its scene down.
    Ref<MenuItem> keep(this);
    if (m_target && m_selector) (m_target->*m_selector)(this);
    if (m_callback) m_callback(this);
}

Rect MenuItem::rect() const { return boundingBox(); }

}  // namespace engine
