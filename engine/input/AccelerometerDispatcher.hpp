#pragma once

#include <vector>

#include "engine/core/PoolAllocator.hpp"
#include "engine/input/KeypadDelegate.hpp"

namespace engine {

/// Delivers accelerometer samples to every registered delegate, in registration order.
class AccelerometerDispatcher {
public:
    void addDelegate(AccelerometerDelegate* delegate);
    void removeDelegate(AccelerometerDelegate* delegate);
    void dispatch(const Acceleration& sample);
    /// Asked for by layers; the platform delivers at most one sample a frame whatever it is.
    void setAccelerometerInterval(double seconds) { m_interval = seconds; }
    [[nodiscard]] double interval() const { return m_interval; }

private:
    std::vector<AccelerometerDelegate*> m_delegates;
    // The list as it was when the current sample started; kept between samples so the
    // once-a-frame delivery does not allocate.
    PoolVector<AccelerometerDelegate*> m_dispatching;
    int m_depth = 0;
    double m_interval = 1.0 / 60.0;
};

}  // namespace engine
