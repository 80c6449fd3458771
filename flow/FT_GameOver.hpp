#pragma once

#include "engine/scene/Layer.hpp"

class FT_GameOverFinishedDelegate;

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace FT_UI {
class FT_PopLayer;
}

/// The game-over panel over a finished round: the round dims, the panel pops up, and its OK
/// button hands over to the game's result step. It sits on a modal layer, so only OK reacts.
/// It is also an interstitial opportunity, offered before the panel has fully grown.
class FT_GameOver : public engine::Layer {
public:
    /// A node for the game to add to its own scene at z-order 10. The delegate may be null;
    /// it must outlive the overlay.
    static engine::Scene* scene(FT_GameOverFinishedDelegate* delegate);
    static FT_GameOver* create();
    /// Loads the panel's pictures ahead (a round calls it when it starts), so the frame
    /// that shows the panel does not decode them; where a decoder runs beside the frames
    /// they are ready by then.
    static void preloadPictures();

    bool init() override;
    /// Removes the overlay; the node returned by scene() stays behind, empty.
    void close();
    void loadADInterstitial(float dt);

private:
    void confirm(engine::Object* sender);

    FT_UI::FT_PopLayer* m_popLayer = nullptr;
    FT_GameOverFinishedDelegate* m_delegate = nullptr;
};
