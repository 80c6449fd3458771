#pragma once

#include "engine/actions/Action.hpp"

namespace engine {

/// Turns the node by an angle in degrees (positive clockwise) over the duration.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaAngle);
    bool init(float duration, float deltaAngle);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float m_delta = 0;
    float m_start = 0;
};

}  // namespace engine
