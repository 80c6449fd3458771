/*
 * Keeps a list of delegates and calls the matching handler on each when a key arrives.
 * dispatchBack and dispatchMenu differ just in the handler they hand to dispatch, which does the
 * walking.
 */
#include "engine/input/KeypadDispatcher.hpp"

#include <algorithm>

#include "engine/core/PoolAllocator.hpp"

namespace engine {

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    // Null and repeated delegates are ignored, so a delegate added twice still gets a key once.
    if (delegate &&
        std::find(m_delegates.begin(), m_delegates.end(), delegate) == m_delegates.end()) {
        m_delegates.push_back(delegate);
    }
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    std::erase(m_delegates, delegate);
}

template <class F>
void KeypadDispatcher::dispatch(F f) {
    // A copy: a handler may remove itself or others. Removed ones are skipped.
    const PoolVector<KeypadDelegate*> copy(m_delegates.begin(), m_delegates.end());
    for (KeypadDelegate* d : copy) {
        if (std::find(m_delegates.begin(), m_delegates.end(), d) != m_delegates.end()) f(d);
    }
}

void KeypadDispatcher::dispatchBack() {
    dispatch([](KeypadDelegate* d) { d->keyBackClicked(); });
}
void KeypadDispatcher::dispatchMenu() {
    dispatch([](KeypadDelegate* d) { d->keyMenuClicked(); });
}

}  // namespace engine
