#include "engine/input/AccelerometerDispatcher.hpp"

#include <algorithm>

namespace engine {

void AccelerometerDispatcher::addDelegate(AccelerometerDelegate* delegate) {
    if (delegate &&
        std::find(m_delegates.begin(), m_delegates.end(), delegate) == m_delegates.end()) {
        m_delegates.push_back(delegate);
    }
}

void AccelerometerDispatcher::removeDelegate(AccelerometerDelegate* delegate) {
    std::erase(m_delegates, delegate);
}

void AccelerometerDispatcher::dispatch(const Acceleration& sample) {
    // A sample sent from inside a handler gets a list of its own; the shared one is in use.
    PoolVector<AccelerometerDelegate*> nested;
    PoolVector<AccelerometerDelegate*>& copy = m_depth == 0 ? m_dispatching : nested;
    copy.assign(m_delegates.begin(), m_delegates.end());
    ++m_depth;
    for (AccelerometerDelegate* d : copy) {
        if (std::find(m_delegates.begin(), m_delegates.end(), d) == m_delegates.end()) continue;
        Acceleration a = sample;
        d->didAccelerate(&a);
    }
    --m_depth;
}

}  // namespace engine
