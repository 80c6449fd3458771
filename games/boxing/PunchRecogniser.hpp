#pragma once

#include <array>

#include "engine/input/BodyPose.hpp"

/// Camera play of boxing: a fast punch of either hand is the punch button under the place
/// it went to: out past the left shoulder, past the right one, or in between (a punch
/// into the middle of the picture). Counted when the fist stops, once per punch.
class PunchRecogniser {
public:
    /// A punch: the arm stretches out this much more (torsos) within kWindowSeconds.
    static constexpr float kTravelTorsos = 0.3f;
    static constexpr double kWindowSeconds = 0.2;
    /// Out past a shoulder by this part of the shoulders' width: the place on that side.
    static constexpr float kSideShoulderWidths = 0.8f;
    /// A fist slower than this (torsos per second) has stopped.
    static constexpr float kStoppedTorsosPerSecond = 1.2f;

    /// The place 1..3 (left to right) on the sample where a punch stops, else 0.
    int feed(const engine::BodySample& sample);

private:
    struct Trace {
        static constexpr int kLength = 8;
        std::array<engine::BodyKeypoint, kLength> at{};  // x, y in picture heights
        std::array<double, kLength> time{};
        int count = 0;
        int next = 0;
        bool punching = false;
    };
    int follow(Trace& trace, engine::BodyPart wrist, const engine::BodySample& s);

    std::array<Trace, 2> m_hands;
};
