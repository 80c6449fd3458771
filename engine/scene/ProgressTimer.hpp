#pragma once

#include "engine/core/Ref.hpp"
#include "engine/scene/Sprite.hpp"

namespace engine {

/// A bar that shows part of a sprite: `percentage` (0..100, more shows full) of it along
/// the axes whose change rate is 1, growing out of the midpoint.
class ProgressTimer : public Node {
public:
    static ProgressTimer* create(Sprite* sprite);
    using Node::init;
    bool init(Sprite* sprite);

    void setPercentage(float percentage) { m_percentage = percentage; }
    [[nodiscard]] float getPercentage() const { return m_percentage; }
    void setMidpoint(Vec2 midpoint) { m_midpoint = midpoint; }
    [[nodiscard]] Vec2 getMidpoint() const { return m_midpoint; }
    void setBarChangeRate(Vec2 rate) { m_rate = rate; }
    [[nodiscard]] Vec2 getBarChangeRate() const { return m_rate; }
    [[nodiscard]] Sprite* getSprite() const { return m_sprite.get(); }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    [[nodiscard]] std::string resourceName() const override;

private:
    Ref<Sprite> m_sprite;
    float m_percentage = 0.0f;
    Vec2 m_midpoint{0.5f, 0.5f};
    Vec2 m_rate{1.0f, 1.0f};
};

}  // namespace engine
