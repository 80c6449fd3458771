/*
 * Turns a pose and a place into body points by working outwards from the hips. The place and the
 * squat and lift fix the hips in the picture; torso, head and arms are turned about them by the
 * lean, while the legs hang from them unturned. Work is done in picture heights on both axes, so
 * that turning does not distort, and x goes back to picture widths only as a point is stored.
 */
#include "StickFigure.hpp"

#include <cmath>
#include <numbers>

using engine::BodyPart;
using engine::Vec2;

namespace {
// In figure heights. Standing, the shoulders are 0.47 + 0.30 = 0.77 above the feet and the nose
// 0.87.
constexpr float kTorso = 0.30f;
constexpr float kNose = 0.10f;
constexpr float kShoulderHalf = 0.10f;
constexpr float kHipHalf = 0.06f;
constexpr float kHipHeight = 0.47f;  // the hips above the feet, standing

Vec2 mix(Vec2 a, Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
}  // namespace

// Every member has to be mixed here: one left out would stay at its standing default throughout a
// movement.
FigurePose FigurePose::blend(const FigurePose& a, const FigurePose& b, float t) {
    FigurePose o;
    o.lift = a.lift + (b.lift - a.lift) * t;
    o.squat = a.squat + (b.squat - a.squat) * t;
    o.leanDegrees = a.leanDegrees + (b.leanDegrees - a.leanDegrees) * t;
    for (int s = 0; s < 2; ++s) {
        o.elbow[s] = mix(a.elbow[s], b.elbow[s], t);
        o.wrist[s] = mix(a.wrist[s], b.wrist[s], t);
        o.knee[s] = mix(a.knee[s], b.knee[s], t);
        o.ankle[s] = mix(a.ankle[s], b.ankle[s], t);
    }
    return o;
}

engine::BodyPose StickFigure::pose(const FigurePose& f, const FigurePlace& place,
                                   float confidence) {
    const float h = place.height;
    const float lean = f.leanDegrees * static_cast<float>(std::numbers::pi) / 180.0f;
    const float c = std::cos(lean);
    const float s = std::sin(lean);
    // In picture heights, x across (scaled by the proportions), y down.
    const Vec2 hip{place.centreX * place.aspect,
                   place.floorY - (kHipHeight - f.squat + f.lift) * h};
    auto upper = [&](Vec2 local) {  // turned with the upper body about the hips
        // With y down, a positive angle takes points above the hips to the right: at 20 degrees
        // the middle of the shoulders, (0, -0.30), goes to about (0.10, -0.28).
        return Vec2{hip.x + (local.x * c - local.y * s) * h,
                    hip.y + (local.x * s + local.y * c) * h};
    };
    const Vec2 shoulder[2] = {upper({-kShoulderHalf, -kTorso}), upper({kShoulderHalf, -kTorso})};
    engine::BodyPose p;
    auto put = [&](BodyPart part, Vec2 at) { p[part] = {at.x / place.aspect, at.y, confidence}; };
    put(BodyPart::Nose, upper({0.0f, -kTorso - kNose}));
    for (int side = 0; side < 2; ++side) {
        // Mirrors the outward offsets, so one pair of numbers serves both sides.
        const float out = side == 0 ? -1.0f : 1.0f;
        const BodyPart sh = side == 0 ? BodyPart::LeftShoulder : BodyPart::RightShoulder;
        const BodyPart el = side == 0 ? BodyPart::LeftElbow : BodyPart::RightElbow;
        const BodyPart wr = side == 0 ? BodyPart::LeftWrist : BodyPart::RightWrist;
        const BodyPart hp = side == 0 ? BodyPart::LeftHip : BodyPart::RightHip;
        const BodyPart kn = side == 0 ? BodyPart::LeftKnee : BodyPart::RightKnee;
        const BodyPart an = side == 0 ? BodyPart::LeftAnkle : BodyPart::RightAnkle;
        const Vec2 shLocal{out * kShoulderHalf, -kTorso};
        put(sh, shoulder[side]);
        put(el, upper({shLocal.x + out * f.elbow[side].x, shLocal.y + f.elbow[side].y}));
        put(wr, upper({shLocal.x + out * f.wrist[side].x, shLocal.y + f.wrist[side].y}));
        // Built from the unturned hip, so a lean leaves hips and legs where they were.
        const Vec2 hipAt{hip.x + out * kHipHalf * h, hip.y};
        put(hp, hipAt);
        // Squatting, the knees come forward and out: seen from the front they rise to the hips.
        put(kn, {hipAt.x + out * (f.knee[side].x + f.squat) * h,
                 hipAt.y + (f.knee[side].y - 1.4f * f.squat) * h});
        // Taking off the squat cancels the lowering of the hips and keeps the feet on the floor:
        // at 0.15 the hips are 0.32 up and the ankles 0.32 below them. Lift is not taken off, so a
        // jump raises the feet too.
        put(an, {hipAt.x + out * f.ankle[side].x * h, hipAt.y + (f.ankle[side].y - f.squat) * h});
    }
    return p;
}
