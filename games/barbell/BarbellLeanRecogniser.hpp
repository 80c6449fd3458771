#pragma once

#include "engine/input/BodyPose.hpp"

/// Camera play of the barbell: leaning the upper body to one side presses that side's
/// button, and keeps pressing it while the lean is held, as a child tapping would.
class BarbellLeanRecogniser {
public:
    enum class Press { None, Left, Right };
    /// A lean beyond this presses; back within kReleaseDegrees it stops.
    static constexpr float kPressDegrees = 12.0f;
    static constexpr float kReleaseDegrees = 7.0f;
    /// A held lean presses again this often.
    static constexpr double kRepeatSeconds = 0.25;

    Press feed(const engine::BodySample& sample);

private:
    Press m_held = Press::None;
    double m_lastPress = 0.0;
};
