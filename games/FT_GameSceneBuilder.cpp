/*
 * Builds a scene around a game layer through chained calls, each adding one child at a given
 * z-order. gameLayer() has to come before finish(), because the countdown overlay is added through
 * the game's parent and is skipped while there is none.
 */
#include "games/FT_GameSceneBuilder.hpp"

#include "engine/scene/Layer.hpp"
#include "engine/scene/Scene.hpp"
#include "flow/FT_CommonBgLayer.hpp"
#include "games/FT_MiniGameContract.hpp"

FT_GameSceneBuilder::FT_GameSceneBuilder(FT_MiniGameContract* game)
    : m_game(game), m_scene(engine::Scene::create()) {}

FT_GameSceneBuilder& FT_GameSceneBuilder::background(engine::Layer* background, int z) {
    if (background) m_scene->addChild(background, z);
    return *this;
}

FT_GameSceneBuilder& FT_GameSceneBuilder::gameLayer(int z) {
    m_scene->addChild(m_game, z);
    return *this;
}

FT_GameSceneBuilder& FT_GameSceneBuilder::layer(engine::Ref<engine::Layer>& heldByGame, int z) {
    if (heldByGame) m_scene->addChild(heldByGame.get(), z);
    // Dropped only after addChild(), so the layer has an owner throughout.
    heldByGame.reset();
    return *this;
}

FT_GameSceneBuilder& FT_GameSceneBuilder::hud(int z) {
    const FT_MiniGameRules& rules = m_game->rules();
    FT_CommonBgLayer* hud =
        FT_CommonBgLayer::creatUILayer(true, rules.hudCountUpFlag(), rules.timerStart);
    m_scene->addChild(hud, z);
    m_game->setHud(hud);
    return *this;
}

engine::Scene* FT_GameSceneBuilder::finish() {
    m_game->initCountDownLayer();
    return m_scene;
}
