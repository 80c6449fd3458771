#pragma once

#include <vector>

#include "engine/input/KeypadDelegate.hpp"

namespace engine {

/// Delivers the back and menu keys to every registered delegate, in registration order.
/// Safe to change from inside a callback: changes apply to the next key.
class KeypadDispatcher {
public:
    void addDelegate(KeypadDelegate* delegate);
    void removeDelegate(KeypadDelegate* delegate);
    void dispatchBack();
    void dispatchMenu();
    [[nodiscard]] std::size_t size() const { return m_delegates.size(); }

private:
    template <class F>
    void dispatch(F f);
    std::vector<KeypadDelegate*> m_delegates;
};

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
    double m_interval = 1.0 / 60.0;
};

}  // namespace engine
