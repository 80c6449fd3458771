#pragma once

#include "engine/input/BodyPose.hpp"
#include "games/FT_JumpDetector.hpp"

/// Camera play of the trampoline: a real jump is the jump button, and because the arrow
/// has moved on by the time a camera sees the jump, it says how late it is: the jump
/// counts where the arrow was when the child pushed off.
class TrampolineJumpRecogniser {
public:
    /// What reaches a game from a camera lags the movement by about this much beyond
    /// what the samples' times show (the picture's way through the pose model and the
    /// queue); an estimate until it is measured with a camera.
    static constexpr double kCameraDelaySeconds = 0.1;

    struct Jump {
        bool jumped = false;
        double lateSeconds = 0.0;  // how long ago the jump's push-off was
    };

    Jump feed(const engine::BodySample& sample);

private:
    FT_JumpDetector m_jumps;
};
