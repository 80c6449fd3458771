#pragma once

#include <string_view>

#include "engine/assets/Texture.hpp"
#include "engine/core/Geometry.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/PoolAllocator.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

/// A rectangle of a texture shown as one picture (a frame of a sprite sheet, or a whole
/// image). The rectangle is in texture pixels with the origin at the top-left.
class SpriteFrame : public Object {
public:
    static SpriteFrame* create(Texture* texture, const Rect& rect, std::string_view name);
    static SpriteFrame* createWithTexture(Texture* texture, std::string_view name);
    bool init(Texture* texture, const Rect& rect, std::string_view name);

    [[nodiscard]] Texture* getTexture() const { return m_texture.get(); }
    [[nodiscard]] const Rect& getRect() const { return m_rect; }
    [[nodiscard]] Size getOriginalSize() const { return m_rect.size; }
    /// The frame name, or the image file for whole-image frames.
    [[nodiscard]] std::string_view getName() const { return m_name; }

private:
    Ref<Texture> m_texture;
    Rect m_rect;
    PoolString m_name;  // frames made for a moment (an animation's) allocate nothing
};

}  // namespace engine
