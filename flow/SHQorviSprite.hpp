#pragma once

#include <array>

#include "engine/scene/Node.hpp"
#include "engine/scene/Sprite.hpp"

/// The lettering of the portal badge: nine letter pictures ("Qorvi/1.png" to "9.png") set
/// in a row, or along the top of a circle of the given radius, that pop one after another
/// in a wave repeating every start delay + 1.1 s. Draws nothing itself.
class SHQorviSprite : public engine::Node {
public:
    static constexpr int kLetterCount = 9;

    /// `radius` 0 sets the letters in a straight row.
    static SHQorviSprite* create(float offsetAlpha, float radius, float animStartDelay);

    bool init() override;
    virtual float getRadius() const { return m_radius; }
    virtual void setRadius(float radius) { m_radius = radius; }
    /// Kept for callers; neither the layout nor the wave looks at it.
    virtual float getOffsetAlpha() const { return m_offsetAlpha; }
    virtual void setOffsetAlpha(float offsetAlpha) { m_offsetAlpha = offsetAlpha; }
    virtual float getAnimStartDelay() const { return m_animStartDelay; }
    virtual void setAnimStartDelay(float delay) { m_animStartDelay = delay; }

    /// Builds the letters from the current radius and start delay. Called once by create.
    void initSprite();

    [[nodiscard]] engine::Sprite* letter(int index) const { return m_letters.at(index); }

private:
    std::array<engine::Sprite*, kLetterCount> m_letters{};  // children
    float m_radius = 0;
    float m_offsetAlpha = 0;
    float m_animStartDelay = 0;
};
