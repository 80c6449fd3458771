#pragma once

#include "engine/actions/MoveBy.hpp"

namespace engine {

/// Moves the node to a position over the duration.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, Vec2 position);
    bool init(float duration, Vec2 position);
    void startWithTarget(Node* target) override;

private:
    Vec2 m_end;
};

}  // namespace engine
