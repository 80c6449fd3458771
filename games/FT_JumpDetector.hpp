#pragma once

#include "engine/input/BodyPose.hpp"

/// A real jump in the body samples: the hips rising clearly above the height they have
/// while the child stands, with the ankles leaving the floor when they are seen (so that
/// standing up from a squat is no jump), counted once until the child is down again.
class FT_JumpDetector {
public:
    struct Params {
        // A skipping child's hips rise a fifth of a torso or so; noise after smoothing
        // is a fiftieth.
        float riseTorsos = 0.1f;      // the hips this far above standing: a jump
        float landTorsos = 0.05f;     // back below this: landed, the next jump may count
        float takeoffTorsos = 0.03f;  // above this the hips are on their way up
        float ankleRiseTorsos = 0.05f;
        // The standing height follows the child this fast while it stands still, so
        // stepping nearer or further does not look like a jump.
        double standingSeconds = 0.6;
        // Hips held in between (tiptoes, a camera that moved) this long are the new
        // standing height.
        double settleSeconds = 0.8;
    };

    struct Jump {
        bool jumped = false;
        double takeoff = 0.0;  // when the hips started up (the sample's clock)
        double seen = 0.0;     // the sample that made it a jump
    };

    FT_JumpDetector() = default;
    explicit FT_JumpDetector(Params params) : m_params(params) {}

    /// One sample; `jumped` on the one sample per jump that makes it one.
    Jump feed(const engine::BodySample& sample);
    /// Nobody in view this long: the standing height is learnt again.
    static constexpr double kForgetSeconds = 0.5;
    [[nodiscard]] bool airborne() const { return m_airborne; }
    /// The hips' height above standing, in torsos (0 before the first sample).
    [[nodiscard]] float rise() const { return m_rise; }

private:
    Params m_params;
    bool m_hasBase = false;
    bool m_airborne = false;
    float m_hipBase = 0.0f;    // picture heights, y down
    float m_ankleBase = 0.0f;  // the lower ankle's height standing, when seen
    bool m_ankleBaseKnown = false;
    float m_torso = 0.0f;
    float m_rise = 0.0f;
    double m_lastTime = 0.0;
    double m_takeoff = -1.0;  // the rise began here; negative when not rising
    double m_betweenSince = -1.0;
    // The lowest the hips have been lately, for the push-off's time.
    static constexpr double kPushOffSeconds = 0.4;
    float m_lowRise = 0.0f;
    double m_lowTime = 0.0;
};
