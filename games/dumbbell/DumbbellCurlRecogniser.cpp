#include "games/dumbbell/DumbbellCurlRecogniser.hpp"

#include "games/FT_BodyGeometry.hpp"

using engine::BodyPart;

namespace {
// Heights in torsos below the shoulder line (negative: above it).
constexpr float kWristCurled = 0.3f;  // the wrist up by the shoulder
constexpr float kElbowLow = 0.3f;     // an elbow this far down stays by the side
constexpr float kWristDown = 0.7f;    // the arm hanging again
}  // namespace

DumbbellCurlRecogniser::Press DumbbellCurlRecogniser::feed(const engine::BodySample& s) {
    if (!s.present) {
        // A picture or two without the child changes nothing; longer, and what was half
        // done is forgotten.
        if (s.timestamp - m_lastSeen > kForgetSeconds) {
            m_arm[0] = m_arm[1] = Arm::Down;
            m_overHead[0] = m_overHead[1] = false;
            m_bothUpSince = -1.0;
        }
        return Press::None;
    }
    m_lastSeen = s.timestamp;
    const float torso = FT_BodyGeometry::torso(s);
    const float shoulderY = FT_BodyGeometry::shoulderMiddle(s).y;
    const float noseY = FT_BodyGeometry::point(s, BodyPart::Nose).y;
    const BodyPart wrists[2] = {BodyPart::LeftWrist, BodyPart::RightWrist};
    const BodyPart elbows[2] = {BodyPart::LeftElbow, BodyPart::RightElbow};

    bool* overHead = m_overHead;
    Press out = Press::None;
    for (int side = 0; side < 2; ++side) {
        // An arm not seen in this picture stays as it was: a lost point must neither end
        // the second of DONE nor make a curl.
        if (!s.pose.seen(wrists[side]) || !s.pose.seen(elbows[side]) ||
            !s.pose.seen(BodyPart::Nose)) {
            continue;
        }
        const float wrist = (FT_BodyGeometry::point(s, wrists[side]).y - shoulderY) / torso;
        const float elbow = (FT_BodyGeometry::point(s, elbows[side]).y - shoulderY) / torso;
        overHead[side] = FT_BodyGeometry::point(s, wrists[side]).y < noseY;
        Arm& arm = m_arm[side];
        if (overHead[side] || (wrist < kWristCurled && elbow < kElbowLow)) {
            arm = Arm::Spoilt;
        } else if (wrist < kWristCurled && arm == Arm::Down) {
            arm = Arm::Curled;
        } else if (wrist > kWristDown) {
            if (arm == Arm::Curled && out == Press::None) {
                out = side == 0 ? Press::Left : Press::Right;
            }
            arm = Arm::Down;
        }
    }

    if (overHead[0] && overHead[1]) {
        if (m_bothUpSince < 0.0) m_bothUpSince = s.timestamp;
        if (!m_doneGiven && s.timestamp - m_bothUpSince >= kDoneSeconds - 1e-6) {
            m_doneGiven = true;
            return Press::Done;
        }
    } else {
        m_bothUpSince = -1.0;
        if (!overHead[0] && !overHead[1]) m_doneGiven = false;
    }
    return out;
}
