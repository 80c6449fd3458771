#pragma once

#include "engine/scene/Scene.hpp"

/// The title scene: the first scene the game runs.
class StartScene {
public:
    static engine::Scene* scene();
};
