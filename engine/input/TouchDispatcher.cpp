/*
 * Offers a new touch to the handlers in sorted order and notes it in the claimed list of each live
 * one that returns true; its later phases go to the holders of that claim. While m_dispatching is
 * above zero, additions are parked and removals only marked, and commit() applies both once the
 * outermost dispatch has returned.
 */
#include "engine/input/TouchDispatcher.hpp"

#include <algorithm>

#include "engine/input/Touch.hpp"
#include "engine/input/TouchDelegate.hpp"

namespace engine {

namespace {
bool before(const auto& a, const auto& b) {
    if (a.priority != b.priority) return a.priority < b.priority;
    // The larger order number is the newer handler: at equal priority, order 5 sorts before order
    // 3.
    return a.order > b.order;
}
}  // namespace

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallows) {
    if (!delegate || hasDelegate(delegate)) return;
    Handler h{delegate, priority, swallows, m_order++, {}, false};
    // Inserting now would shift the entries that the running loops reach by index.
    if (m_dispatching) {
        m_adding.push_back(h);
        return;
    }
    m_handlers.insert(
        std::upper_bound(m_handlers.begin(), m_handlers.end(), h, before<Handler, Handler>), h);
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    for (auto* list : {&m_handlers, &m_adding}) {
        for (auto& h : *list) {
            // Marked rather than erased, because a dispatch further up the stack may still be
            // indexing this list; when none is running, commit() erases it right away.
            if (h.delegate == delegate) h.dead = true;
        }
    }
    commit();
}

void TouchDispatcher::removeAllDelegates() {
    for (auto& h : m_handlers) h.dead = true;
    m_adding.clear();
    commit();
}

bool TouchDispatcher::hasDelegate(const TouchDelegate* delegate) const {
    for (const auto* list : {&m_handlers, &m_adding}) {
        for (const auto& h : *list) {
            // Dead entries do not count, so a delegate removed during a dispatch can be added
            // again before commit() runs.
            if (h.delegate == delegate && !h.dead) return true;
        }
    }
    return false;
}

std::size_t TouchDispatcher::handlerCount() const {
    std::size_t n = 0;
    for (const auto* list : {&m_handlers, &m_adding}) {
        n += std::count_if(list->begin(), list->end(), [](const Handler& h) { return !h.dead; });
    }
    return n;
}

void TouchDispatcher::touchBegan(Touch* touch) {
    // With dispatching off, began and moved are dropped, but ended and cancelled still pass, so
    // existing claims are released.
    if (!m_dispatch) return;
    ++m_dispatching;
    for (std::size_t i = 0; i < m_handlers.size(); ++i) {
        if (m_handlers[i].dead) continue;
        TouchDelegate* d = m_handlers[i].delegate;
        if (d->ccTouchBegan(touch, nullptr)) {
            // A handler that removed itself while claiming (a pop-up dismissed by the
            // touch) gets no more of the touch, but its claim still hides it from the rest.
            if (!m_handlers[i].dead) m_handlers[i].claimed.push_back(touch);
            if (m_handlers[i].swallows) break;
        }
    }
    --m_dispatching;
    commit();
}

void TouchDispatcher::dispatchClaimed(Touch* touch, Phase phase) {
    ++m_dispatching;
    for (std::size_t i = 0; i < m_handlers.size(); ++i) {
        auto& claimed = m_handlers[i].claimed;
        auto it = std::find(claimed.begin(), claimed.end(), touch);
        if (it == claimed.end() || m_handlers[i].dead) continue;
        // The claim goes before the callback runs, so a nested dispatch of the same touch cannot
        // deliver its end twice.
        if (phase != Phase::Moved) claimed.erase(it);
        const bool swallows = m_handlers[i].swallows;
        TouchDelegate* d = m_handlers[i].delegate;
        if (phase == Phase::Moved)
            d->ccTouchMoved(touch, nullptr);
        else if (phase == Phase::Ended)
            d->ccTouchEnded(touch, nullptr);
        else
            d->ccTouchCancelled(touch, nullptr);
        // touchBegan stopped at this handler when it claimed, so none after it holds the touch.
        if (swallows) break;
    }
    --m_dispatching;
    commit();
}

void TouchDispatcher::touchMoved(Touch* touch) {
    if (m_dispatch) dispatchClaimed(touch, Phase::Moved);
}
void TouchDispatcher::touchEnded(Touch* touch) { dispatchClaimed(touch, Phase::Ended); }
void TouchDispatcher::touchCancelled(Touch* touch) { dispatchClaimed(touch, Phase::Cancelled); }

void TouchDispatcher::commit() {
    // A nested dispatch gets here with the count still above zero and leaves the work to the
    // outermost one.
    if (m_dispatching) return;
    std::erase_if(m_handlers, [](const Handler& h) { return h.dead; });
    for (auto& h : m_adding) {
        if (h.dead) continue;
        m_handlers.insert(
            std::upper_bound(m_handlers.begin(), m_handlers.end(), h, before<Handler, Handler>), h);
    }
    m_adding.clear();
}

}  // namespace engine
