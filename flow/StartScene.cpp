#include "flow/StartScene.hpp"

// An empty scene stands in for the title until the title scene is built; it lets the
// launch sequence and the host tests run whole frames already.
engine::Scene* StartScene::scene() { return engine::Scene::create(); }
