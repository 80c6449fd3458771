/*
 * Runs per-frame updates and interval timers from flat lists, marking removed entries dead and
 * erasing them once no pass is running. runUpdates walks the updates in priority order, then
 * merges those requested meanwhile from m_updatesAdded; runTimers counts frames for each timer and
 * calls its selector when due. m_iterating is above zero during either pass and tells the other
 * methods to leave entries in place, while m_paused is shared by both passes and skips a target
 * without removing its entries.
 */
#include "engine/core/Scheduler.hpp"

#include <algorithm>

#include "engine/core/FrameCounter.hpp"
#include "engine/scene/Node.hpp"

namespace engine {

namespace {
// Frame counts times dt are compared with tolerance so 60 * (1/60) counts as one second.
constexpr double kEps = 1e-7;
}  // namespace

Scheduler::Scheduler() {
    m_updates.reserve(64);
    m_updatesAdded.reserve(16);
    m_timers.reserve(64);
}

void Scheduler::scheduleUpdate(Node* target, int priority, bool paused) {
    if (isUpdateScheduled(target)) return;
    if (paused) m_paused.insert(target);
    UpdateEntry e{target, priority, m_updateOrder++, false};
    if (m_iterating) {
        m_updatesAdded.push_back(e);
        return;
    }
    // upper_bound lands after entries of equal priority, so ties keep the order of scheduling:
    // adding priority 0 to 0, 0, 5 inserts at index 2.
    auto pos = std::upper_bound(
        m_updates.begin(), m_updates.end(), e,
        [](const UpdateEntry& a, const UpdateEntry& b) { return a.priority < b.priority; });
    m_updates.insert(pos, e);
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (auto* list : {&m_updates, &m_updatesAdded}) {
        for (auto& e : *list) {
            if (e.target == target && !e.dead) {
                e.dead = true;
                m_needsCompact = true;
            }
        }
    }
    if (!m_iterating) compact();
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
    for (const auto* list : {&m_updates, &m_updatesAdded}) {
        for (const auto& e : *list) {
            if (e.target == target && !e.dead) return true;
        }
    }
    return false;
}

Scheduler::Timer* Scheduler::findTimer(const Object* target, SEL_SCHEDULE selector) {
    for (auto& t : m_timers) {
        if (!t.dead && t.target == target && t.selector == selector) return &t;
    }
    return nullptr;
}

const Scheduler::Timer* Scheduler::findTimer(const Object* target, SEL_SCHEDULE selector) const {
    for (const auto& t : m_timers) {
        if (!t.dead && t.target == target && t.selector == selector) return &t;
    }
    return nullptr;
}

void Scheduler::schedule(Object* target, SEL_SCHEDULE selector, float interval, unsigned repeat,
                         float delay, bool paused) {
    if (paused) m_paused.insert(target);
    if (Timer* t = findTimer(target, selector)) {
        t->interval = interval;
        return;
    }
    // The current frame is stored so that runTimers skips the timer for the rest of this frame. A
    // delay of zero or less leaves useDelay false, and the first firing then waits for the
    // interval.
    m_timers.push_back(Timer{target, selector, interval, repeat, delay, delay > 0.0f, 0, 0,
                             currentFrame(), false});
}

void Scheduler::unschedule(Object* target, SEL_SCHEDULE selector) {
    if (Timer* t = findTimer(target, selector)) {
        t->dead = true;
        m_needsCompact = true;
        if (!m_iterating) compact();
    }
}

void Scheduler::unscheduleAllForTarget(Object* target) {
    for (auto& t : m_timers) {
        if (t.target == target && !t.dead) {
            t.dead = true;
            m_needsCompact = true;
        }
    }
    if (auto* node = dynamic_cast<Node*>(target)) unscheduleUpdate(node);
    if (!m_iterating) compact();
}

void Scheduler::removeTarget(Object* target) {
    unscheduleAllForTarget(target);
    m_paused.erase(target);
}

bool Scheduler::isScheduled(const Object* target, SEL_SCHEDULE selector) const {
    return findTimer(target, selector) != nullptr;
}

void Scheduler::pauseTarget(Object* target) { m_paused.insert(target); }

void Scheduler::resumeTarget(Object* target) { m_paused.erase(target); }

bool Scheduler::isTargetPaused(const Object* target) const { return m_paused.count(target) != 0; }

void Scheduler::runUpdates(float dt) {
    ++m_iterating;
    for (std::size_t i = 0; i < m_updates.size(); ++i) {
        // Read at its turn, so an entry killed by an earlier update in this pass is skipped.
        UpdateEntry e = m_updates[i];
        if (e.dead || m_paused.count(e.target)) continue;
        e.target->update(dt);
    }
    --m_iterating;
    // Nothing schedules while these are merged (no update runs), so the list is read in
    // place and keeps its room.
    for (const auto& e : m_updatesAdded) {
        if (e.dead) continue;
        auto pos = std::upper_bound(
            m_updates.begin(), m_updates.end(), e,
            [](const UpdateEntry& a, const UpdateEntry& b) { return a.priority < b.priority; });
        m_updates.insert(pos, e);
    }
    m_updatesAdded.clear();
    compact();
}

void Scheduler::runTimers(float dt, std::uint64_t frame) {
    ++m_iterating;
    const std::size_t count = m_timers.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Index access throughout: a callback may append timers and move the vector.
        if (m_timers[i].dead || m_timers[i].createdFrame == frame ||
            m_paused.count(m_timers[i].target)) {
            continue;
        }
        Timer& t = m_timers[i];
        // A paused timer does not get here, so its count stands still and goes on after resuming.
        ++t.ticks;
        const double elapsed = static_cast<double>(t.ticks) * dt;
        const double due = t.useDelay ? t.delay : t.interval;
        // With dt 1/60 and an interval of 0.02, one tick gives 0.0167 and waits; two give 0.0333,
        // which fires and is passed to the callback as the elapsed time.
        if (elapsed + kEps < due) continue;
        t.ticks = 0;
        t.useDelay = false;
        ++t.timesExecuted;
        // repeat counts the firings after the first: 0 fires once, 2 fires three times.
        const bool last = t.repeat != kRepeatForever && t.timesExecuted > t.repeat;
        if (last) {
            // Marked before the call: findTimer passes over dead timers, so the callback can
            // schedule the same selector again as a new timer.
            t.dead = true;
            m_needsCompact = true;
        }
        // Copied out because the callback may grow m_timers, which would leave t dangling; t is
        // not touched after the call.
        Object* target = t.target;
        SEL_SCHEDULE sel = t.selector;
        (target->*sel)(static_cast<float>(elapsed));
    }
    --m_iterating;
    compact();
}

void Scheduler::compact() {
    // Erasing during a pass would shift the entries under its index. erase_if keeps the order of
    // the rest, so m_updates stays sorted.
    if (m_iterating || !m_needsCompact) return;
    std::erase_if(m_updates, [](const UpdateEntry& e) { return e.dead; });
    std::erase_if(m_timers, [](const Timer& t) { return t.dead; });
    m_needsCompact = false;
}

std::size_t Scheduler::timerCount() const {
    return std::count_if(m_timers.begin(), m_timers.end(), [](const Timer& t) { return !t.dead; });
}

std::size_t Scheduler::updateCount() const {
    std::size_t n = 0;
    for (const auto* list : {&m_updates, &m_updatesAdded}) {
        n +=
            std::count_if(list->begin(), list->end(), [](const UpdateEntry& e) { return !e.dead; });
    }
    return n;
}

}  // namespace engine
