#pragma once

#include <vector>

#include "engine/assets/SpriteFrame.hpp"
#include "engine/core/PoolAllocator.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

/// Frames shown one after another, each for `delayPerUnit` seconds.
class Animation : public Object {
public:
    static Animation* create();
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerUnit);
    bool init() { return true; }

    /// Adds a whole image file as a frame (through the texture cache).
    void addSpriteFrameWithFileName(const char* file);
    void addSpriteFrame(SpriteFrame* frame);
    void setDelayPerUnit(float delay) { m_delay = delay; }
    [[nodiscard]] float getDelayPerUnit() const { return m_delay; }
    void setRestoreOriginalFrame(bool restore) { m_restore = restore; }
    [[nodiscard]] bool getRestoreOriginalFrame() const { return m_restore; }
    [[nodiscard]] const PoolVector<Ref<SpriteFrame>>& getFrames() const { return m_frames; }
    [[nodiscard]] float getDuration() const {
        return m_delay * static_cast<float>(m_frames.size());
    }

private:
    PoolVector<Ref<SpriteFrame>> m_frames;
    float m_delay = 0.0f;
    bool m_restore = false;
};

}  // namespace engine
