/*
 * Turns the lean angle into repeated presses with two thresholds, so a lean wavering around 12
 * degrees does not start a new press each time.
 */
#include "games/barbell/BarbellLeanRecogniser.hpp"

#include <cmath>

#include "games/FT_BodyGeometry.hpp"

BarbellLeanRecogniser::Press BarbellLeanRecogniser::feed(const engine::BodySample& s) {
    if (!s.present) {
        m_held = Press::None;
        return Press::None;
    }
    const float lean = FT_BodyGeometry::leanDegrees(s);
    if (m_held != Press::None) {
        const bool stillLeft = m_held == Press::Left && lean < -kReleaseDegrees;
        const bool stillRight = m_held == Press::Right && lean > kReleaseDegrees;
        // A release goes on to the press test below: swinging from -13 to 13 degrees between two
        // samples presses Right at once.
        if (!stillLeft && !stillRight) {
            m_held = Press::None;
        } else if (s.timestamp - m_lastPress >= kRepeatSeconds) {
            m_lastPress = s.timestamp;
            return m_held;
        } else {
            return Press::None;
        }
    }
    if (std::abs(lean) < kPressDegrees) return Press::None;
    m_held = lean < 0.0f ? Press::Left : Press::Right;
    m_lastPress = s.timestamp;
    return m_held;
}
