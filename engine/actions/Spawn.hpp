/*
 * Declares an action that holds a reference to each of its parts and forwards start, update, stop
 * and cancellation to them.
 */
#pragma once

#include <initializer_list>

#include "engine/actions/Action.hpp"
#include "engine/core/PoolAllocator.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

/// Runs its actions at the same time; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    template <class... A>
    static Spawn* create(A*... actions) {
        return createWithList({static_cast<FiniteTimeAction*>(actions)...});
    }
    static Spawn* createWithList(std::initializer_list<FiniteTimeAction*> actions);
    bool init(std::initializer_list<FiniteTimeAction*> actions);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    void markCancelled() override;

private:
    struct Part {
        Ref<FiniteTimeAction> action;
        // Set once the part has had its last update; later updates and stop() then skip it, until
        // startWithTarget() clears it for another run.
        bool finished;
    };
    PoolVector<Part> m_parts;
};

}  // namespace engine
