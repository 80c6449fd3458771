/*
 * Builds frames in two steps: the factories hand their arguments to init, which stores them and
 * reports success. Without a texture, createWithTexture still makes a frame, with a rectangle of 0
 * by 0.
 */
#include "engine/assets/SpriteFrame.hpp"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, std::string name) {
    return createAutoreleased<SpriteFrame>(texture, rect, std::move(name));
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, std::string name) {
    Rect r(0, 0, texture ? static_cast<float>(texture->pixelsWide()) : 0.0f,
           texture ? static_cast<float>(texture->pixelsHigh()) : 0.0f);
    return create(texture, r, std::move(name));
}

bool SpriteFrame::init(Texture* texture, const Rect& rect, std::string name) {
    m_texture = texture;
    m_rect = rect;
    m_name = std::move(name);
    return true;
}

}  // namespace engine
