/*
 * The file factory turns its path into a texture and joins the texture factory, so both share one
 * initialisation.
 */
#include "toolkit/SHBgLayer.hpp"

SHBgLayer* SHBgLayer::layerWithFile(const char* file) { return layerWithTexture(textureOf(file)); }

SHBgLayer* SHBgLayer::layerWithTexture(engine::Texture* texture) {
    return createWithTexture<SHBgLayer>(texture);
}

bool SHBgLayer::initWithTexture(engine::Texture* texture) {
    return initBackground(texture, engine::Size(320, 480));
}
