#pragma once

#include <functional>

#include "engine/core/Selectors.hpp"
#include "engine/scene/Layer.hpp"

namespace engine {

class Scale9Sprite;

enum class ControlState { Normal, Highlighted, Disabled };
enum class ControlEvent { TouchDown, TouchUpInside, TouchUpOutside };
using SEL_CCControlHandler = void (Object::*)(Object*, ControlEvent);

/// A push button with a background per state. It claims touches that begin inside it,
/// highlights (and optionally zooms) while pressed, and fires touch-up-inside when the
/// touch ends over it.
class ControlButton : public Layer {
public:
    static constexpr int kDefaultTouchPriority = 1;

    static ControlButton* create(Scale9Sprite* normalBackground);
    bool initWithBackground(Scale9Sprite* normalBackground);

    void setBackgroundSpriteForState(Scale9Sprite* sprite, ControlState state);
    void setPreferredSize(Size size);
    [[nodiscard]] Size getPreferredSize() const { return m_preferredSize; }
    void setZoomOnTouchDown(bool zoom) { m_zoomOnTouchDown = zoom; }
    void setEnabled(bool enabled);
    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    [[nodiscard]] bool isHighlighted() const { return m_highlighted; }
    void addTargetWithActionForControlEvents(Object* target, SEL_CCControlHandler action,
                                             ControlEvent event);
    void setTouchUpInsideCallback(std::function<void()> fn) { m_upInside = std::move(fn); }

    bool ccTouchBegan(Touch* touch, Event* event) override;
    void ccTouchMoved(Touch* touch, Event* event) override;
    void ccTouchEnded(Touch* touch, Event* event) override;
    void ccTouchCancelled(Touch* touch, Event* event) override;
    /// Leaving the running scene lets go of a press in progress.
    void onExit() override;

private:
    bool isTouchInside(const Touch* touch) const;
    void setHighlighted(bool on);
    void layout();
    void send(ControlEvent event);

    Scale9Sprite* m_backgrounds[3] = {nullptr, nullptr, nullptr};
    Size m_preferredSize;
    bool m_zoomOnTouchDown = true;
    bool m_enabled = true;
    bool m_highlighted = false;
    float m_scaleBeforeZoom = 1.0f;
    struct Handler {
        Object* target;
        SEL_CCControlHandler action;
        ControlEvent event;
    };
    std::vector<Handler> m_handlers;
    std::function<void()> m_upInside;
};

}  // namespace engine
