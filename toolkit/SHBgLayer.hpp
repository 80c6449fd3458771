#pragma once

#include "toolkit/FT_BgLayer.hpp"

/// A full-screen background picture, centred and scaled to cover the whole canvas. The
/// scale always comes from the 320 by 480 layout, not from the picture itself.
class SHBgLayer : public FT_BgLayer {
public:
    static SHBgLayer* layerWithFile(const char* file);
    static SHBgLayer* layerWithTexture(engine::Texture* texture);

    /// False only when the layer itself cannot be initialised; a null texture gives an
    /// empty background.
    bool initWithTexture(engine::Texture* texture) override;
};
