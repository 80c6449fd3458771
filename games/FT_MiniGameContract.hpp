#pragma once

#include "games/FT_CountDownFinishedDelegate.hpp"
#include "games/FT_GameOverFinishedDelegate.hpp"
#include "games/FT_MiniGameRules.hpp"
#include "toolkit/FT_BaseLayer.hpp"

class FT_CommonBgLayer;

/// What every mini-game shares around its own play: the start of its init (keys, banner,
/// analytics event), the countdown overlay that starts it, the round timer handed to the
/// HUD every frame, the game-over overlay when the round ends, and the stored best and
/// the result scene that follow. A game derives from this, fills in goStart() and its
/// per-frame update, and reports the end of its play through stopPlay().
///
/// The game object is itself the game layer of its scene (see FT_GameSceneBuilder), so
/// its parent is the scene the overlays go into.
class FT_MiniGameContract : public FT_BaseLayer,
                            public FT_CountDownFinishedDelegate,
                            public FT_GameOverFinishedDelegate {
public:
    /// The overlays sit above everything the games and the HUD put in the scene.
    static constexpr int kOverlayZOrder = 10;
    /// Frames between a fall and the game-over overlay (barbell, yoga).
    static constexpr int kFallFrames = 60;

    /// Adds the ready-go overlay to the scene; it calls goStart() when it has finished.
    void initCountDownLayer();
    /// Stores a new best (ties included) and pushes the result scene.
    void ToResult() override;

    void setHud(FT_CommonBgLayer* hud) { m_hud = hud; }
    [[nodiscard]] FT_CommonBgLayer* getHud() const { return m_hud; }
    [[nodiscard]] const FT_MiniGameRules& rules() const { return m_rules; }
    [[nodiscard]] int getRoundTimer() const { return m_roundTimer; }
    [[nodiscard]] int getScore() const { return m_score; }
    [[nodiscard]] int getBest() const { return m_best; }
    /// The score in score games, the round timer in time games.
    [[nodiscard]] int getResult() const { return m_rules.resultIsScore ? m_score : m_roundTimer; }

protected:
    /// Reads the stored best of the game, so a round compares against the best as it was
    /// when the scene was built.
    explicit FT_MiniGameContract(int gameId);

    /// The start that every game's init shares: the base layer (keys on), the in-game
    /// banner unless the game asks for it elsewhere, and the analytics event.
    bool initContract(bool requestBanner = true);

    /// One frame of a count-down round. Hands the new value and the score to the HUD while
    /// it is at least 1; on the frame it reaches 0 ends the round (stopPlay(), then the
    /// game-over overlay); after that only counts on. Returns the new timer value.
    int runCountDownFrame();
    /// One frame of a count-up round: one more frame, handed to the HUD as both values.
    void runCountUpFrame();
    /// As runCountUpFrame(), handing `second` as the HUD's second value.
    void runCountUpFrame(int second);
    /// Counts one frame after a fall; true on the frame the pause has lasted kFallFrames.
    bool runFallFrame();

    /// Ends the round at once by the game's own rule: stopPlay(), then the overlay.
    void endRound();
    /// The game stops its controls and marks its round over. Called once per round.
    virtual void stopPlay() {}
    /// Game-specific clean-up between storing the best and pushing the result scene.
    virtual void cleanUpBeforeResult() {}

    int m_roundTimer = 0;
    int m_score = 0;
    int m_best = 0;
    int m_fallFrames = 0;

private:
    const FT_MiniGameRules& m_rules;
    FT_CommonBgLayer* m_hud = nullptr;  // a sibling in the scene, not owned
};
