#pragma once

#include <string>
#include <string_view>

#include "engine/assets/SpriteFrame.hpp"
#include "engine/assets/Texture.hpp"
#include "engine/core/PoolAllocator.hpp"
#include "engine/core/Ref.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Node.hpp"

namespace engine {

/// Shows a rectangle of a texture over its content size, anchored at its centre by
/// default. A picture that cannot be loaded gives an empty sprite (size 0, draws
/// nothing), never null.
class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const char* file);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const char* name);

    bool init() override;
    virtual bool initWithFile(const char* file);
    virtual bool initWithTexture(Texture* texture);
    virtual bool initWithTexture(Texture* texture, const Rect& rect);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);

    /// Changes the texture; the shown rectangle, position and size stay.
    virtual void setTexture(Texture* texture);
    [[nodiscard]] Texture* getTexture() const { return m_texture.get(); }
    /// Shows a rectangle of the texture (pixels, origin top-left); the content size becomes
    /// the rectangle's size.
    void setTextureRect(const Rect& rect);
    [[nodiscard]] const Rect& getTextureRect() const { return m_rect; }
    /// Shows a frame (its texture and rectangle).
    virtual void setDisplayFrame(SpriteFrame* frame);
    [[nodiscard]] SpriteFrame* displayFrame() const;
    [[nodiscard]] bool isFrameDisplayed(const SpriteFrame* frame) const;

    void setFlipX(bool flip) { m_flipX = flip; }
    [[nodiscard]] bool isFlipX() const { return m_flipX; }
    void setFlipY(bool flip) { m_flipY = flip; }
    [[nodiscard]] bool isFlipY() const { return m_flipY; }
    void setBlendMode(BlendMode mode) { m_blend = mode; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    [[nodiscard]] std::string resourceName() const override {
        return {m_resourceName.data(), m_resourceName.size()};
    }
    /// Copied into the name's existing storage: a label re-pointing its glyphs every frame
    /// allocates nothing.
    void setResourceName(std::string_view name) { m_resourceName.assign(name); }

protected:
    /// Submits the part of this sprite's texture between texture coordinates (u0, v0) top-left
    /// and (u1, v1) bottom-right over the node-space box (x0, y0)-(x1, y1), in its colour.
    void submitTexturedQuad(Renderer& renderer, const AffineTransform& t, Rect box, float u0,
                            float v0, float u1, float v1) const;

    Ref<Texture> m_texture;
    Rect m_rect;
    // Pooled: a sprite made for a moment (a "+1", a glyph) allocates nothing for its name.
    PoolString m_resourceName;
    bool m_flipX = false;
    bool m_flipY = false;
    BlendMode m_blend = BlendMode::Alpha;
};

}  // namespace engine
