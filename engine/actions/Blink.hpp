#pragma once

#include "engine/actions/Action.hpp"

namespace engine {

/// Toggles visibility `times` times over the duration; restores the original visibility
/// when it finishes.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, unsigned times);
    bool init(float duration, unsigned times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    unsigned m_times = 1;
    bool m_originalVisible = true;
};

}  // namespace engine
