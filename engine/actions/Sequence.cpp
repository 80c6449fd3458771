/*
 * Lays its actions end to end on one timeline and, at each update, turns overall progress back
 * into seconds to find the part that is due. init() fixes the start times, startWithTarget() only
 * clears flags, and update() starts a part when its turn comes. One update may finish several
 * parts.
 */
#include "engine/actions/Sequence.hpp"

#include <algorithm>

namespace engine {

namespace {
// Well under one frame: absorbs float rounding in t * duration.
constexpr double kTimeEps = 1e-4;
}  // namespace

Sequence* Sequence::createWithList(std::initializer_list<FiniteTimeAction*> actions) {
    return createAutoreleased<Sequence>(actions);
}

bool Sequence::init(std::initializer_list<FiniteTimeAction*> actions) {
    m_parts.reserve(actions.size());
    double t = 0.0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        m_parts.push_back(Part{Ref<FiniteTimeAction>(a), t, false, false});
        t += a->getDuration();
    }
    ActionInterval::init(static_cast<float>(t));
    return true;
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (auto& p : m_parts) p.started = p.finished = false;
}

void Sequence::update(float t) {
    const double time = m_duration <= 0.0f ? 1e30 : static_cast<double>(t) * m_duration;
    for (std::size_t i = 0; i < m_parts.size(); ++i) {
        // A call-back in the part before may have cancelled the sequence, so this is checked again
        // for each part.
        if (m_cancelled || !m_target) return;
        Part& p = m_parts[i];
        if (p.finished) continue;
        if (time + kTimeEps < p.start) return;
        FiniteTimeAction* a = p.action.get();
        if (!p.started) {
            p.started = true;
            a->startWithTarget(m_target);
        }
        const double dur = a->getDuration();
        // With parts of 1 s and 2 s, t = 0.5 gives time 1.5: the first finishes and the second
        // gets 0.5 / 2 = 0.25.
        if (dur <= 0.0 || time + kTimeEps >= p.start + dur) {
            p.finished = true;
            a->update(1.0f);
            a->stop();
        } else {
            a->update(static_cast<float>(std::clamp((time - p.start) / dur, 0.0, 1.0)));
            return;
        }
    }
}

void Sequence::stop() {
    for (auto& p : m_parts) {
        if (p.started && !p.finished) p.action->stop();
    }
    ActionInterval::stop();
}

void Sequence::markCancelled() {
    ActionInterval::markCancelled();
    for (auto& p : m_parts) p.action->markCancelled();
}

}  // namespace engine
