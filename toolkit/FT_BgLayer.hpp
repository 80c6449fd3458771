#pragma once

#include "engine/assets/Texture.hpp"
#include "engine/core/Geometry.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Sprite.hpp"

/// A full-screen background picture, centred and scaled to cover the whole canvas. The
/// scale comes from the picture set's layout size (320 by 480, or 640 by 960 for the
/// high-retina set), not from the picture itself. SHBgLayer is the same with the 320 by 480
/// layout always.
class FT_BgLayer : public engine::Layer {
public:
    static FT_BgLayer* layerWithFile(const char* file);
    static FT_BgLayer* layerWithTexture(engine::Texture* texture);

    virtual bool initWithFile(const char* file);
    /// False only when the layer itself cannot be initialised; a null texture gives an
    /// empty background.
    virtual bool initWithTexture(engine::Texture* texture);

    [[nodiscard]] engine::Sprite* getBackgroundSprite() const { return m_background; }

protected:
    /// The picture, centred, at the fill scale of `layout`.
    bool initBackground(engine::Texture* texture, engine::Size layout);

    /// layerWithFile and layerWithTexture of a background layer class.
    template <class BgLayer>
    static BgLayer* createWithTexture(engine::Texture* texture) {
        auto* layer = new BgLayer();
        if (!layer->initWithTexture(texture)) {
            layer->release();
            return nullptr;
        }
        layer->autorelease();
        return layer;
    }
    static engine::Texture* textureOf(const char* file);

private:
    engine::Sprite* m_background = nullptr;  // child of this layer
};
