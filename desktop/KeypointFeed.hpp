#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/input/KeypointRecording.hpp"

/// A keypoint recording played as if a camera saw it: from the frame it is started on,
/// each picture is queued to the game on the frame its time comes due, with its time moved
/// onto the game's clock, so the same recording gives the same round on every run. The
/// camera goes quiet when the recording ends, as a clip's end would leave it.
class KeypointFeed {
public:
    /// Plays `recording` from `frame` on, in place of any recording before it.
    void start(engine::KeypointRecording recording, std::uint64_t frame);
    /// Queues the pictures due by `frame` (frames of `interval` seconds).
    void deliver(std::uint64_t frame, double interval);
    [[nodiscard]] bool playing() const { return m_next < m_recording.frames.size(); }

private:
    engine::KeypointRecording m_recording;
    std::size_t m_next = 0;
    std::uint64_t m_startFrame = 0;
};
