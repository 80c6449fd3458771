#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Geometry.hpp"
#include "engine/platform/sdl/SdlPlatform.hpp"
#include "engine/platform/web/WebTilt.hpp"

namespace engine {

/// The game on a browser page: the SDL platform on the page's canvas (touch, mouse, keys,
/// WebGL drawing at the display's density, audio), the device's tilt, and the frame loop
/// the browser drives. The canvas fills the page; the game keeps its proportions inside
/// it, with bars where the page's shape differs.
class WebPlatform {
public:
    /// One fixed step of game time (1/60 s); `draw` is false for steps that catch up.
    using Step = std::function<void(bool draw)>;

    /// Null with `error` set when SDL, the canvas or WebGL cannot start.
    static std::unique_ptr<WebPlatform> create(InputSink& sink, std::string* error);
    ~WebPlatform();
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    [[nodiscard]] SdlPlatform& sdl() { return *m_sdl; }
    [[nodiscard]] WebTilt& tilt() { return m_tilt; }
    /// A size in pixels with the game's proportions for the page as it is now: the page's
    /// own when it is between a tall phone's and a tablet's, else the nearest of those.
    [[nodiscard]] Size gameFrameSize() const;

    /// Hands the frame loop to the browser: once per animation frame, as many fixed steps
    /// as real time asks for (at most a few; a page coming back from a pause does not
    /// replay it). Returns at once; the page keeps running after main() ends.
    void run(Step step, double stepSeconds);

private:
    WebPlatform() = default;
    static void onAnimationFrame(void* self);

    std::unique_ptr<SdlPlatform> m_sdl;
    WebTilt m_tilt;
    Step m_step;
    double m_stepMs = 1000.0 / 60.0;
    double m_lastMs = 0.0;
    double m_owedMs = 0.0;
};

}  // namespace engine
