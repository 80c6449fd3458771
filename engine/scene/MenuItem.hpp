#pragma once

#include <functional>

#include "engine/core/Selectors.hpp"
#include "engine/scene/Node.hpp"

namespace engine {

/// A button inside a Menu: enabled flag, selected look, and a callback that receives the
/// item when it is activated.
class MenuItem : public Node {
public:
    bool initWithTarget(Object* target, SEL_MenuHandler selector);
    void setCallback(std::function<void(Object*)> callback) { m_callback = std::move(callback); }

    virtual void activate();
    virtual void selected() { m_selected = true; }
    virtual void unselected() { m_selected = false; }
    virtual void setEnabled(bool enabled) { m_enabled = enabled; }
    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    [[nodiscard]] bool isSelected() const { return m_selected; }
    /// The item's box in its parent's (the menu's) space.
    [[nodiscard]] Rect rect() const;

    MenuItem();

protected:
    Object* m_target = nullptr;
    SEL_MenuHandler m_selector = nullptr;
    std::function<void(Object*)> m_callback;
    bool m_enabled = true;
    bool m_selected = false;
};

}  // namespace engine
