/*
 * Stands in for a drawing backend by storing draw calls in order. The list survives endFrame() and
 * lasts until the next beginFrame(), while the two counters keep running from frame to frame.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/render/Renderer.hpp"

namespace engine {

/// Keeps every quad of the last frame, for tests that check what would be drawn.
class RecordingRenderer : public Renderer {
public:
    // The name is a copy, so it stays readable by itself; the two pointers are kept as submitted
    // and hold nothing alive.
    struct DrawCall {
        const Texture* texture;
        std::string textureName;
        Quad quad;
        BlendMode blend;
        const void* source;
    };

    void beginFrame(Size canvas) override;
    void drawQuad(const Texture* texture, const Quad& quad, BlendMode blend,
                  const void* source) override;
    void endFrame() override { ++m_frames; }
    void invalidateTextures() override { ++m_invalidations; }

    [[nodiscard]] const std::vector<DrawCall>& calls() const { return m_calls; }
    [[nodiscard]] Size canvas() const { return m_canvas; }
    [[nodiscard]] int frames() const { return m_frames; }
    [[nodiscard]] int invalidations() const { return m_invalidations; }

private:
    std::vector<DrawCall> m_calls;
    Size m_canvas;
    int m_frames = 0;
    int m_invalidations = 0;
};

}  // namespace engine
