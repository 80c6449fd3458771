#pragma once

#include "engine/core/Ref.hpp"

namespace engine {
class Layer;
class Scene;
}  // namespace engine

class FT_MiniGameContract;

/// Assembles a mini-game's scene: the children in the order the game adds them, each at
/// its z-order (equal z-orders draw in the order added), then the countdown overlay.
///
///     return FT_GameSceneBuilder(game)
///         .background(FT_BgLayer::layerWithFile(...), -2)
///         .gameLayer(0)
///         .hud(3)
///         .layer(game->m_controlLayer, 5)
///         .finish();
class FT_GameSceneBuilder {
public:
    /// `game` is a freshly created game layer, not null.
    explicit FT_GameSceneBuilder(FT_MiniGameContract* game);

    FT_GameSceneBuilder& background(engine::Layer* background, int z);
    FT_GameSceneBuilder& gameLayer(int z);
    /// Adds a layer the game made in its init and drops the game's hold on it: from here
    /// on the scene owns it.
    FT_GameSceneBuilder& layer(engine::Ref<engine::Layer>& heldByGame, int z);
    /// The HUD as the game's rules describe it; the game keeps a plain pointer to it.
    FT_GameSceneBuilder& hud(int z);
    /// Adds the countdown overlay and returns the scene.
    engine::Scene* finish();

private:
    FT_MiniGameContract* m_game;
    engine::Scene* m_scene;  // autoreleased until the caller runs it
};
