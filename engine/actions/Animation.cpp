#include "engine/actions/Animation.hpp"

#include "engine/assets/FileUtils.hpp"
#include "engine/assets/TextureCache.hpp"

namespace engine {

Animation* Animation::create() { return createAutoreleased<Animation>(); }

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerUnit) {
    Animation* a = create();
    for (SpriteFrame* f : frames) a->addSpriteFrame(f);
    a->setDelayPerUnit(delayPerUnit);
    return a;
}

void Animation::addSpriteFrameWithFileName(const char* file) {
    Texture* tex = TextureCache::shared().addImage(file ? file : "");
    // A missing picture still takes its time slot, so the animation keeps its length.
    m_frames.emplace_back(SpriteFrame::createWithTexture(tex, file ? file : ""));
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame) m_frames.emplace_back(frame);
}

}  // namespace engine
