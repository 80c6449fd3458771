#pragma once

#include <array>

#include "engine/core/Geometry.hpp"
#include "engine/scene/Layer.hpp"

class FT_ImageLabelSprite;

namespace engine {
class Object;
}

/// The heads-up display over every round: the banner strip, the pause button, the timer
/// and, in score rounds, the score. It decides nothing about the round: the game hands it
/// the latest timer and score, and the HUD redraws from them in its own next update, so the
/// two updates may run in either order within a frame without the display depending on it.
class FT_CommonBgLayer : public engine::Layer {
public:
    /// Texts of a frame-counted time are at most "2147483647.9s".
    using TimeText = std::array<char, 24>;

    /// countUp 0: a count-down timer and a score; otherwise a count-up timer and no score.
    static FT_CommonBgLayer* creatUILayer(bool showTimer, int countUp, int timerStart);
    /// Whole seconds and tenths of a frame count at 60 per second: "%d.%ds", with a leading
    /// zero below 10 s so the seconds always take two digits.
    [[nodiscard]] static TimeText timeText(int frames);

    bool init() override;
    void update(float dt) override;

    /// The game's name, though it sets: stores the values; they show from the HUD's next
    /// update on.
    void getScoreAndTimer(int time, int score);
    void Pause(engine::Object* sender);

private:
    void initCountDown();
    void initCountUp();
    void initScore();
    void setTimeLabel();

    engine::Size m_designSize{320.0f, 480.0f};
    int m_countUp = 0;
    bool m_showTimer = false;
    int m_timer = 0;
    int m_score = 0;
    engine::Layer* m_uiLayer = nullptr;
    engine::Size m_pauseButtonSize;
    engine::Size m_timerBgSize;
    FT_ImageLabelSprite* m_timeLabel = nullptr;
    FT_ImageLabelSprite* m_scoreLabel = nullptr;
};
