/*
 * Turns the keypoints of one body sample into points, lengths and an angle. The other measures go
 * through point(), which puts x and y on the same scale; without it, distances would depend on the
 * picture's shape. Nothing here checks whether a keypoint was seen, so callers ask seen() first.
 */
#include "games/FT_BodyGeometry.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

using engine::BodyPart;

namespace {
// A torso shorter than this is a pose source's mistake, not a child.
constexpr float kTorsoFloor = 0.02f;
}  // namespace

engine::Vec2 FT_BodyGeometry::point(const engine::BodySample& s, BodyPart part) {
    const engine::BodyKeypoint& p = s.pose[part];
    return {p.x * s.aspect, p.y};
}

engine::Vec2 FT_BodyGeometry::hipMiddle(const engine::BodySample& s) {
    const engine::Vec2 l = point(s, BodyPart::LeftHip);
    const engine::Vec2 r = point(s, BodyPart::RightHip);
    return {0.5f * (l.x + r.x), 0.5f * (l.y + r.y)};
}

engine::Vec2 FT_BodyGeometry::shoulderMiddle(const engine::BodySample& s) {
    const engine::Vec2 l = point(s, BodyPart::LeftShoulder);
    const engine::Vec2 r = point(s, BodyPart::RightShoulder);
    return {0.5f * (l.x + r.x), 0.5f * (l.y + r.y)};
}

float FT_BodyGeometry::torso(const engine::BodySample& s) {
    const engine::Vec2 h = hipMiddle(s);
    const engine::Vec2 sh = shoulderMiddle(s);
    // The floor is 2% of the picture's height, so dividing by a torso stays finite even when both
    // middles coincide.
    return std::max(kTorsoFloor, std::hypot(sh.x - h.x, sh.y - h.y));
}

float FT_BodyGeometry::shoulderWidth(const engine::BodySample& s) {
    const engine::Vec2 l = point(s, BodyPart::LeftShoulder);
    const engine::Vec2 r = point(s, BodyPart::RightShoulder);
    return std::max(kTorsoFloor, std::hypot(r.x - l.x, r.y - l.y));
}

float FT_BodyGeometry::leanDegrees(const engine::BodySample& s) {
    const engine::Vec2 h = hipMiddle(s);
    const engine::Vec2 sh = shoulderMiddle(s);
    // Since y grows downwards, h.y - sh.y is positive for an upright body, and passing x first
    // makes upright 0. Hips at (0.5, 0.6) and shoulders at (0.6, 0.5) give 45 degrees.
    return static_cast<float>(std::atan2(sh.x - h.x, h.y - sh.y) * 180.0 / std::numbers::pi);
}
