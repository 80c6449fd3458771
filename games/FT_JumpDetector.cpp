#include "games/FT_JumpDetector.hpp"

#include <algorithm>

#include "games/FT_BodyGeometry.hpp"

using engine::BodyPart;

namespace {
float follow(float base, float value, double dt, double seconds) {
    const auto a = static_cast<float>(std::clamp(dt / seconds, 0.0, 1.0));
    return base + a * (value - base);
}
}  // namespace

FT_JumpDetector::Jump FT_JumpDetector::feed(const engine::BodySample& s) {
    if (!s.present) {
        // Whoever comes back after a while may stand elsewhere: the standing height is
        // learnt again. A picture or two missed changes nothing.
        if (m_hasBase && s.timestamp - m_lastTime > kForgetSeconds) {
            m_hasBase = false;
            m_airborne = false;
            m_takeoff = -1.0;
            m_rise = 0.0f;
        }
        return {};
    }
    const float hipY = FT_BodyGeometry::hipMiddle(s).y;
    const bool anklesSeen = s.pose.seen(BodyPart::LeftAnkle) && s.pose.seen(BodyPart::RightAnkle);
    const float ankleY = std::max(s.pose[BodyPart::LeftAnkle].y, s.pose[BodyPart::RightAnkle].y);
    const double dt = m_hasBase ? s.timestamp - m_lastTime : 0.0;
    m_lastTime = s.timestamp;
    if (!m_hasBase) {
        m_hasBase = true;
        m_hipBase = hipY;
        m_torso = FT_BodyGeometry::torso(s);
        m_ankleBaseKnown = anklesSeen;
        m_ankleBase = ankleY;
        m_betweenSince = -1.0;
        m_lowRise = 0.0f;
        m_lowTime = s.timestamp;
    }
    m_rise = (m_hipBase - hipY) / m_torso;
    // An ankle missing from one picture keeps where it was last seen (the dispatcher holds
    // it), so a lost point does not let a squat's rise through; feet never seen (a camera
    // that cuts them off) leave the hips alone to judge.
    const bool anklesUp =
        !m_ankleBaseKnown || (m_ankleBase - ankleY) / m_torso >= m_params.ankleRiseTorsos;

    Jump out;
    if (m_airborne) {
        if (m_rise < m_params.landTorsos) {
            m_airborne = false;
            m_takeoff = -1.0;
        }
        return out;
    }
    if (m_rise >= m_params.riseTorsos && anklesUp) {
        m_airborne = true;
        out = {true, m_takeoff >= 0.0 ? m_takeoff : s.timestamp, s.timestamp};
        m_betweenSince = -1.0;
        return out;
    }
    if (m_rise >= m_params.takeoffTorsos) {
        if (m_takeoff < 0.0) m_takeoff = m_lowTime;
        if (m_betweenSince < 0.0) m_betweenSince = s.timestamp;
        if (s.timestamp - m_betweenSince >= m_params.settleSeconds) m_hasBase = false;
        return out;
    }
    // Standing (or lower, crouching): the standing height and size follow slowly. The push-
    // off is where the hips were lowest just before they rise: the bottom of the dip most
    // jumps start with, or the last still moment.
    m_takeoff = -1.0;
    if (m_rise <= m_lowRise || s.timestamp - m_lowTime > kPushOffSeconds) {
        m_lowRise = m_rise;
        m_lowTime = s.timestamp;
    }
    m_betweenSince = -1.0;
    m_hipBase = follow(m_hipBase, hipY, dt, m_params.standingSeconds);
    m_torso = follow(m_torso, FT_BodyGeometry::torso(s), dt, m_params.standingSeconds);
    if (anklesSeen) {
        m_ankleBase =
            m_ankleBaseKnown ? follow(m_ankleBase, ankleY, dt, m_params.standingSeconds) : ankleY;
        m_ankleBaseKnown = true;
    }
    return out;
}
