#pragma once

#include <initializer_list>

#include "engine/actions/Action.hpp"
#include "engine/core/PoolAllocator.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

/// Runs its actions one after the other. An instant action placed at time T happens on the
/// step that reaches T; a sequence that ends with one runs it on its last step.
class Sequence : public ActionInterval {
public:
    template <class... A>
    static Sequence* create(A*... actions) {
        return createWithList({static_cast<FiniteTimeAction*>(actions)...});
    }
    static Sequence* createWithList(std::initializer_list<FiniteTimeAction*> actions);
    bool init(std::initializer_list<FiniteTimeAction*> actions);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    void markCancelled() override;

private:
    struct Part {
        Ref<FiniteTimeAction> action;
        double start;
        bool started;
        bool finished;
    };
    PoolVector<Part> m_parts;
};

}  // namespace engine
