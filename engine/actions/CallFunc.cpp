/*
 * Wraps either a function object or a target and member-function pair as an instant action, and
 * makes the call from update(). The pair is stored only when both halves are non-null; otherwise
 * the action holds an empty function and update() does nothing.
 */
#include "engine/actions/CallFunc.hpp"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> fn) {
    return createAutoreleased<CallFunc>(std::move(fn));
}

CallFunc* CallFunc::create(Object* target, SEL_CallFunc selector) {
    CallFunc* a = create(std::function<void()>());
    if (a && target && selector) {
        a->m_keepAlive = target;
        a->m_selector = selector;
    }
    return a;
}

bool CallFunc::init(std::function<void()> fn) {
    m_fn = std::move(fn);
    return true;
}

void CallFunc::update(float) {
    // The selector is set only together with a non-null target, so testing it alone covers both.
    if (m_selector) {
        (m_keepAlive.get()->*m_selector)();
    } else if (m_fn) {
        m_fn();
    }
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    return createAutoreleased<CallFuncN>(std::move(fn));
}

CallFuncN* CallFuncN::create(Object* target, SEL_CallFuncN selector) {
    CallFuncN* a = create(std::function<void(Node*)>());
    if (a && target && selector) {
        a->m_keepAlive = target;
        a->m_selector = selector;
    }
    return a;
}

bool CallFuncN::init(std::function<void(Node*)> fn) {
    m_fn = std::move(fn);
    return true;
}

void CallFuncN::update(float) {
    if (m_selector) {
        (m_keepAlive.get()->*m_selector)(m_target);
    } else if (m_fn) {
        m_fn(m_target);
    }
}

}  // namespace engine
