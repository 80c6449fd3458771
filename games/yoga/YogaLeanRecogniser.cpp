/*
 * Maps a body's lean to a clamped tilt, with a dead zone around upright.
 */
#include "games/yoga/YogaLeanRecogniser.hpp"

#include <algorithm>
#include <cmath>

#include "games/FT_BodyGeometry.hpp"

float YogaLeanRecogniser::tiltFor(const engine::BodySample& s) {
    if (!s.present) return 0.0f;
    const float lean = FT_BodyGeometry::leanDegrees(s);
    if (std::abs(lean) <= kLevelDegrees) return 0.0f;
    // Taking off the dead zone keeps the tilt free of a jump at its edge: a lean of -13.5 leaves
    // -11.5, and -11.5 / 23 is -0.5.
    const float beyond = lean - std::copysign(kLevelDegrees, lean);
    return std::clamp(beyond / (kFullTiltDegrees - kLevelDegrees), -1.0f, 1.0f);
}
