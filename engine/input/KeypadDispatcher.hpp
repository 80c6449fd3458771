#pragma once

#include <vector>

#include "engine/input/AccelerometerDispatcher.hpp"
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

}  // namespace engine
