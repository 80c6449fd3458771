#pragma once

#include "engine/input/BodyPose.hpp"

namespace engine {

/// Receives the player's body points, one sample per camera picture, on the frame thread.
class BodyDelegate {
public:
    virtual ~BodyDelegate() = default;
    virtual void didSeeBody(const BodySample& sample) {}
};

}  // namespace engine
