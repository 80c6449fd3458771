#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/assets/TextureDecoder.hpp"
#include "engine/platform/sdl/SdlInput.hpp"
#include "engine/platform/sdl/SdlRenderer.hpp"
#include "engine/platform/sdl/SdlWindow.hpp"

namespace engine {

/// SDL for the desktop: starts only the subsystems in use, owns the window (none when
/// headless) and the renderer, and pumps events into input and lifecycle callbacks.
/// Audio is separate (SdlAudioBackend) so a muted run opens no sound device.
class SdlPlatform {
public:
    struct Config {
        bool headless = false;
        int widthPx = 480;
        int heightPx = 800;
        bool fullscreen = false;
        bool vsync = true;
        /// Draw at the display's pixel density (a browser page on a phone); the window
        /// size stays in the desktop's units.
        bool highDpi = false;
        std::string title = "Fitness Trail";
        /// A PNG for the window's icon; none when empty or unreadable.
        std::string iconFile;
        /// The window cannot be made smaller than this: below it the canvas' buttons get
        /// too small to hit.
        int minWidthPx = 240;
        int minHeightPx = 320;
        /// Pictures decode on a worker thread as soon as the game creates them, so a
        /// scene's first frames do not wait for them. For runs that draw their frames;
        /// off, a picture decodes when first drawn and one never drawn is never decoded.
        /// Ignored where there are no threads (a browser page).
        bool decodeAhead = false;
        /// The pack's manifest: the pictures it groups (a label's digits, a button's
        /// states) are made together (TextureCache::setPictureGroups), and with
        /// decodeAhead decoded together.
        std::string pictureManifest;
    };
    struct Callbacks {
        std::function<void()> enteredBackground;   // focus lost, minimised or hidden
        std::function<void()> enteringForeground;  // back from any of them
        /// The window was resized or the renderer lost its targets or device; textures
        /// were already dropped and will be uploaded again.
        std::function<void()> surfaceRecreated;
    };

    /// Null with `error` set when SDL, the window or the renderer cannot start.
    static std::unique_ptr<SdlPlatform> create(const Config& config, InputSink& sink,
                                               std::string* error);
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    void setCallbacks(Callbacks callbacks) { m_callbacks = std::move(callbacks); }
    [[nodiscard]] SdlRenderer& renderer() { return *m_renderer; }
    /// Null when headless.
    [[nodiscard]] SdlWindow* window() { return m_window.get(); }
    [[nodiscard]] SdlInput& input() { return *m_input; }
    [[nodiscard]] bool isHeadless() const { return m_window == nullptr; }
    [[nodiscard]] bool isInBackground() const { return m_inBackground; }
    /// The worker decoding pictures ahead; null unless the config asked for one.
    [[nodiscard]] TextureDecoder* decoder() { return m_decoder.get(); }

    /// Handles every pending event (headless runs have none to poll, but a surface
    /// re-created by handleEvent() is still reported here). False once the
    /// window was closed, or a stop signal came (StopSignals, when installed).
    bool pumpEvents();
    /// Handles one event as pumpEvents() does (tests feed events here). Surface
    /// re-creation is reported at the end of the pump, once per burst of events.
    void handleEvent(const SDL_Event& event);
    /// Starts the game-controller subsystem. Its device scan can take a while, so the
    /// runner calls this after the first frame is on screen.
    void startGameControllers();
    /// After a modal dialog of the host (the exit confirmation) closes: every press made
    /// while it was up (key, button, finger, click) is dropped, so it cannot act on the
    /// game behind the dialog. Releases and motion stay, so nothing is left held down;
    /// window and device events stay too.
    void discardPendingInput();
    /// What a lost and re-created surface does: drop textures, then the callback.
    void recreateSurface();
    [[nodiscard]] bool quitRequested() const { return m_quit; }
    /// Window units (mouse and finger positions) to canvas units.
    [[nodiscard]] Vec2 canvasFromWindow(float x, float y) const;

private:
    SdlPlatform() = default;
    void enterBackground();
    void enterForeground();

    Uint32 m_subsystems = 0;
    std::unique_ptr<TextureDecoder> m_decoder;
    bool m_groupsSet = false;
    std::unique_ptr<SdlWindow> m_window;
    std::unique_ptr<SdlRenderer> m_renderer;
    std::unique_ptr<SdlInput> m_input;
    Callbacks m_callbacks;
    bool m_inBackground = false;
    bool m_surfaceDirty = false;
    bool m_quit = false;
};

}  // namespace engine
