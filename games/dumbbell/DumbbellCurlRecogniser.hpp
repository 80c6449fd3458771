#pragma once

#include "engine/input/BodyPose.hpp"

/// Camera play of the dumbbells: an arm curl (the wrist brought up to the shoulder with
/// the elbow kept low, then down again) is that side's lift, counted when the arm is down
/// again, and both arms held up over the head for a second is DONE. A wrong count fails
/// the round, so a lift counts only when the whole curl was seen, and an arm on its way
/// over the head is no curl.
class DumbbellCurlRecogniser {
public:
    enum class Press { None, Left, Right, Done };
    /// Both wrists over the nose this long: DONE.
    static constexpr double kDoneSeconds = 1.0;
    static constexpr double kForgetSeconds = 0.5;

    Press feed(const engine::BodySample& sample);

private:
    enum class Arm { Down, Curled, Spoilt };
    Arm m_arm[2] = {Arm::Down, Arm::Down};
    bool m_overHead[2] = {false, false};
    double m_bothUpSince = -1.0;
    double m_lastSeen = 0.0;
    bool m_doneGiven = false;
};
