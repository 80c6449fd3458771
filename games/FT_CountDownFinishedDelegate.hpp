#pragma once

/// What a round overlay calls when its ready-go animation is over: the game starts its play.
/// Called once, after the countdown overlay has removed itself.
class FT_CountDownFinishedDelegate {
public:
    virtual ~FT_CountDownFinishedDelegate() = default;
    virtual void goStart() = 0;
};
