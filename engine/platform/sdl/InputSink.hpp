#pragma once

#include "engine/core/Director.hpp"
#include "engine/core/Geometry.hpp"

namespace engine {

/// Keys that only a host's own dialog answers to; the game itself has none of them.
enum class DialogKey { Accept, Next, Previous };

/// Where translated platform input goes. The running game uses DirectorInputSink; tests
/// record what arrives.
class InputSink {
public:
    virtual ~InputSink() = default;
    /// A touch in canvas units (origin bottom-left, y up).
    virtual void touch(TouchPhase phase, int id, Vec2 canvasPoint) = 0;
    virtual void keyBack() = 0;
    virtual void keyMenu() = 0;
    virtual void acceleration(float x, float y, float z, double timestamp) = 0;
    /// Enter, Space, Tab and the left and right arrows, as a dialog's keys. The arrows still
    /// tilt as well.
    virtual void dialogKey(DialogKey) {}
};

}  // namespace engine
