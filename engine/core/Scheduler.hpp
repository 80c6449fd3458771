#pragma once

#include <climits>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/core/PoolAllocator.hpp"
#include "engine/core/Selectors.hpp"

namespace engine {

class Node;

/// Per-frame updates and interval schedules, counted in whole frames of the fixed step.
///
/// Timing rules (dt = the animation interval, a frame = one `Director::mainLoop`):
///  - `update(dt)` entries run once a frame in (priority, order of scheduling) order; one
///    scheduled during the update pass first runs on the next frame.
///  - A timer created during frame f starts counting on frame f + 1; it fires on the first
///    frame on which the frames counted since it was created (or last fired) times dt reach
///    its interval (its delay, for the first firing of a delayed timer). So a 0.02 s timer
///    fires every 2nd frame, a 1 s one-shot 60 frames after it was requested, and any
///    interval below one frame fires once per frame.
///  - Scheduling a selector that is already scheduled on the target only changes its
///    interval; its count goes on.
///  - Unscheduling (even from inside the callback) takes effect at once.
/// Targets are not retained: a node unschedules itself when it is destroyed.
class Scheduler {
public:
    static constexpr unsigned kRepeatForever = UINT_MAX - 1;

    /// Room for a busy scene's entries up front: a schedule made on a tap does not grow the
    /// lists in the middle of a round.
    Scheduler();

    void scheduleUpdate(Node* target, int priority, bool paused);
    void unscheduleUpdate(Node* target);
    void schedule(Object* target, SEL_SCHEDULE selector, float interval, unsigned repeat,
                  float delay, bool paused);
    void unschedule(Object* target, SEL_SCHEDULE selector);
    void unscheduleAllForTarget(Object* target);
    /// Forgets the target entirely (schedules and pause state); called when it dies.
    void removeTarget(Object* target);
    [[nodiscard]] bool isScheduled(const Object* target, SEL_SCHEDULE selector) const;
    [[nodiscard]] bool isUpdateScheduled(const Node* target) const;

    void pauseTarget(Object* target);
    void resumeTarget(Object* target);
    [[nodiscard]] bool isTargetPaused(const Object* target) const;

    /// Frame step 4: every update entry.
    void runUpdates(float dt);
    /// Frame step 5: every interval timer.
    void runTimers(float dt, std::uint64_t frame);

    [[nodiscard]] std::size_t timerCount() const;
    [[nodiscard]] std::size_t updateCount() const;

private:
    struct UpdateEntry {
        Node* target;
        int priority;
        std::uint64_t order;
        bool dead;
    };
    struct Timer {
        Object* target;
        SEL_SCHEDULE selector;
        double interval;
        unsigned repeat;
        double delay;
        bool useDelay;
        unsigned timesExecuted;
        std::int64_t ticks;
        std::uint64_t createdFrame;
        bool dead;
    };
    void compact();
    Timer* findTimer(const Object* target, SEL_SCHEDULE selector);
    const Timer* findTimer(const Object* target, SEL_SCHEDULE selector) const;

    std::vector<UpdateEntry> m_updates;
    std::vector<UpdateEntry> m_updatesAdded;
    std::vector<Timer> m_timers;
    // Pooled: pausing a node on every exit (a glyph or an effect removed) allocates nothing.
    std::unordered_set<const Object*, std::hash<const Object*>, std::equal_to<>,
                       PoolAllocator<const Object*>>
        m_paused;
    std::uint64_t m_updateOrder = 0;
    int m_iterating = 0;
    bool m_needsCompact = false;
};

}  // namespace engine
