/*
 * Turns pose samples into single pedal strokes by comparing each knee's depth under the hip, in
 * torso lengths, with two limits, and latching a raised side until it comes down.
 */
#include "games/riding_bike/PedalRecogniser.hpp"

#include "games/FT_BodyGeometry.hpp"

using engine::BodyPart;

PedalRecogniser::Pedal PedalRecogniser::feed(const engine::BodySample& s) {
    if (!s.present || !s.pose.seen(BodyPart::LeftKnee) || !s.pose.seen(BodyPart::RightKnee)) {
        return Pedal::None;
    }
    const float torso = FT_BodyGeometry::torso(s);
    const float hipY = FT_BodyGeometry::hipMiddle(s).y;
    const float below[2] = {(FT_BodyGeometry::point(s, BodyPart::LeftKnee).y - hipY) / torso,
                            (FT_BodyGeometry::point(s, BodyPart::RightKnee).y - hipY) / torso};
    Pedal out = Pedal::None;
    for (int side = 0; side < 2; ++side) {
        const int other = 1 - side;
        if (m_up[side]) {
            if (below[side] > kDownTorsos) m_up[side] = false;
        } else if (below[side] < kUpTorsos && below[other] > kDownTorsos && out == Pedal::None) {
            // Left at 0.45 and right at 0.9 gives Left; a left knee staying at 0.6 gives nothing
            // more, and only a reading above 0.7 rearms it.
            m_up[side] = true;
            out = side == 0 ? Pedal::Left : Pedal::Right;
        }
    }
    return out;
}
