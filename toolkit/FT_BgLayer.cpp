/*
 * Builds a layer whose child sprite fills the canvas with a picture. Calls that start from a file
 * name load the texture first and then join the texture path. That path ends in initWithTexture,
 * which chooses the layout size for the current picture set and leaves the sprite to
 * initBackground.
 */
#include "toolkit/FT_BgLayer.hpp"

#include "engine/assets/TextureCache.hpp"
#include "engine/core/Director.hpp"
#include "toolkit/FitnessUtil.hpp"

FT_BgLayer* FT_BgLayer::layerWithFile(const char* file) {
    return layerWithTexture(textureOf(file));
}

FT_BgLayer* FT_BgLayer::layerWithTexture(engine::Texture* texture) {
    return createWithTexture<FT_BgLayer>(texture);
}

engine::Texture* FT_BgLayer::textureOf(const char* file) {
    return engine::TextureCache::shared().addImage(file ? file : "");
}

bool FT_BgLayer::initWithFile(const char* file) { return initWithTexture(textureOf(file)); }

bool FT_BgLayer::initWithTexture(engine::Texture* texture) {
    return initBackground(texture, FitnessUtil::shouldShowHighRetinaImages()
                                       ? engine::Size(640, 960)
                                       : engine::Size(320, 480));
}

bool FT_BgLayer::initBackground(engine::Texture* texture, engine::Size layout) {
    if (!engine::Layer::init()) return false;
    m_background = engine::Sprite::createWithTexture(texture);
    addChild(m_background, 0);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    m_background->setPosition(win.width * 0.5f, win.height * 0.5f);
    // The larger of the two ratios leaves no bare strip: a 320 by 533.33 canvas with the 320 by
    // 480 layout gives 1.111, and the sides run over the edge.
    m_background->setScale(FitnessUtil::calculateFillScaleTimes(layout));
    return true;
}
