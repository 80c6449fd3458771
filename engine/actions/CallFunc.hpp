#pragma once

#include <functional>

#include "engine/actions/Action.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Selectors.hpp"

namespace engine {

/// Calls a function once. A member-function form retains its target object until the
/// action is destroyed, so the call never reaches a dead object.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    static CallFunc* create(Object* target, SEL_CallFunc selector);
    bool init(std::function<void()> fn);
    void update(float t) override;

private:
    std::function<void()> m_fn;
    Ref<Object> m_keepAlive;
};

/// Calls a function once with the node that runs the action.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    static CallFuncN* create(Object* target, SEL_CallFuncN selector);
    bool init(std::function<void(Node*)> fn);
    void update(float t) override;

private:
    std::function<void(Node*)> m_fn;
    Ref<Object> m_keepAlive;
};

}  // namespace engine
