/*
 * Draws a rectangle of one colour over the layer's content size, by default the window's. The
 * factories and shorter initialisers lead to the three-argument initWithColor(), which splits the
 * colour into the node's colour and opacity.
 */
#include "engine/scene/LayerColor.hpp"

#include "engine/core/Director.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

LayerColor* LayerColor::create() { return createAutoreleased<LayerColor>(); }

LayerColor* LayerColor::create(Color4B color) {
    Size s = Director::getInstance()->getWinSize();
    return create(color, s.width, s.height);
}

LayerColor* LayerColor::create(Color4B color, float width, float height) {
    auto* l = new LayerColor();
    if (!l->initWithColor(color, width, height)) {
        l->release();
        return nullptr;
    }
    l->autorelease();
    return l;
}

// Starts with alpha 0, so nothing is drawn until the opacity is raised.
bool LayerColor::init() { return initWithColor(Color4B{0, 0, 0, 0}); }

bool LayerColor::initWithColor(Color4B color) {
    Size s = Director::getInstance()->getWinSize();
    return initWithColor(color, s.width, s.height);
}

bool LayerColor::initWithColor(Color4B color, float width, float height) {
    // The qualified call is needed: a plain init() would come back here through LayerColor::init()
    // without end. It sets the window size, which is replaced below.
    if (!Layer::init()) return false;
    m_color = Color3B{color.r, color.g, color.b};
    m_opacity = color.a;
    setContentSize({width, height});
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& t) {
    if (m_opacity == 0) return;
    const float w = m_contentSize.width, h = m_contentSize.height;
    Quad q;
    // The order must match Quad: bottom-left, bottom-right, top-left, top-right.
    const Vec2 corners[4] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
    for (int i = 0; i < 4; ++i) {
        Vec2 p = t.apply(corners[i]);
        q[i] = Vertex{p.x, p.y, 0, 0, m_color.r, m_color.g, m_color.b, m_opacity};
    }
    renderer.drawQuad(nullptr, q, BlendMode::Alpha, this);
}

}  // namespace engine
