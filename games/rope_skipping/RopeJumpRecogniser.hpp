#pragma once

#include "engine/input/BodyPose.hpp"
#include "games/FT_JumpDetector.hpp"

/// Camera play of the rope: a real jump is one press of the jump button.
class RopeJumpRecogniser {
public:
    /// True on the sample that makes a jump, once per jump.
    bool feed(const engine::BodySample& sample);

private:
    FT_JumpDetector m_jumps;
};
