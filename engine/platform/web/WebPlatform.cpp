#include "engine/platform/web/WebPlatform.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "engine/core/PortraitFrame.hpp"

namespace engine {

namespace {

// Width over height of the tallest phone.
constexpr float kTallest = 9.0f / 19.5f;
constexpr int kMaxStepsPerFrame = 4;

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
    return p;
}

WebPlatform::~WebPlatform() {
    if (m_step) emscripten_cancel_main_loop();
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
    m_stepMs = stepSeconds * 1000.0;
    m_lastMs = emscripten_get_now();
    m_owedMs = m_stepMs;  // the first animation frame runs a step
    emscripten_set_main_loop_arg(&WebPlatform::onAnimationFrame, this, 0, 0);
}

void WebPlatform::onAnimationFrame(void* self) {
    auto* p = static_cast<WebPlatform*>(self);
    const double now = emscripten_get_now();
    p->m_owedMs += now - p->m_lastMs;
    p->m_lastMs = now;
    // A quarter step of slack: animation frames a little early still take their step,
    // so a 60 Hz display does not alternate between none and two.
    int steps = static_cast<int>((p->m_owedMs + 0.25 * p->m_stepMs) / p->m_stepMs);
    if (steps > kMaxStepsPerFrame) {
        // Behind by more than a few steps (a hidden tab, a slow device): let it go.
        steps = kMaxStepsPerFrame;
        p->m_owedMs = 0.0;
    } else {
        p->m_owedMs -= steps * p->m_stepMs;
    }
    for (int i = 0; i < steps; ++i) p->m_step(i + 1 == steps);
}

}  // namespace engine
