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
    // The member-function form is kept as it is: wrapped in a std::function it would not
    // fit the function's own storage and cost an allocation per action.
    Ref<Object> m_keepAlive;
    SEL_CallFunc m_selector = nullptr;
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
    SEL_CallFuncN m_selector = nullptr;
};

}  // namespace engine
