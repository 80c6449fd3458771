#pragma once

#include "engine/render/Renderer.hpp"

/// Draws nothing. The director uses it when no backend has set a renderer, so a host
/// without a window (the JVM tests, a headless service) still runs whole frames.
class HeadlessRenderer final : public engine::Renderer {
public:
    void beginFrame(engine::Size /*canvas*/) override {}
    void drawQuad(const engine::Texture* /*texture*/, const engine::Quad& /*quad*/,
                  engine::BlendMode /*blend*/, const void* /*source*/) override {}
    void endFrame() override {}
};
