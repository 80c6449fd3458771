#include "engine/input/BodyDispatcher.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool unitRange(float v) { return std::isfinite(v) && v >= 0.0f && v <= 1.0f; }

// A player whose hips land this far (in picture widths) from where the smoothed ones were
// is somebody else, or the same child back after leaving: the filters start afresh rather
// than glide across the picture.
constexpr float kJumpToAnotherPlayer = 0.25f;

struct Outline {
    float left = 1, right = 0, top = 1, bottom = 0;
};

Outline outlineOf(const BodyPose& pose) {
    Outline o;
    for (const BodyKeypoint& p : pose.points) {
        if (p.confidence < kBodyPointSeen) continue;
        o.left = std::min(o.left, p.x);
        o.right = std::max(o.right, p.x);
        o.top = std::min(o.top, p.y);
        o.bottom = std::max(o.bottom, p.y);
    }
    return o;
}

float hipMiddleX(const BodyPose& p) {
    return 0.5f * (p[BodyPart::LeftHip].x + p[BodyPart::RightHip].x);
}
float hipMiddleY(const BodyPose& p) {
    return 0.5f * (p[BodyPart::LeftHip].y + p[BodyPart::RightHip].y);
}

}  // namespace

BodyDispatcher::BodyDispatcher() { m_delegates.reserve(4); }

void BodyDispatcher::queue(const BodyFrame& frame) {
    if (!std::isfinite(frame.timestamp)) return;
    std::lock_guard lock(m_queueMutex);
    if (m_hasSource && !(frame.timestamp > m_lastQueuedTime)) return;
    if (m_pendingCount == kPendingCapacity) {
        m_pendingStart = (m_pendingStart + 1) % kPendingCapacity;
        --m_pendingCount;
    }
    BodyFrame& slot =
        m_pending[static_cast<std::size_t>((m_pendingStart + m_pendingCount) % kPendingCapacity)];
    slot.timestamp = frame.timestamp;
    // A picture's proportions outside any camera's would bend every angle a game measures.
    slot.aspect = std::isfinite(frame.aspect) && frame.aspect >= 0.25f && frame.aspect <= 4.0f
                      ? frame.aspect
                      : 4.0f / 3.0f;
    slot.count = std::clamp(frame.count, 0, BodyFrame::kMaxPeople);
    for (int i = 0; i < slot.count; ++i) {
        const BodyPose& in = frame.people[static_cast<std::size_t>(i)];
        BodyPose& out = slot.people[static_cast<std::size_t>(i)];
        for (std::size_t k = 0; k < in.points.size(); ++k) {
            const BodyKeypoint& p = in.points[k];
            // A model's guess for a joint off the picture, or a value gone bad on the way,
            // must not drag a smoothed point anywhere: the point is simply not seen.
            const bool good = unitRange(p.x) && unitRange(p.y) && unitRange(p.confidence);
            out.points[k] = good ? p : BodyKeypoint{};
        }
    }
    ++m_pendingCount;
    m_lastQueuedTime = frame.timestamp;
    m_hasSource = true;
}

void BodyDispatcher::deliverPending() {
    int count = 0;
    {
        std::lock_guard lock(m_queueMutex);
        for (int i = 0; i < m_pendingCount; ++i) {
            m_delivering[static_cast<std::size_t>(i)] =
                m_pending[static_cast<std::size_t>((m_pendingStart + i) % kPendingCapacity)];
        }
        count = m_pendingCount;
        m_pendingStart = 0;
        m_pendingCount = 0;
    }
    for (int i = 0; i < count; ++i) deliver(m_delivering[static_cast<std::size_t>(i)]);
}

void BodyDispatcher::discardPending() {
    std::lock_guard lock(m_queueMutex);
    m_pendingStart = 0;
    m_pendingCount = 0;
}

void BodyDispatcher::reset() {
    {
        std::lock_guard lock(m_queueMutex);
        m_pendingStart = 0;
        m_pendingCount = 0;
        m_hasSource = false;
        m_lastQueuedTime = 0.0;
    }
    for (auto& f : m_filters) f.reset();
    m_tracking = false;
    m_last = BodySample{};
}

