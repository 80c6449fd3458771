/*
 * Moves the output part of the way to each new sample; the speed is smoothed first because it sets
 * the cut-off for the value.
 */
#include "engine/input/OneEuroFilter.hpp"

#include <cmath>
#include <numbers>

namespace engine {

namespace {
double smoothing(double cutoffHz, double dt) {
    const double tau = 1.0 / (2.0 * std::numbers::pi * cutoffHz);
    return 1.0 / (1.0 + tau / dt);
}
}  // namespace

double OneEuroFilter::filter(double value, double seconds) {
    if (!m_started) {
        m_started = true;
        m_value = value;
        m_speed = 0.0;
        m_lastTime = seconds;
        return m_value;
    }
    const double dt = seconds - m_lastTime;
    // The negated test also refuses a NaN step, and returning before m_lastTime changes keeps the
    // history intact.
    if (!(dt > 0.0)) return m_value;
    m_lastTime = seconds;
    const double rawSpeed = (value - m_value) / dt;
    m_speed += smoothing(m_params.derivativeCutoffHz, dt) * (rawSpeed - m_speed);
    const double cutoff = m_params.minCutoffHz + m_params.beta * std::abs(m_speed);
    m_value += smoothing(cutoff, dt) * (value - m_value);
    return m_value;
}

}  // namespace engine
