/*
 * Both factories end in init, which keeps the texture, rectangle and name it is given.
 */
#include "engine/assets/SpriteFrame.hpp"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, std::string_view name) {
    return createAutoreleased<SpriteFrame>(texture, rect, name);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, std::string_view name) {
    // Without a texture the rectangle is 0 by 0, and the frame is still made.
    Rect r(0, 0, texture ? static_cast<float>(texture->pixelsWide()) : 0.0f,
           texture ? static_cast<float>(texture->pixelsHigh()) : 0.0f);
    return create(texture, r, name);
}

bool SpriteFrame::init(Texture* texture, const Rect& rect, std::string_view name) {
    m_texture = texture;
    m_rect = rect;
    m_name.assign(name);
    return true;
}

}  // namespace engine
