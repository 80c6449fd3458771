#pragma once

/// What the game-over overlay calls when the player confirms the end of a round: the game
/// stores its best and moves on to the result. Called once, before the overlay removes
/// itself.
class FT_GameOverFinishedDelegate {
public:
    virtual ~FT_GameOverFinishedDelegate() = default;
    virtual void ToResult() = 0;
};
