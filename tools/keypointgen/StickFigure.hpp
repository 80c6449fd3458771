#pragma once

#include "engine/core/Geometry.hpp"
#include "engine/input/BodyPose.hpp"

/// A child drawn as a stick figure facing the camera, for making keypoint recordings.
/// Lengths are in the figure's heights (feet to the top of the head); limb offsets are
/// from the limb's own shoulder or hip, x outwards (away from the body's middle), y down.
struct FigurePose {
    float lift = 0.0f;         // the whole figure raised off the floor (a jump)
    float squat = 0.0f;        // the hips lowered, the knees out
    float leanDegrees = 0.0f;  // the upper body turned about the hips, + to the right
    engine::Vec2 elbow[2] = {{0.02f, 0.16f}, {0.02f, 0.16f}};  // left, right
    engine::Vec2 wrist[2] = {{0.03f, 0.31f}, {0.03f, 0.31f}};
    engine::Vec2 knee[2] = {{0.0f, 0.24f}, {0.0f, 0.24f}};
    engine::Vec2 ankle[2] = {{0.0f, 0.47f}, {0.0f, 0.47f}};

    /// Each member a + (b - a) * t.
    static FigurePose blend(const FigurePose& a, const FigurePose& b, float t);
};

/// Where the figure stands in the picture and how big it is.
struct FigurePlace {
    float centreX = 0.5f;  // the hips' middle, picture widths
    float floorY = 0.9f;   // the feet, picture heights
    float height = 0.7f;   // picture heights
    float aspect = 4.0f / 3.0f;
};

class StickFigure {
public:
    /// The figure's points in picture fractions, all seen with `confidence`.
    [[nodiscard]] static engine::BodyPose pose(const FigurePose& figure, const FigurePlace& place,
                                               float confidence = 0.9f);
};
