#pragma once

#include <cstdint>

#include "engine/core/Object.hpp"

namespace engine {

class Node;

/// Something that changes a node over time. Started by `Node::runAction`, stepped by the
/// action manager once a frame while the node is in the running scene.
class Action : public Object {
public:
    static constexpr int kInvalidTag = -1;

    /// Starts the course on `target`; a finished or stopped action may be started again.
    virtual void startWithTarget(Node* target) {
        m_target = target;
        m_cancelled = false;
    }
    /// Called once when the action finishes on its own.
    virtual void stop() { m_target = nullptr; }
    [[nodiscard]] virtual bool isDone() const { return true; }
    /// Advances by dt seconds.
    virtual void step(float dt) {}
    /// t in 0..1 of the action's course.
    virtual void update(float t) {}

    [[nodiscard]] Node* getTarget() const { return m_target; }
    [[nodiscard]] int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    /// Set by the action manager when the action is removed before it finished; composite
    /// actions stop running their parts once it is set, and pass it on to them so a part
    /// that is itself a composite stops too.
    virtual void markCancelled() { m_cancelled = true; }
    [[nodiscard]] bool isCancelled() const { return m_cancelled; }

protected:
    Node* m_target = nullptr;
    int m_tag = kInvalidTag;
    bool m_cancelled = false;
};

/// An action with a length in seconds.
class FiniteTimeAction : public Action {
public:
    [[nodiscard]] float getDuration() const { return m_duration; }

protected:
    float m_duration = 0.0f;
};

/// Runs over its duration: elapsed time starts at 0 on the first step.
class ActionInterval : public FiniteTimeAction {
public:
    bool init(float duration);
    void startWithTarget(Node* target) override;
    [[nodiscard]] bool isDone() const override;
    void step(float dt) override;
    [[nodiscard]] double getElapsed() const { return m_elapsed; }

protected:
    double m_elapsed = 0.0;
};

/// Happens at once, on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    [[nodiscard]] bool isDone() const override { return true; }
    void step(float) override { update(1.0f); }
};

}  // namespace engine
