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
    std::vector<AccelerometerDelegate*> copy = m_delegates;
    for (AccelerometerDelegate* d : copy) {
        if (std::find(m_delegates.begin(), m_delegates.end(), d) == m_delegates.end()) continue;
        Acceleration a = sample;
        d->didAccelerate(&a);
    }
}

}  // namespace engine
