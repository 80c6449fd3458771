#pragma once

namespace engine {

/// Decides how many fixed game steps each displayed frame runs, from the frame's own
/// timestamp (the display's rhythm, not the moment the frame's code happens to start).
/// A display at the step rate runs exactly one step a frame, one at twice the rate one
/// every other frame, a slower or irregular one as many as its time asks for; a frame
/// that comes late catches up to `maxSteps`, and a long pause (a hidden page) is not
/// replayed. A plain value: the same timestamps give the same decisions, and a copy
/// goes on exactly as the original would.
class FramePacer {
public:
    /// `stepMs` is one game step; a frame runs at most `maxSteps` steps.
    explicit FramePacer(double stepMs, int maxSteps = 4);

    /// The steps to run for the frame shown at `timestampMs` (milliseconds, the same
    /// clock for every frame). The first frame runs one.
    [[nodiscard]] int advance(double timestampMs);

    /// Time owed to the game beyond the steps run, in milliseconds (negative when the
    /// steps ran a little ahead of the display). Stays within a step.
    [[nodiscard]] double owedMs() const { return m_owedMs; }
    [[nodiscard]] double stepMs() const { return m_stepMs; }

private:
    double m_stepMs;
    int m_maxSteps;
    bool m_started = false;
    double m_lastMs = 0.0;
    double m_owedMs = 0.0;
};

}  // namespace engine
