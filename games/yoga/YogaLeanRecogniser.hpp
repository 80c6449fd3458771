#pragma once

#include "engine/input/BodyPose.hpp"

/// Camera play of yoga: the upper body's lean is the phone's sideways tilt, leaning to the
/// picture's right as tilting the phone (or holding the right arrow) to the right.
class YogaLeanRecogniser {
public:
    /// This lean is a full tilt of 1 g; a child's balancing lean is small.
    static constexpr float kFullTiltDegrees = 25.0f;
    /// Within this the child stands upright and the phone lies level.
    static constexpr float kLevelDegrees = 2.0f;

    /// The tilt for the sample, -1..1 g, or 0 with nobody in view (the phone lying level).
    [[nodiscard]] static float tiltFor(const engine::BodySample& sample);
};
