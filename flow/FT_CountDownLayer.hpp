#pragma once

#include "engine/scene/Layer.hpp"

class FT_CountDownFinishedDelegate;

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace FT_UI {
class FT_PopLayer;
}

/// The ready-go overlay over a freshly built round: "ready" for 1 s, "go" for 1 s, then it
/// removes itself and tells the game to start. It sits on a modal layer, so nothing behind
/// it (the game's controls, the HUD's pause button) reacts while it plays.
class FT_CountDownLayer : public engine::Layer {
public:
    /// A node for the game to add to its own scene at z-order 10; the animation is already
    /// running. The delegate may be null; it must outlive the overlay.
    static engine::Scene* scene(FT_CountDownFinishedDelegate* delegate);
    static FT_CountDownLayer* create();

    bool init() override;
    /// Removes the overlay; the node returned by scene() stays behind, empty.
    void close();

private:
    void showGo(engine::Node* sprite);
    void finish();

    FT_UI::FT_PopLayer* m_popLayer = nullptr;
    FT_CountDownFinishedDelegate* m_delegate = nullptr;
};
