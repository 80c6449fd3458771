#include "engine/platform/web/WebPlatform.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/TextureCache.hpp"
#include "engine/core/PortraitFrame.hpp"

namespace engine {

namespace {

// Width over height of the tallest phone.
constexpr float kTallest = 9.0f / 19.5f;
// Catching up further than this would show as a rush; the rest is let go.
constexpr int kMaxStepsPerFrame = 4;
// A frame whose steps took less than this decodes one waiting picture after them.
constexpr double kSpareMs = 2.0;

}  // namespace

std::unique_ptr<WebPlatform> WebPlatform::create(InputSink& sink, std::string* error) {
    std::unique_ptr<WebPlatform> p(new WebPlatform());
    double cssW = 0.0;
    double cssH = 0.0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    SdlPlatform::Config config;
    config.widthPx = std::max(1, static_cast<int>(cssW));
    config.heightPx = std::max(1, static_cast<int>(cssH));
    // The browser paces frames itself; SDL's swap interval would fight the frame loop.
    config.vsync = false;
    config.highDpi = true;
    p->m_sdl = SdlPlatform::create(config, sink, error);
    if (!p->m_sdl) return nullptr;
    if (!TextureCache::shared().decoder()) {
        p->m_decoder = TextureDecoder::createWithoutWorkers();
        TextureCache::shared().setDecoder(p->m_decoder.get());
    }
    return p;
}

// The animation-frame loop holds a pointer to the platform; the runner keeps the
// platform for the page's whole life, and stop() ends the loop before that.
WebPlatform::~WebPlatform() {
    m_stopped = true;
    if (m_decoder && TextureCache::shared().decoder() == m_decoder.get()) {
        TextureCache::shared().setDecoder(nullptr);
    }
}

Size WebPlatform::gameFrameSize() const {
    int w = 0;
    int h = 0;
    if (SdlWindow* window = m_sdl->window()) window->size(w, h);
    if (w <= 0 || h <= 0) return {480, 800};
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    // A window taller than the tallest phone keeps the canvas of that phone, with bars above
    // and below; a wide or landscape one gets what a desktop window of its size gets.
    if (fw / fh < kTallest) return {fw, std::round(fw / kTallest)};
    return portraitFrameFor({fw, fh});
}

void WebPlatform::run(Step step, double stepSeconds) {
    m_step = std::move(step);
    m_pacer = FramePacer(stepSeconds * 1000.0, kMaxStepsPerFrame);
    emscripten_request_animation_frame_loop(&WebPlatform::onAnimationFrame, this);
}

void WebPlatform::startFrameLog() {
    m_logPacer = m_pacer;
    m_logged = 0;
    m_logging = true;
}

int WebPlatform::onAnimationFrame(double timestampMs, void* self) {
    auto* p = static_cast<WebPlatform*>(self);
    if (p->m_stopped) return EM_FALSE;
    const double start = emscripten_get_now();
    // The frame's own timestamp, not the clock now: the callback starts a little later on
    // some frames than on others, and that must not decide whether the frame runs a step.
    const int steps = p->m_pacer.advance(timestampMs);
    for (int i = 0; i < steps; ++i) p->m_step(i + 1 == steps);
    if (p->m_decoder && emscripten_get_now() - start < kSpareMs) p->m_decoder->runOne();
    if (p->m_logging && p->m_logged < p->m_log.size()) {
        p->m_log[p->m_logged++] = {timestampMs, emscripten_get_now() - start, steps};
    }
    return p->m_stopped ? EM_FALSE : EM_TRUE;
}

}  // namespace engine
