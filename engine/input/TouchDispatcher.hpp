#pragma once

#include <vector>

#include "engine/core/Geometry.hpp"
#include "engine/core/PoolAllocator.hpp"

namespace engine {

class Touch;
class TouchDelegate;

/// Single-touch handlers by priority: lower numbers first, among equal priorities the one
/// registered later first. A handler that swallows hides the touches it claims from every
/// handler after it. Touches are claimed only in the began step. Adding or removing
/// handlers from inside a handler is safe: a removed handler gets nothing more, an added
/// one starts with the next touch.
class TouchDispatcher {
public:
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    [[nodiscard]] bool hasDelegate(const TouchDelegate* delegate) const;
    void setDispatchEvents(bool on) { m_dispatch = on; }
    [[nodiscard]] bool isDispatchEvents() const { return m_dispatch; }

    void touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch);
    void touchCancelled(Touch* touch);

    [[nodiscard]] std::size_t handlerCount() const;

private:
    struct Handler {
        TouchDelegate* delegate;
        int priority;
        bool swallows;
        unsigned long long order;
        PoolVector<const Touch*> claimed;
        bool dead;
    };
    enum class Phase { Moved, Ended, Cancelled };
    void dispatchClaimed(Touch* touch, Phase phase);
    void commit();

    std::vector<Handler> m_handlers;  // sorted: priority asc, then newest first
    std::vector<Handler> m_adding;
    unsigned long long m_order = 0;
    int m_dispatching = 0;
    bool m_dispatch = true;
};

}  // namespace engine
