/*
 * Turns the height of the hands over the shoulders into a pull from 0 to 1, from one sample alone
 * with nothing remembered.
 */
#include "games/chin_ups/ChinUpPullRecogniser.hpp"

#include <algorithm>

#include "games/FT_BodyGeometry.hpp"

using engine::BodyPart;

std::optional<float> ChinUpPullRecogniser::pullFor(const engine::BodySample& s) {
    if (!s.present || !s.pose.seen(BodyPart::LeftWrist) || !s.pose.seen(BodyPart::RightWrist)) {
        return std::nullopt;
    }
    const float torso = FT_BodyGeometry::torso(s);
    const float shoulderY = FT_BodyGeometry::shoulderMiddle(s).y;
    // The higher of the two hands is the one still to come down.
    const float highest = std::min(FT_BodyGeometry::point(s, BodyPart::LeftWrist).y,
                                   FT_BodyGeometry::point(s, BodyPart::RightWrist).y);
    const float over = (shoulderY - highest) / torso;
    // Hands 0.525 torsos over the shoulders give 0.375 / 0.75 = 0.5; beyond either limit the pull
    // stays at 0 or 1.
    return std::clamp((kHangingTorsos - over) / (kHangingTorsos - kPulledTorsos), 0.0f, 1.0f);
}