bool BodyDispatcher::inView(const BodyPose& pose) {
    // A model loses single points now and then; three of the four still place the body.
    const int seen = int{pose.seen(BodyPart::LeftShoulder)} +
                     int{pose.seen(BodyPart::RightShoulder)} + int{pose.seen(BodyPart::LeftHip)} +
                     int{pose.seen(BodyPart::RightHip)};
    return seen >= 3;
}

int BodyDispatcher::choosePlayer(const BodyFrame& frame) {
    int best = -1;
    float bestScore = 0.0f;
    for (int i = 0; i < std::clamp(frame.count, 0, BodyFrame::kMaxPeople); ++i) {
        const BodyPose& pose = frame.people[static_cast<std::size_t>(i)];
        if (!inView(pose)) continue;
        const Outline o = outlineOf(pose);
        const float area = std::max(0.0f, o.right - o.left) * std::max(0.0f, o.bottom - o.top);
        const float offCentre = std::abs(0.5f * (o.left + o.right) - 0.5f);
        // Someone at the edge counts for little: a bystander close to the camera is often
        // larger than the child standing back in the middle.
        const float score = area * (1.0f - offCentre) * (1.0f - offCentre);
        if (best < 0 || score > bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

void BodyDispatcher::smooth(const BodyPose& raw, double seconds, BodyPose& out) {
    // Away for longer than a missed picture or two: whoever is back starts afresh.
    if (m_tracking && seconds - m_lastSeen > kForgetSeconds) m_tracking = false;
    if (m_tracking && (std::abs(hipMiddleX(raw) - hipMiddleX(out)) > kJumpToAnotherPlayer ||
                       std::abs(hipMiddleY(raw) - hipMiddleY(out)) > kJumpToAnotherPlayer)) {
        m_tracking = false;
    }
    if (!m_tracking) {
        for (auto& f : m_filters) f.reset();
        m_tracking = true;
    }
    for (std::size_t k = 0; k < raw.points.size(); ++k) {
        const BodyKeypoint& p = raw.points[k];
        BodyKeypoint& o = out.points[k];
        o.confidence = p.confidence;
        // A point not seen keeps where it was last seen; its confidence says it is stale.
        if (p.confidence < kBodyPointSeen) {
            if (!m_filters[2 * k].started()) o = p;
            continue;
        }
        o.x = static_cast<float>(m_filters[2 * k].filter(p.x, seconds));
        o.y = static_cast<float>(m_filters[2 * k + 1].filter(p.y, seconds));
    }
    m_lastSeen = seconds;
}

void BodyDispatcher::deliver(const BodyFrame& frame) {
    m_last.timestamp = frame.timestamp;
    m_last.aspect = frame.aspect;
    m_last.people = frame.count;
    const int player = choosePlayer(frame);
    m_last.present = player >= 0;
    if (player >= 0) {
        smooth(frame.people[static_cast<std::size_t>(player)], frame.timestamp, m_last.pose);
    }

    PoolVector<BodyDelegate*> nested;
    PoolVector<BodyDelegate*>& copy = m_depth == 0 ? m_dispatching : nested;
    copy.assign(m_delegates.begin(), m_delegates.end());
    ++m_depth;
    const BodySample sample = m_last;
    for (BodyDelegate* d : copy) {
        if (std::find(m_delegates.begin(), m_delegates.end(), d) == m_delegates.end()) continue;
        d->didSeeBody(sample);
    }
    --m_depth;
}

void BodyDispatcher::addDelegate(BodyDelegate* delegate) {
    if (delegate &&
        std::find(m_delegates.begin(), m_delegates.end(), delegate) == m_delegates.end()) {
        m_delegates.push_back(delegate);
    }
}

void BodyDispatcher::removeDelegate(BodyDelegate* delegate) { std::erase(m_delegates, delegate); }

}  // namespace engine
