#include "games/boxing/PunchRecogniser.hpp"

#include <cmath>

#include "games/FT_BodyGeometry.hpp"

using engine::BodyPart;

int PunchRecogniser::feed(const engine::BodySample& s) {
    if (!s.present) {
        for (Trace& t : m_hands) t = Trace{};
        return 0;
    }
    const int left = follow(m_hands[0], BodyPart::LeftWrist, s);
    const int right = follow(m_hands[1], BodyPart::RightWrist, s);
    return left != 0 ? left : right;
}

int PunchRecogniser::follow(Trace& t, BodyPart wrist, const engine::BodySample& s) {
    if (!s.pose.seen(wrist)) return 0;
    // The fist against the shoulders, so that a jump or a step carrying the guard along is
    // no punch.
    const engine::Vec2 at = FT_BodyGeometry::point(s, wrist);
    const engine::Vec2 body = FT_BodyGeometry::shoulderMiddle(s);
    const engine::Vec2 p{at.x - body.x, at.y - body.y};
    const engine::Vec2 own = FT_BodyGeometry::point(
        s, wrist == BodyPart::LeftWrist ? BodyPart::LeftShoulder : BodyPart::RightShoulder);
    const float torso = FT_BodyGeometry::torso(s);
    // How far the arm reaches out from its own shoulder: a punch stretches it, pulling the
    // fist back to the guard (as fast) does not.
    const float reach = std::hypot(at.x - own.x, at.y - own.y) / torso;
    const int prev = (t.next + Trace::kLength - 1) % Trace::kLength;
    float speed = 0.0f;
    if (t.count > 0 && s.timestamp > t.time[static_cast<std::size_t>(prev)]) {
        const auto& q = t.at[static_cast<std::size_t>(prev)];
        speed = std::hypot(p.x - q.x, p.y - q.y) / torso /
                static_cast<float>(s.timestamp - t.time[static_cast<std::size_t>(prev)]);
    }
    float stretched = 0.0f;
    for (int i = 0; i < t.count; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (s.timestamp - t.time[k] > kWindowSeconds) continue;
        stretched = std::max(stretched, reach - t.at[k].confidence);
    }
    // The trace keeps the fist's place and, in the confidence's slot, the arm's reach.
    t.at[static_cast<std::size_t>(t.next)] = {p.x, p.y, reach};
    t.time[static_cast<std::size_t>(t.next)] = s.timestamp;
    t.next = (t.next + 1) % Trace::kLength;
    t.count = std::min(t.count + 1, Trace::kLength);

    if (!t.punching) {
        if (stretched >= kTravelTorsos) t.punching = true;
        return 0;
    }
    if (speed > kStoppedTorsosPerSecond) return 0;
    t.punching = false;
    // The punch is over; its reach stays out of the next one's window.
    t.count = 1;
    t.next = 1;
    t.at[0] = {p.x, p.y, reach};
    t.time[0] = s.timestamp;
    const float half = 0.5f * FT_BodyGeometry::shoulderWidth(s);
    const float side = half + kSideShoulderWidths * 2.0f * half;
    if (p.x < -side) return 1;
    if (p.x > side) return 3;
    return 2;
}
