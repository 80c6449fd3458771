#include "toolkit/FT_BgLayer.hpp"

#include "engine/assets/TextureCache.hpp"
#include "engine/core/Director.hpp"
#include "toolkit/FitnessUtil.hpp"

FT_BgLayer* FT_BgLayer::layerWithFile(const char* file) {
    return layerWithTexture(engine::TextureCache::shared().addImage(file ? file : ""));
}

FT_BgLayer* FT_BgLayer::layerWithTexture(engine::Texture* texture) {
    auto* layer = new FT_BgLayer();
    if (!layer->initWithTexture(texture)) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool FT_BgLayer::initWithFile(const char* file) {
    return initWithTexture(engine::TextureCache::shared().addImage(file ? file : ""));
}

bool FT_BgLayer::initWithTexture(engine::Texture* texture) {
    if (!engine::Layer::init()) return false;
    const engine::Size layout =
        FitnessUtil::shouldShowHighRetinaImages() ? engine::Size(640, 960) : engine::Size(320, 480);
    m_background = engine::Sprite::createWithTexture(texture);
    addChild(m_background, 0);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    m_background->setPosition(win.width * 0.5f, win.height * 0.5f);
    m_background->setScale(FitnessUtil::calculateFillScaleTimes(layout));
    return true;
}
