#pragma once

namespace engine {

class Scene;

/// What a transition asks of whoever runs it (the director, which sits above the scenes):
/// no touches while it runs, and its new scene in its place once it has been shown.
class TransitionHost {
public:
    virtual ~TransitionHost() = default;
    /// Off when the transition enters, on again when it exits.
    virtual void setTouchDispatch(bool enabled) = 0;
    /// The transition has shown its new scene; called once, from the transition's own action.
    virtual void finishTransition(Scene* transition) = 0;
};

}  // namespace engine
