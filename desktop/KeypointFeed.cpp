#include "desktop/KeypointFeed.hpp"

#include <utility>

#include "engine/core/Director.hpp"

void KeypointFeed::start(engine::KeypointRecording recording, std::uint64_t frame) {
    m_recording = std::move(recording);
    m_next = 0;
    m_startFrame = frame;
}

void KeypointFeed::deliver(std::uint64_t frame, double interval) {
    if (!playing() || frame < m_startFrame) return;
    const double first = m_recording.frames.front().timestamp;
    const double start = static_cast<double>(m_startFrame) * interval;
    // A picture taken within a frame's length before the frame starts is that frame's; the
    // small allowance keeps a picture at exactly a frame's time from slipping to the next.
    const double now = static_cast<double>(frame - m_startFrame) * interval + 1e-9;
    auto* director = engine::Director::getInstance();
    while (m_next < m_recording.frames.size() &&
           m_recording.frames[m_next].timestamp - first <= now) {
        engine::BodyFrame f = m_recording.frames[m_next++];
        f.timestamp = start + (f.timestamp - first);
        director->queueBodyFrame(f);
    }
}
