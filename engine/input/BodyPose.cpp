/*
 * Looks up a body part's name in a table indexed by the enum value, so both must keep the same
 * order; values outside it give an empty view.
 */
#include "engine/input/BodyPose.hpp"

namespace engine {

std::string_view bodyPartName(BodyPart part) {
    static constexpr std::array<std::string_view, kBodyPartCount> kNames{
        "nose",       "left_shoulder", "right_shoulder", "left_elbow", "right_elbow",
        "left_wrist", "right_wrist",   "left_hip",       "right_hip",  "left_knee",
        "right_knee", "left_ankle",    "right_ankle"};
    const auto i = static_cast<std::size_t>(part);
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

}  // namespace engine
