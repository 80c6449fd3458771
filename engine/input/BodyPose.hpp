#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace engine {

/// The body points a pose source reports. Left and right are the sides of the picture as
/// the player sees it (mirrored, like a mirror), not the body's own: a source whose model
/// labels points anatomically swaps them before queueing, so a game never has to know
/// which way the camera faces.
enum class BodyPart : int {
    Nose,
    LeftShoulder,
    RightShoulder,
    LeftElbow,
    RightElbow,
    LeftWrist,
    RightWrist,
    LeftHip,
    RightHip,
    LeftKnee,
    RightKnee,
    LeftAnkle,
    RightAnkle,
};

inline constexpr int kBodyPartCount = 13;

/// The part's name in recordings ("nose", "left_shoulder", ...).
[[nodiscard]] std::string_view bodyPartName(BodyPart part);

/// One point in normalized picture coordinates: x from 0 (left edge) to 1 (right edge),
/// y from 0 (top) to 1 (bottom); confidence from 0 (not seen) to 1.
struct BodyKeypoint {
    float x = 0.0f;
    float y = 0.0f;
    float confidence = 0.0f;
};

/// Below this confidence a point counts as not seen.
inline constexpr float kBodyPointSeen = 0.3f;

/// One person's points.
struct BodyPose {
    std::array<BodyKeypoint, kBodyPartCount> points{};

    [[nodiscard]] const BodyKeypoint& operator[](BodyPart p) const {
        return points[static_cast<std::size_t>(p)];
    }
    BodyKeypoint& operator[](BodyPart p) { return points[static_cast<std::size_t>(p)]; }
    [[nodiscard]] bool seen(BodyPart p) const { return (*this)[p].confidence >= kBodyPointSeen; }
};

/// What a pose source saw in one camera picture: up to kMaxPeople people, with the time
/// the picture was taken in seconds (the source's own clock, increasing).
struct BodyFrame {
    static constexpr int kMaxPeople = 4;
    double timestamp = 0.0;
    /// The picture's width over its height: x and y are fractions of different lengths,
    /// and an angle needs both.
    float aspect = 4.0f / 3.0f;
    int count = 0;
    std::array<BodyPose, kMaxPeople> people{};
};

/// What the games get for every picture: the player's smoothed points, or nobody.
struct BodySample {
    double timestamp = 0.0;
    float aspect = 4.0f / 3.0f;
    /// A player stands in view (three of the shoulders and hips seen); `pose` is valid
    /// only then, a point not seen in this picture keeping where it was last seen.
    bool present = false;
    /// People in the picture, the player included.
    int people = 0;
    BodyPose pose;
};

}  // namespace engine
