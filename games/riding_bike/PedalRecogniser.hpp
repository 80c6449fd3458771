#pragma once

#include "engine/input/BodyPose.hpp"

/// Camera play of the bike: a knee raised towards the hip while the other leg stands is
/// that side's pedal, once per raise (a squat raises both and is no pedal).
class PedalRecogniser {
public:
    enum class Pedal { None, Left, Right };
    /// The knee this close under the hip (in torsos) is up; this far again, down.
    static constexpr float kUpTorsos = 0.5f;
    static constexpr float kDownTorsos = 0.7f;

    Pedal feed(const engine::BodySample& sample);

private:
    bool m_up[2] = {false, false};
};
