#pragma once

#include "engine/input/BodyPose.hpp"
#include "flow/FT_StationDef.hpp"
#include "games/FT_CountDownFinishedDelegate.hpp"
#include "games/FT_GameOverFinishedDelegate.hpp"
#include "toolkit/FT_BaseLayer.hpp"

class FT_CommonBgLayer;

/// Where a round is: built and counting down, playing, or over (the game-over overlay is
/// up or the result has been pushed).
enum class FT_RoundState { Waiting, Playing, Ended };

/// What every mini-game shares around its own play: the start of its init (keys, banner,
/// analytics event), the countdown overlay that starts it, the round state, the round timer
/// handed to the HUD every frame, the game-over overlay when the round ends, and the stored
/// best and the result scene that follow.
///
/// A game derives from this and fills in its own play: startPlay() when the countdown is
/// over, playFrame() once per frame while playing (only while playing: not during the
/// countdown, not after the end), stopPlay() when the round ends. It starts the per-frame
/// update itself (scheduleUpdate()) where its rules say, in init or in startPlay().
///
/// The game object is itself the game layer of its scene (see FT_GameSceneBuilder), so
/// its parent is the scene the overlays go into.
class FT_MiniGameContract : public FT_BaseLayer,
                            public FT_CountDownFinishedDelegate,
                            public FT_GameOverFinishedDelegate {
public:
    /// The overlays sit above everything the games and the HUD put in the scene.
    static constexpr int kOverlayZOrder = 10;
    /// Frames between a fall and the game-over overlay.
    static constexpr int kFallFrames = 60;

    /// Adds the ready-go overlay to the scene; it calls goStart() when it has finished.
    void initCountDownLayer();
    /// Called by the countdown overlay: play starts (the state, then the game's startPlay()).
    void goStart() final;
    /// The per-frame step: the game's playFrame() while playing, nothing otherwise.
    void update(float dt) final;
    /// Stores a new best (ties included) and pushes the result scene.
    void ToResult() override;
    /// Camera play: hands every body sample to the game's playBody(), and pauses the round
    /// under FT_StepBack once nobody has been in view for kStepBackSeconds while playing.
    void didSeeBody(const engine::BodySample& sample) final;
    static constexpr double kStepBackSeconds = 1.0;

    void setHud(FT_CommonBgLayer* hud) { m_hud = hud; }
    [[nodiscard]] FT_CommonBgLayer* getHud() const { return m_hud; }
    [[nodiscard]] const FT_StationDef& station() const { return m_station; }
    [[nodiscard]] const FT_MiniGameRules& rules() const { return m_station.rules; }
    [[nodiscard]] FT_RoundState roundState() const { return m_state; }
    [[nodiscard]] bool isPlaying() const { return m_state == FT_RoundState::Playing; }
    [[nodiscard]] int getRoundTimer() const { return m_roundTimer; }
    [[nodiscard]] int getScore() const { return m_score; }
    [[nodiscard]] int getBest() const { return m_best; }
    /// The score in score games, the round timer in time games.
    [[nodiscard]] int getResult() const { return rules().resultIsScore ? m_score : m_roundTimer; }

protected:
    /// Reads the stored best of the station, so a round compares against the best as it
    /// was when the scene was built.
    explicit FT_MiniGameContract(FT_StationId station);

    /// The start that every game's init shares: the base layer (keys on), the in-game
    /// banner unless the game asks for it elsewhere, and the analytics event.
    bool initContract(bool requestBanner = true);

    /// The game's own start of play, when the countdown is over (the state is Playing).
    virtual void startPlay() {}
    /// One frame of the game's own play; called only while the state is Playing.
    virtual void playFrame() = 0;
    /// The game stops its controls; the state is already Ended. Called once per round.
    virtual void stopPlay() {}
    /// Camera play: one body sample per camera picture while the round's scene is on top,
    /// in every state, so a recogniser can learn the standing child during the countdown;
    /// a game acts on it only where its buttons or tilt would act. Never called with the
    /// camera off.
    virtual void playBody(const engine::BodySample& sample) {}
    /// Game-specific clean-up between storing the best and pushing the result scene.
    virtual void cleanUpBeforeResult() {}

    /// One frame of a count-down round. Hands the new value and the score to the HUD while
    /// it is at least 1; on the frame it reaches 0 ends the round (endRound()). Returns the
    /// new timer value.
    int runCountDownFrame();
    /// One frame of a count-up round: one more frame, handed to the HUD as both values.
    void runCountUpFrame();
    /// As runCountUpFrame(), handing `second` as the HUD's second value.
    void runCountUpFrame(int second);
    /// Counts one frame after a fall; true on the frame the pause has lasted kFallFrames.
    bool runFallFrame();

    /// Ends the round at once: the state becomes Ended, stopPlay(), then the game-over
    /// overlay. Does nothing once the round has ended.
    void endRound();

    /// Adds to the score; once the round has ended the HUD is handed the new score at once,
    /// so what it shows last is what the result gives.
    void addScore(int points = 1);
    void setScore(int score) { m_score = score; }
    void setRoundTimer(int frames) { m_roundTimer = frames; }

private:
    /// A count-down round's last hand-over: the clock as it was last shown (1 once it ran
    /// out) and the score as the result will take it.
    void handFinalScore();

    const FT_StationDef& m_station;
    FT_RoundState m_state = FT_RoundState::Waiting;
    int m_roundTimer = 0;
    int m_score = 0;
    int m_best = 0;
    int m_fallFrames = 0;
    double m_awaySince = -1.0;  // camera play: since when nobody is in view, or negative
    int m_playFrames = 0;       // frames played, pauses not counted: the round's active time
    FT_CommonBgLayer* m_hud = nullptr;  // a sibling in the scene, not owned
};
