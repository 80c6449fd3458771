/*
 * Draws a picture as up to nine quads, sharing the loading, colour and quad submission of the
 * plain sprite. The source grid is cut in texture pixels by the cap insets, and the destination
 * grid is laid out over the content size. Changing the preferred size therefore leaves the texture
 * rectangle alone and moves just the destination edges.
 */
#include "engine/scene/Scale9Sprite.hpp"

#include <algorithm>

#include "engine/render/Renderer.hpp"

namespace engine {

Scale9Sprite* Scale9Sprite::create(const char* file) {
    auto* s = new Scale9Sprite();
    s->initWithFile(file);
    s->autorelease();
    return s;
}

Scale9Sprite* Scale9Sprite::create(const char* file, const Rect& capInsets) {
    Scale9Sprite* s = create(file);
    s->setCapInsets(capInsets);
    return s;
}

bool Scale9Sprite::initWithFile(const char* file) { return Sprite::initWithFile(file); }

void Scale9Sprite::setPreferredSize(Size size) { setContentSize(size); }

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& t) {
    if (!m_texture || m_rect.size.width <= 0 || m_rect.size.height <= 0) return;
    const float sw = m_rect.size.width, sh = m_rect.size.height;
    // This rectangle is the stretchable centre cell, not four margins: a 90 by 90 picture defaults
    // to (30, 30, 30, 30).
    Rect caps = m_hasInsets ? m_capInsets : Rect(sw / 3, sh / 3, sw / 3, sh / 3);
    // Source columns and rows (pixels from the rectangle's top-left), destination in points.
    const float sx[4] = {0, caps.minX(), caps.maxX(), sw};
    const float sy[4] = {0, caps.minY(), caps.maxY(), sh};
    const float w = m_contentSize.width, h = m_contentSize.height;
    // Each border gets at most half the size. With 30 pixel borders and width 40, both become 20
    // and the middle column vanishes.
    const float left = std::min(sx[1], w / 2), right = std::min(sw - sx[2], w / 2);
    const float top = std::min(sy[1], h / 2), bottom = std::min(sh - sy[2], h / 2);
    const float dx[4] = {0, left, w - right, w};
    const float dyTop[4] = {h, h - top, bottom, 0};  // y of each row edge, top first
    const float tw = static_cast<float>(m_texture->pixelsWide());
    const float th = static_cast<float>(m_texture->pixelsHigh());
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Collapsed cells have no area to draw.
            if (dx[col + 1] <= dx[col] || dyTop[row] <= dyTop[row + 1]) continue;
            float u0 = (m_rect.minX() + sx[col]) / tw, u1 = (m_rect.minX() + sx[col + 1]) / tw;
            float v0 = (m_rect.minY() + sy[row]) / th, v1 = (m_rect.minY() + sy[row + 1]) / th;
            const Rect box(dx[col], dyTop[row + 1], dx[col + 1] - dx[col],
                           dyTop[row] - dyTop[row + 1]);
            submitTexturedQuad(renderer, t, box, u0, v0, u1, v1);
        }
    }
}

}  // namespace engine
