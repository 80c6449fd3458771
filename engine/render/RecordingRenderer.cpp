/*
 * Records a frame as a list that starting the next frame empties, storing each texture's name
 * beside its pointer, or an empty name for null.
 */
#include "engine/render/RecordingRenderer.hpp"

#include "engine/assets/Texture.hpp"

namespace engine {

void RecordingRenderer::beginFrame(Size canvas) {
    m_canvas = canvas;
    m_calls.clear();
}

void RecordingRenderer::drawQuad(const Texture* texture, const Quad& quad, BlendMode blend,
                                 const void* source) {
    m_calls.push_back(
        DrawCall{texture, texture ? texture->name() : std::string(), quad, blend, source});
}

}  // namespace engine
