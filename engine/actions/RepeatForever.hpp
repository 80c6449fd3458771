#pragma once

#include "engine/actions/Action.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

/// Restarts its action each time it finishes, on the same step, carrying any overshoot.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    bool init(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override { return false; }
    void stop() override;
    void markCancelled() override;

private:
    Ref<ActionInterval> m_inner;
};

}  // namespace engine
