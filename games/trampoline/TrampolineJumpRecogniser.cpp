/*
 * Passes body samples to a jump detector and reports how late each jump is.
 */
#include "games/trampoline/TrampolineJumpRecogniser.hpp"

TrampolineJumpRecogniser::Jump TrampolineJumpRecogniser::feed(const engine::BodySample& sample) {
    const FT_JumpDetector::Jump j = m_jumps.feed(sample);
    if (!j.jumped) return {};
    // Take-off at 2.2 s, seen at 2.5 s: 0.3 + 0.1 gives 0.4 s.
    return {true, (j.seen - j.takeoff) + kCameraDelaySeconds};
}
