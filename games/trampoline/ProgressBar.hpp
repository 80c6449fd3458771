#pragma once

#include <cstdint>

#include "engine/scene/Sprite.hpp"

/// The trampoline's power bar: it holds the bar picture (the arrow slides on it) and the
/// zone the last jump landed in. It draws nothing itself.
class ProgressBar : public engine::Sprite {
public:
    enum class Zone : std::int8_t { NoJump = -1, Weak = 0, Perfect = 1, TooStrong = 2 };

    static ProgressBar* create();

    /// Adds the picture at z 1.
    void setImage(engine::Sprite* image);
    [[nodiscard]] engine::Sprite* getImage() const { return m_image; }
    [[nodiscard]] Zone getZone() const { return m_zone; }
    void setZone(Zone zone) { m_zone = zone; }

private:
    engine::Sprite* m_image = nullptr;  // child of this sprite
    Zone m_zone = Zone::NoJump;
};
