#pragma once

#include "engine/core/Director.hpp"
#include "engine/core/Geometry.hpp"

namespace engine {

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
};

}  // namespace engine
