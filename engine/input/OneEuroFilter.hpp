#pragma once

namespace engine {

/// The One-Euro low-pass filter (Casiez, Roussel, Vogel 2012) for one value: smooth while
/// the value rests, quick while it moves, because the cut-off rises with the speed. It is
/// driven by the samples' own times, never by a clock, so a recording gives the same
/// output on every run.
class OneEuroFilter {
public:
    struct Params {
        double minCutoffHz = 1.5;  // the cut-off at rest: lower is smoother and slower
        double beta = 4.0;         // how fast the cut-off rises with the speed (per unit/s)
        double derivativeCutoffHz = 1.0;
    };

    OneEuroFilter() = default;
    explicit OneEuroFilter(Params params) : m_params(params) {}

    /// The smoothed value for `value` taken at `seconds`. The first sample after
    /// construction or reset() is passed through; a sample not after the previous one
    /// returns the previous output unchanged.
    double filter(double value, double seconds);
    /// Forgets the history; the next sample starts afresh.
    void reset() { m_started = false; }
    [[nodiscard]] bool started() const { return m_started; }
    [[nodiscard]] double value() const { return m_value; }

private:
    Params m_params;
    bool m_started = false;
    double m_value = 0.0;
    double m_speed = 0.0;
    double m_lastTime = 0.0;
};

}  // namespace engine
