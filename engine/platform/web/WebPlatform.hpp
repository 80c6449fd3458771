#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "engine/assets/TextureDecoder.hpp"
#include "engine/core/FramePacer.hpp"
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

    /// Hands the frame loop to the browser: once per animation frame, the fixed steps the
    /// frame's own timestamp asks for (`FramePacer`: one a frame on a 60 Hz display, a
    /// few at most after a late frame, one after a pause). Returns at once; the page keeps
    /// running after main() ends.
    void run(Step step, double stepSeconds);
    /// No further animation frames run steps (the player quit). Takes effect from the
    /// next frame.
    void stop() { m_stopped = true; }

    /// One animation frame as the loop ran it.
    struct FrameRecord {
        double timestampMs = 0.0;  // the animation frame's own timestamp
        double workMs = 0.0;       // the page's clock from the callback's start to its end
        int steps = 0;
    };
    /// Starts a fresh record of the frames (for measuring; at most `kFrameLogCapacity`
    /// frames are kept, later ones are not recorded).
    void startFrameLog();
    /// The frames since startFrameLog(), oldest first.
    [[nodiscard]] std::span<const FrameRecord> frameLog() const { return {m_log.data(), m_logged}; }
    /// The pacer as it stood when the record started: fed the recorded timestamps, it
    /// decides what the loop decided.
    [[nodiscard]] const FramePacer& frameLogPacer() const { return m_logPacer; }
    static constexpr std::size_t kFrameLogCapacity = 8192;

private:
    WebPlatform() = default;
    static int onAnimationFrame(double timestampMs, void* self);

    std::unique_ptr<SdlPlatform> m_sdl;
    // Pictures created before they are first drawn decode in the frames' spare time: the
    // page has no threads to do it beside the frames.
    std::unique_ptr<TextureDecoder> m_decoder;
    WebTilt m_tilt;
    Step m_step;
    FramePacer m_pacer{1000.0 / 60.0};
    bool m_stopped = false;
    bool m_logging = false;
    FramePacer m_logPacer{1000.0 / 60.0};
    std::array<FrameRecord, kFrameLogCapacity> m_log{};
    std::size_t m_logged = 0;
};

}  // namespace engine
