/*
 * Draws part of a sprite's picture in proportion to a percentage, as a single textured quad. The
 * sprite supplies texture, picture area, colour and opacity, while placement comes from this
 * node's own transform and content size. One set of fractions cuts both the quad and its texture
 * area, so the picture is cropped, not squeezed.
 */
#include "engine/scene/ProgressTimer.hpp"

#include <algorithm>

#include "engine/render/Renderer.hpp"

namespace engine {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return createAutoreleased<ProgressTimer>(sprite);
}

bool ProgressTimer::init(Sprite* sprite) {
    m_sprite = sprite;
    setAnchorPoint({0.5f, 0.5f});
    // The size is taken once, here; draw scales the quad by this node's size and does not ask the
    // sprite again.
    if (sprite) setContentSize(sprite->getContentSize());
    return true;
}

std::string ProgressTimer::resourceName() const { return m_sprite ? m_sprite->resourceName() : ""; }

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& t) {
    Texture* tex = m_sprite ? m_sprite->getTexture() : nullptr;
    if (!tex) return;
    const float alpha = std::clamp(m_percentage / 100.0f, 0.0f, 1.0f);
    if (alpha <= 0.0f) return;
    // Shown fraction per axis: the full picture on axes that do not change.
    const float ex = alpha * m_rate.x + (1.0f - m_rate.x);
    // At 25 percent with rate (1, 0), ex is 0.25 and ey is 1. Midpoint x 0 shows 0 to 0.25,
    // growing from the left; 1 shows 0.75 to 1; 0.5 shows 0.375 to 0.625.
    const float ey = alpha * m_rate.y + (1.0f - m_rate.y);
    const float x0 = m_midpoint.x * (1.0f - ex), x1 = x0 + ex;
    const float y0 = m_midpoint.y * (1.0f - ey), y1 = y0 + ey;
    const Rect r = m_sprite->getTextureRect();
    const float tw = static_cast<float>(tex->pixelsWide()),
                th = static_cast<float>(tex->pixelsHigh());
    const float w = m_contentSize.width, h = m_contentSize.height;
    // Texture v runs downwards; y fractions upwards.
    const float u0 = (r.minX() + x0 * r.size.width) / tw, u1 = (r.minX() + x1 * r.size.width) / tw;
    // For a picture area 100 high at the top of a 200-high texture, y from 0 to 0.25 gives v from
    // 0.375 to 0.5, the lowest quarter of the picture.
    const float vTop = (r.minY() + (1.0f - y1) * r.size.height) / th;
    const float vBottom = (r.minY() + (1.0f - y0) * r.size.height) / th;
    // Corners run bottom-left, bottom-right, top-left, top-right; us and vs must keep the same
    // order.
    const Vec2 p[4] = {t.apply({x0 * w, y0 * h}), t.apply({x1 * w, y0 * h}),
                       t.apply({x0 * w, y1 * h}), t.apply({x1 * w, y1 * h})};
    const float us[4] = {u0, u1, u0, u1};
    const float vs[4] = {vBottom, vBottom, vTop, vTop};
    const Color3B c = m_sprite->getColor();
    const std::uint8_t o = m_sprite->getOpacity();
    Quad q;
    for (int i = 0; i < 4; ++i) q[i] = Vertex{p[i].x, p[i].y, us[i], vs[i], c.r, c.g, c.b, o};
    Renderer::keepInsideTexture(q);
    renderer.drawQuad(tex, q, BlendMode::Alpha, this);
}

}  // namespace engine
