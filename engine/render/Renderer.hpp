#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Geometry.hpp"

namespace engine {

class Texture;

/// One corner of a quad, in canvas units (origin bottom-left, y up) with texture
/// coordinates in 0..1 (v = 0 at the top row of the image) and a straight-alpha colour.
struct Vertex {
    float x = 0.0f;
    float y = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;
};

/// Corners in the order bottom-left, bottom-right, top-left, top-right.
using Quad = std::array<Vertex, 4>;

enum class BlendMode : std::uint8_t { Alpha, Additive };

/// What the scene walk draws through. Implemented by the SDL backend and by
/// RecordingRenderer for tests. All calls happen on the frame-loop thread.
class Renderer {
public:
    virtual ~Renderer() = default;

    /// Starts a frame over a canvas of the given size in design units.
    virtual void beginFrame(Size canvas) = 0;
    /// Draws a textured quad; `texture` may be null for a solid, untextured quad.
    /// `source` is the node that submitted it (for recorders; may be null).
    virtual void drawQuad(const Texture* texture, const Quad& quad, BlendMode blend,
                          const void* source) = 0;
    /// Ends the frame; a window backend presents it here.
    virtual void endFrame() = 0;
    /// The graphics context was lost: forget every uploaded texture handle.
    virtual void invalidateTextures() {}

    /// Clamps the texture coordinates of `quad` into its texture (0..1, a NaN to 0). Every
    /// node calls it before `drawQuad`, so no backend is ever asked to read outside a
    /// texture, whatever rectangle the node was given.
    static void keepInsideTexture(Quad& quad) {
        for (Vertex& v : quad) {
            for (float* c : {&v.u, &v.v}) *c = *c >= 0.0f ? (*c <= 1.0f ? *c : 1.0f) : 0.0f;
        }
    }
};

}  // namespace engine
