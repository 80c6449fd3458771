#pragma once

#include "engine/core/Geometry.hpp"
#include "engine/input/BodyPose.hpp"

/// Measures of the player's body that the stations' recognisers share. Points come out in
/// picture heights, x scaled by the picture's proportions, so a distance means the same
/// across and down; y grows downwards as in the picture. Lengths a recogniser compares are
/// in torsos (shoulders' middle to hips' middle), so the child may stand near or far.
class FT_BodyGeometry {
public:
    [[nodiscard]] static engine::Vec2 point(const engine::BodySample& s, engine::BodyPart part);
    [[nodiscard]] static engine::Vec2 hipMiddle(const engine::BodySample& s);
    [[nodiscard]] static engine::Vec2 shoulderMiddle(const engine::BodySample& s);
    /// Shoulders' middle to hips' middle; never below a small floor, so a dividing
    /// recogniser never divides by nothing.
    [[nodiscard]] static float torso(const engine::BodySample& s);
    [[nodiscard]] static float shoulderWidth(const engine::BodySample& s);
    /// The upper body's lean from upright in degrees, hips to shoulders: positive when the
    /// shoulders are towards the picture's right.
    [[nodiscard]] static float leanDegrees(const engine::BodySample& s);
    [[nodiscard]] static bool seen(const engine::BodySample& s, engine::BodyPart part) {
        return s.present && s.pose.seen(part);
    }
};
