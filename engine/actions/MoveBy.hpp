#pragma once

#include "engine/actions/Action.hpp"
#include "engine/core/Geometry.hpp"

namespace engine {

/// Moves the node by a delta over the duration.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, Vec2 delta);
    bool init(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 m_delta;
    Vec2 m_start;
};

}  // namespace engine
