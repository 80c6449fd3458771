#pragma once

#include "engine/actions/RotateBy.hpp"

namespace engine {

/// Turns the node to an angle in degrees the short way round.
class RotateTo : public RotateBy {
public:
    static RotateTo* create(float duration, float angle);
    bool init(float duration, float angle);
    void startWithTarget(Node* target) override;

private:
    float m_end = 0;
};

}  // namespace engine
