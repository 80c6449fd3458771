#pragma once

#include <optional>

#include "engine/input/BodyPose.hpp"

/// Camera play of the chin-ups: the hands high over the head are the man hanging from the
/// bar, both pulled down to the shoulders are his chin over it; in between, the handle
/// goes as far up its track as the hands have come down. The game's own rules do the rest
/// (a pull counts at the top, the next one only after the bottom).
class ChinUpPullRecogniser {
public:
    /// The hands this far (torsos) over the shoulders: hanging; this near: pulled up.
    static constexpr float kHangingTorsos = 0.9f;
    static constexpr float kPulledTorsos = 0.15f;

    /// How far the pull is, 0 (hanging) to 1 (chin over the bar), from the hand that is
    /// less far; nothing while a hand is not seen.
    [[nodiscard]] static std::optional<float> pullFor(const engine::BodySample& sample);
};
