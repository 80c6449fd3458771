#pragma once

#include "engine/scene/Node.hpp"

namespace engine {

/// Root of a screen: canvas-sized, its position is its lower-left corner.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

}  // namespace engine
