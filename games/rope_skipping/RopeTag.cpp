#include "games/rope_skipping/RopeTag.hpp"

#include <cstdio>

#include "engine/assets/SpriteFrameCache.hpp"

RopeTag* RopeTag::createRopeWithSpriteFrame(engine::SpriteFrame* frame) {
    auto* rope = new RopeTag();
    if (!rope->initWithSpriteFrame(frame)) {
        rope->release();
        return nullptr;
    }
    rope->autorelease();
    return rope;
}

bool RopeTag::initWithSpriteFrame(engine::SpriteFrame* frame) {
    // A broken or missing sheet leaves the frame null: the rope is then an empty sprite
    // that still turns and scores, so the round stays playable.
    if (frame ? !engine::Sprite::initWithSpriteFrame(frame) : !engine::Sprite::init()) {
        return false;
    }
    const auto& cache = engine::SpriteFrameCache::shared();
    char name[16];
    for (int k = 0; k < kFrameCount; ++k) {
        std::snprintf(name, sizeof name, "ts_%d.png", k);
        m_frames[static_cast<std::size_t>(k)] = cache.spriteFrameByName(name);
    }
    m_frameCounter = kStartCounter;
    m_turning = true;
    return true;
}

void RopeTag::RopeAction(float) {
    if (!m_turning) return;
    const int k = m_frameCounter % kFrameCount;
    ++m_frameCounter;
    showFrame(k);
    // A changed z re-inserts the rope after its equals: at the man's z it is drawn over
    // him, one below it under him.
    if (engine::Node* parent = getParent()) {
        if (k == kFrontFrame) parent->reorderChild(this, getZOrder() + 1);
        if (k == kBehindFrame) parent->reorderChild(this, getZOrder() - 1);
    }
}

void RopeTag::showFrame(int k) {
    if (k < 0 || k >= kFrameCount) return;
    setDisplayFrame(m_frames[static_cast<std::size_t>(k)].get());
}
