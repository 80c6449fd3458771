#pragma once

#include <array>
#include <mutex>
#include <vector>

#include "engine/core/PoolAllocator.hpp"
#include "engine/input/BodyDelegate.hpp"
#include "engine/input/BodyPose.hpp"
#include "engine/input/OneEuroFilter.hpp"

namespace engine {

/// The camera's way in: pose sources queue what they saw in each picture, and between
/// frames (step 2 of the frame, after touches, keys and tilt) the frame thread picks the
/// player, smooths the player's points and hands one sample per picture to every
/// registered delegate, in registration order. With no source nothing is ever delivered.
class BodyDispatcher {
public:
    /// Pictures kept waiting for the next frame; a source that runs further ahead loses
    /// its oldest ones, so a stalled frame never replays a burst of stale poses.
    static constexpr int kPendingCapacity = 8;

    BodyDispatcher();

    /// Any thread. A picture whose time is not finite, or not after the last one queued,
    /// is dropped whole; a point with a coordinate outside 0..1 or a confidence outside
    /// 0..1 (or not finite) is kept as not seen; people beyond `count`, or a count out of
    /// range, are not read.
    void queue(const BodyFrame& frame);
    /// Frame thread: delivers what was queued since the last call.
    void deliverPending();
    /// Frame thread: drops what was queued since the last call (a game in the background).
    void discardPending();
    /// Drops what is queued and the smoothing, and forgets the source (tests, restarts).
    void reset();

    void addDelegate(BodyDelegate* delegate);
    void removeDelegate(BodyDelegate* delegate);

    /// True once a source has queued a picture since the last reset: camera play is on.
    [[nodiscard]] bool hasSource() const { return m_hasSource; }
    /// The last sample delivered (nobody before the first).
    [[nodiscard]] const BodySample& lastSample() const { return m_last; }

    /// The player among the people of a (checked) picture: of those in view, the one with
    /// the largest outline, the farther from the picture's middle the less it counts; -1
    /// when nobody is in view.
    [[nodiscard]] static int choosePlayer(const BodyFrame& frame);
    /// Three of the two shoulders and two hips seen.
    [[nodiscard]] static bool inView(const BodyPose& pose);

private:
    void deliver(const BodyFrame& frame);
    void smooth(const BodyPose& raw, double seconds, BodyPose& out);

    std::mutex m_queueMutex;
    std::array<BodyFrame, kPendingCapacity> m_pending{};
    int m_pendingStart = 0;
    int m_pendingCount = 0;
    double m_lastQueuedTime = 0.0;
    bool m_hasSource = false;

    std::array<BodyFrame, kPendingCapacity> m_delivering{};
    std::array<OneEuroFilter, 2 * kBodyPartCount> m_filters;
    /// A player gone longer than this is somebody new when one is back.
    static constexpr double kForgetSeconds = 0.5;
    bool m_tracking = false;  // the filters follow a player
    double m_lastSeen = 0.0;
    BodySample m_last;

    std::vector<BodyDelegate*> m_delegates;
    PoolVector<BodyDelegate*> m_dispatching;
    int m_depth = 0;
};

}  // namespace engine
