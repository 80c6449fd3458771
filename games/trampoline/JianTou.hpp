#pragma once

#include <cstdint>

#include "engine/scene/Sprite.hpp"

/// The aim arrow of the trampoline: it slides up and down the power bar, resting a second
/// at each end, and its height on the bar is the power of the next jump. It is a child of
/// the bar's picture, so its position is in that picture's space; B below is the picture's
/// height. It draws nothing itself: its picture is a child at its origin.
class JianTou : public engine::Sprite {
public:
    /// Lowest and highest point of the sweep, as fractions of B.
    static constexpr float kBottom = 0.04f;
    static constexpr float kTop = 0.96f;
    /// The rest at either end.
    static constexpr float kRestSeconds = 1.0f;
    /// Shorter than a frame, so the arrow steps once every frame.
    static constexpr float kEveryFrame = 0.00001f;
    static constexpr int kStartStep = 2;

    enum class Direction : std::uint8_t { Up = 0, Down = 1 };

    static JianTou* create();

    /// Starts stepping every `interval` seconds (renews the interval if already stepping).
    void scheduleUpdatePosition();
    /// Stops stepping and sets the interval back to every frame. A rest that is running
    /// goes on and starts the arrow again when it ends.
    void unScheduleUpdatePosition();
    /// One step of `step` units along the sweep; at an end the arrow stops for its rest.
    void updatePosition(float dt = 0.0f);
    /// The game's name, though it moves nothing: the power, the arrow's height as a
    /// fraction of B, within 0 and 1.
    float moveRotatio();

    void setImage(engine::Sprite* image);
    [[nodiscard]] engine::Sprite* getImage() const { return m_image; }
    [[nodiscard]] float getInterval() const { return m_interval; }
    void setInterval(float interval) { m_interval = interval; }
    [[nodiscard]] int getStep() const { return m_step; }
    void setStep(int step) { m_step = step; }
    [[nodiscard]] Direction getDirection() const { return m_direction; }
    [[nodiscard]] bool isAtBottom() const { return m_atBottom; }
    [[nodiscard]] bool isAtTop() const { return m_atTop; }
    [[nodiscard]] float getRatio() const { return m_ratio; }
    [[nodiscard]] bool isMoving() const;

private:
    /// B: the height of the bar picture the arrow slides on.
    [[nodiscard]] float barHeight() const;
    void rest();

    engine::Sprite* m_image = nullptr;  // child of this sprite
    float m_interval = kEveryFrame;
    int m_step = kStartStep;
    Direction m_direction = Direction::Up;
    bool m_atBottom = true;
    bool m_atTop = false;
    float m_ratio = 0.0f;
};
