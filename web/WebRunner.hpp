#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Geometry.hpp"
#include "engine/platform/sdl/DirectorInputSink.hpp"
#include "engine/platform/sdl/SdlInput.hpp"

namespace engine {
class Scene;
class WebPlatform;
}  // namespace engine

/// The game on the web page: the page's counterpart of the desktop runner. It waits for
/// the saved progress to be read, starts the game through its start-up entry on the web
/// platform and runs one fixed 1/60 s step per frame of game time the browser's animation
/// frames ask for. The page (page.js) reaches it through the entries in PageEntries.cpp.
class WebRunner {
public:
    /// The page's one runner, null before main() made it.
    static WebRunner* instance();
    /// Everything before the first frame; the frame loop then belongs to the browser.
    static void main();

    WebRunner();
    ~WebRunner();
    WebRunner(const WebRunner&) = delete;
    WebRunner& operator=(const WebRunner&) = delete;

    /// The browser's back gesture or button.
    void back();
    /// The player confirmed quitting: progress is saved, sound and frames stop.
    void quit();
    [[nodiscard]] bool hasQuit() const { return m_quit; }
    [[nodiscard]] std::uint64_t frames() const { return m_frames; }
    [[nodiscard]] engine::Tilt lastTilt() const { return m_lastTilt; }
    /// The page's platform (its frame loop's record, for the browser test).
    [[nodiscard]] engine::WebPlatform& platform() { return *m_platform; }
    /// Watches for the image `name` to be shown: the index in the platform's frame log of
    /// the frame that first drew it is then watchedFrame() (-1 until then). For the
    /// browser's measurements, which want the frame that builds a panel added to the
    /// running scene.
    void watchImage(std::string name);
    [[nodiscard]] int watchedFrame() const { return m_watchedFrame; }
    /// Canvas units to the page's CSS pixels from the canvas' top-left corner.
    [[nodiscard]] engine::Vec2 pageFromCanvas(engine::Vec2 canvas) const;

private:
    bool start();
    void step(bool draw);
    void enteredBackground();
    void enteringForeground();
    void surfaceRecreated();

    engine::DirectorInputSink m_sink;
    std::unique_ptr<engine::WebPlatform> m_platform;
    engine::Size m_frameSize{480, 800};
    std::uint64_t m_frames = 0;
    engine::Tilt m_lastTilt;
    bool m_quit = false;
    std::string m_watched;
    int m_watchedFrame = -1;
    const engine::Scene* m_watchedScene = nullptr;
    int m_watchedChildren = -1;
};
