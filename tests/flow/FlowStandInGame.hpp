#pragma once

// A test-only round for the overlays and the HUD: the smallest game that keeps the
// contract (a count-down timer handed to the HUD every frame while playing, the game-over
// overlay when it runs out) and counts what reaches it.

#include <cstdint>

#include "engine/core/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "flow/FT_CommonBgLayer.hpp"
#include "flow/FT_CountDownLayer.hpp"
#include "flow/FT_GameOver.hpp"
#include "games/FT_CountDownFinishedDelegate.hpp"
#include "games/FT_GameOverFinishedDelegate.hpp"
#include "toolkit/FT_BaseLayer.hpp"

namespace test {

class StandInGame : public FT_BaseLayer,
                    public FT_CountDownFinishedDelegate,
                    public FT_GameOverFinishedDelegate {
public:
    /// The round's scene: game layer (0), HUD (3), countdown overlay (10).
    static engine::Scene* scene(int timerStart = 1800, StandInGame** out = nullptr) {
        engine::Scene* scene = engine::Scene::create();
        auto* game = engine::createAutoreleased<StandInGame>();
        game->timer = timerStart;
        scene->addChild(game, 0);
        game->hud = FT_CommonBgLayer::creatUILayer(true, 0, timerStart);
        scene->addChild(game->hud, 3);
        scene->addChild(FT_CountDownLayer::scene(game), 10);
        if (out) *out = game;
        return scene;
    }

    bool init() override {
        if (!FT_BaseLayer::init()) return false;
        setTouchEnabled(true);
        scheduleUpdate();
        return true;
    }

    void update(float) override {
        if (!playing) return;
        const int t = timer;
        timer = t - 1;
        if (t - 1 >= 1) {
            hud->getScoreAndTimer(t - 1, score);
        } else if (t == 1) {
            playing = false;
            getParent()->addChild(FT_GameOver::scene(this), 10);
        }
    }

    void goStart() override {
        ++starts;
        startFrame = engine::Director::getInstance()->getTotalFrames();
        playing = true;
    }
    void ToResult() override {
        ++results;
        resultFrame = engine::Director::getInstance()->getTotalFrames();
    }
    bool ccTouchBegan(engine::Touch*, engine::Event*) override {
        ++touches;
        return true;
    }

    FT_CommonBgLayer* hud = nullptr;
    int timer = 0;
    int score = 0;
    bool playing = false;
    int starts = 0;
    int results = 0;
    int touches = 0;
    std::uint64_t startFrame = 0;
    std::uint64_t resultFrame = 0;
};

}  // namespace test
