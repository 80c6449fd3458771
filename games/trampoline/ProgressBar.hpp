#pragma once

#include "engine/scene/Sprite.hpp"

/// The trampoline's power bar: it holds the bar picture (the arrow slides on it) and the
/// zone the last jump landed in. It draws nothing itself.
class ProgressBar : public engine::Sprite {
public:
    enum Zone { kNoJump = -1, kWeak = 0, kPerfect = 1, kTooStrong = 2 };

    static ProgressBar* create();

    /// Adds the picture at z 1.
    void setImage(engine::Sprite* image);
    [[nodiscard]] engine::Sprite* getImage() const { return m_image; }
    [[nodiscard]] int getZone() const { return m_zone; }
    void setZone(int zone) { m_zone = zone; }

private:
    engine::Sprite* m_image = nullptr;  // child of this sprite
    int m_zone = kNoJump;
};
