#include "toolkit/SHBgLayer.hpp"

#include "engine/assets/TextureCache.hpp"
#include "engine/core/Director.hpp"
#include "toolkit/SHUtilities.hpp"

SHBgLayer* SHBgLayer::layerWithFile(const char* file) {
    return layerWithTexture(engine::TextureCache::shared().addImage(file ? file : ""));
}

SHBgLayer* SHBgLayer::layerWithTexture(engine::Texture* texture) {
    auto* layer = new SHBgLayer();
    if (!layer->initWithTexture(texture)) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool SHBgLayer::initWithFile(const char* file) {
    return initWithTexture(engine::TextureCache::shared().addImage(file ? file : ""));
}

bool SHBgLayer::initWithTexture(engine::Texture* texture) {
    if (!engine::Layer::init()) return false;
    m_background = engine::Sprite::createWithTexture(texture);
    addChild(m_background, 0);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    m_background->setPosition(win.width * 0.5f, win.height * 0.5f);
    m_background->setScale(SHUtilities::calculateFillScaleTimes(engine::Size(320, 480)));
    return true;
}
