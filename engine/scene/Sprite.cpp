/*
 * Builds sprites from a file, a texture or a sprite frame, and turns each into one textured quad
 * when drawn. The create functions ignore the init results and return an autoreleased sprite even
 * when the picture is missing. The init paths that get a picture end in setTextureRect, which
 * keeps the shown rectangle and the content size in step. Drawing turns that rectangle into
 * texture coordinates and stretches it over the content size.
 */
#include "engine/scene/Sprite.hpp"

#include "engine/assets/FileUtils.hpp"
#include "engine/assets/SpriteFrameCache.hpp"
#include "engine/assets/TextureCache.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

Sprite* Sprite::create(const char* file) {
    auto* s = new Sprite();
    s->initWithFile(file);
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    auto* s = new Sprite();
    s->initWithTexture(texture);
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* s = new Sprite();
    s->initWithSpriteFrame(frame);
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithSpriteFrameName(const char* name) {
    SpriteFrame* frame = SpriteFrameCache::shared().spriteFrameByName(name ? name : "");
    if (!frame) FileUtils::shared().reportMissing(name ? name : "");
    auto* s = createWithSpriteFrame(frame);
    // With no frame, setDisplayFrame never ran, so the requested name is stored here and
    // resourceName() still tells which picture was wanted.
    if (!frame) s->m_resourceName.assign(name ? name : "");
    return s;
}

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::initWithFile(const char* file) {
    init();
    // Stored before the texture is loaded: initWithTexture takes the texture's name only while
    // this one is empty, so the requested path stays, even if loading fails.
    m_resourceName.assign(file ? file : "");
    Texture* tex = TextureCache::shared().addImage(file ? file : "");
    if (tex) initWithTexture(tex);
    return true;
}

bool Sprite::initWithTexture(Texture* texture) {
    if (!texture) return init();
    Size s = texture->contentSize();
    return initWithTexture(texture, Rect(0, 0, s.width, s.height));
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect) {
    init();
    m_texture = texture;
    if (texture && m_resourceName.empty()) m_resourceName.assign(texture->name());
    setTextureRect(rect);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    init();
    if (frame) setDisplayFrame(frame);
    return true;
}

// A null texture leaves the previous name in place, and draw() then shows nothing.
void Sprite::setTexture(Texture* texture) {
    m_texture = texture;
    if (texture) m_resourceName.assign(texture->name());
}

void Sprite::setTextureRect(const Rect& rect) {
    m_rect = rect;
    setContentSize(rect.size);
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) return;
    m_texture = frame->getTexture();
    m_resourceName.assign(frame->getName());
    setTextureRect(frame->getRect());
}

SpriteFrame* Sprite::displayFrame() const {
    return SpriteFrame::create(m_texture.get(), m_rect, m_resourceName);
}

// Compares texture and rectangle only, so two frames with different names but the same picture
// area count as equal.
bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame && frame->getTexture() == m_texture.get() && frame->getRect() == m_rect;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& t) {
    if (!m_texture || m_rect.size.width <= 0 || m_rect.size.height <= 0) return;
    const float tw = static_cast<float>(m_texture->pixelsWide());
    const float th = static_cast<float>(m_texture->pixelsHigh());
    // Pixels become fractions of the texture: x 64 and width 32 in a 256-pixel-wide texture give
    // u0 = 0.25 and u1 = 0.375. A flip only swaps the two ends, so the quad's corners stay put.
    float u0 = m_rect.minX() / tw, u1 = m_rect.maxX() / tw;
    float v0 = m_rect.minY() / th, v1 = m_rect.maxY() / th;  // v0: top row of the rectangle
    if (m_flipX) std::swap(u0, u1);
    if (m_flipY) std::swap(v0, v1);
    submitTexturedQuad(renderer, t, Rect(0, 0, m_contentSize.width, m_contentSize.height), u0, v0,
                       u1, v1);
}

void Sprite::submitTexturedQuad(Renderer& renderer, const AffineTransform& t, Rect box, float u0,
                                float v0, float u1, float v1) const {
    const Vec2 p[4] = {t.apply({box.minX(), box.minY()}), t.apply({box.maxX(), box.minY()}),
                       t.apply({box.minX(), box.maxY()}), t.apply({box.maxX(), box.maxY()})};
    const float us[4] = {u0, u1, u0, u1};
    // The corners run from minY to maxY, but v grows downwards from the picture's top row, so the
    // two minY corners take v1.
    const float vs[4] = {v1, v1, v0, v0};
    Quad q;
    for (int i = 0; i < 4; ++i) {
        q[i] = Vertex{p[i].x, p[i].y, us[i], vs[i], m_color.r, m_color.g, m_color.b, m_opacity};
    }
    Renderer::keepInsideTexture(q);
    renderer.drawQuad(m_texture.get(), q, m_blend, this);
}

}  // namespace engine
