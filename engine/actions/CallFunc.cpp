/*
 * Wraps a callable as an instant action that fires from update(), whatever the progress value. The
 * selector forms build a lambda and pass it to the function forms, so both kinds share one path.
 */
#include "engine/actions/CallFunc.hpp"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> fn) {
    return createAutoreleased<CallFunc>(std::move(fn));
}

CallFunc* CallFunc::create(Object* target, SEL_CallFunc selector) {
    CallFunc* a = create([target, selector] { (target->*selector)(); });
    // The lambda captures only a raw pointer, so this reference is what keeps the target alive.
    if (a) a->m_keepAlive = target;
    return a;
}

bool CallFunc::init(std::function<void()> fn) {
    m_fn = std::move(fn);
    return true;
}

void CallFunc::update(float) {
    // An empty function is skipped, since calling it would throw.
    if (m_fn) m_fn();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    return createAutoreleased<CallFuncN>(std::move(fn));
}

CallFuncN* CallFuncN::create(Object* target, SEL_CallFuncN selector) {
    CallFuncN* a = create([target, selector](Node* n) { (target->*selector)(n); });
    if (a) a->m_keepAlive = target;
    return a;
}

bool CallFuncN::init(std::function<void(Node*)> fn) {
    m_fn = std::move(fn);
    return true;
}

void CallFuncN::update(float) {
    if (m_fn) m_fn(m_target);
}

}  // namespace engine
