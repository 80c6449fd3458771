#pragma once

#include "engine/platform/sdl/InputSink.hpp"

namespace engine {

/// Queues input on the director; it is delivered at the start of the next frame.
class DirectorInputSink final : public InputSink {
public:
    void touch(TouchPhase phase, int id, Vec2 canvasPoint) override;
    void keyBack() override;
    void keyMenu() override;
    void acceleration(float x, float y, float z, double timestamp) override;
};

}  // namespace engine
