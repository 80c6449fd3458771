#pragma once

#include "engine/input/BodyDelegate.hpp"
#include "engine/input/KeypadDelegate.hpp"
#include "engine/input/TouchDelegate.hpp"
#include "engine/scene/Node.hpp"

namespace engine {

/// A canvas-sized node that can take touches, the back and menu keys, accelerometer
/// samples and the camera's body samples, each switched on separately. Handlers are registered
/// exactly while the layer is in the running scene; the touch handler is registered before the
/// children enter.
class Layer : public Node,
              public TouchDelegate,
              public KeypadDelegate,
              public AccelerometerDelegate,
              public BodyDelegate {
public:
    static Layer* create();
    bool init() override;

    virtual void setTouchEnabled(bool enabled);
    [[nodiscard]] bool isTouchEnabled() const { return m_touchEnabled; }
    /// Priority used by the default registration (lower is served first).
    void setTouchPriority(int priority) { m_touchPriority = priority; }
    [[nodiscard]] int getTouchPriority() const { return m_touchPriority; }
    /// Default: a single-touch handler at the layer's priority that swallows what it claims.
    virtual void registerWithTouchDispatcher();
    virtual void unregisterWithTouchDispatcher();

    virtual void setKeypadEnabled(bool enabled);
    [[nodiscard]] bool isKeypadEnabled() const { return m_keypadEnabled; }
    virtual void setAccelerometerEnabled(bool enabled);
    [[nodiscard]] bool isAccelerometerEnabled() const { return m_accelerometerEnabled; }
    void setAccelerometerInterval(double seconds);
    /// Receive the player's body samples (didSeeBody) while the layer is running.
    virtual void setBodyEnabled(bool enabled);
    [[nodiscard]] bool isBodyEnabled() const { return m_bodyEnabled; }

    void onEnter() override;
    void onExit() override;

protected:
    bool m_touchEnabled = false;
    bool m_keypadEnabled = false;
    bool m_accelerometerEnabled = false;
    bool m_bodyEnabled = false;
    int m_touchPriority = 0;
};

}  // namespace engine
