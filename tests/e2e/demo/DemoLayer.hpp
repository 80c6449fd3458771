#pragma once

#include "engine/scene/Layer.hpp"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

/// A small scene for the runner's own tests: a still sprite, a turning sprite, a sprite
/// that follows a drag, a button, and handlers for the back and menu keys and tilt. What
/// it receives goes to the store ("DEMO_TAPS", "DEMO_BACK", "DEMO_MENU", "DEMO_TILT_X"),
/// so the state dump shows it.
class DemoLayer : public engine::Layer {
public:
    enum Tag { kStill = 1, kDraggable = 2, kButton = 3, kTurning = 4, kMenu = 5 };

    static engine::Scene* scene();
    static DemoLayer* create();
    bool init() override;

    bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void keyBackClicked() override;
    void keyMenuClicked() override;
    void didAccelerate(engine::Acceleration* acceleration) override;

private:
    void buttonPressed(engine::Object* sender);
    static void bump(const char* key);

    engine::Sprite* m_draggable = nullptr;
};
