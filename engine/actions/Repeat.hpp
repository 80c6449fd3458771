#pragma once

#include "engine/actions/Action.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

/// Runs its action a number of times in a row.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    void markCancelled() override;

private:
    Ref<FiniteTimeAction> m_inner;
    unsigned m_times = 1;
    unsigned m_done = 0;
};

}  // namespace engine
