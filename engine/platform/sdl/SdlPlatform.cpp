/*
 * Starts SDL, window, renderer, decoder and input in create() and takes them down in the
 * destructor in the order their dependencies dictate. pumpEvents() empties SDL's queue through
 * handleEvent(), which keeps quit, lifecycle, resize and first F11 presses to itself and hands the
 * others to SdlInput. Resizes and lost render targets only set a flag, acted on once the queue is
 * empty. Without a window, events passed in directly are measured against the renderer's output
 * size.
 */
#include "engine/platform/sdl/SdlPlatform.hpp"

#include "engine/assets/TextureCache.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/sdl/StopSignals.hpp"

namespace engine {

std::unique_ptr<SdlPlatform> SdlPlatform::create(const Config& config, InputSink& sink,
                                                 std::string* error) {
    // Every early return below destroys this half-built object, and the destructor undoes just
    // what was started: m_subsystems gets a bit only after its SDL_InitSubSystem() succeeded.
    std::unique_ptr<SdlPlatform> p(new SdlPlatform());
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    if (config.widthPx <= 0 || config.heightPx <= 0) {
        if (error) *error = "window size must be positive";
        return nullptr;
    }
    if (config.headless) {
        // Frames drawn in memory need no subsystem at all.
        p->m_renderer = SdlRenderer::createOffscreen(config.widthPx, config.heightPx);
        if (!p->m_renderer) return fail("cannot create the off-screen renderer");
    } else {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start SDL video");
        p->m_subsystems |= SDL_INIT_VIDEO;
        // Touch screens: fingers arrive as finger events; their mouse copies are ignored.
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        // Makes Android's Back arrive as the SDLK_AC_BACK key that SdlInput handles.
        SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
        p->m_window =
            SdlWindow::create(config.title, config.widthPx, config.heightPx, config.highDpi);
        if (!p->m_window) return fail("cannot open the window");
        p->m_window->setIcon(config.iconFile);
        SDL_SetWindowMinimumSize(p->m_window->sdlWindow(), config.minWidthPx, config.minHeightPx);
        p->m_renderer = SdlRenderer::createForWindow(p->m_window->sdlWindow(), config.vsync);
        if (!p->m_renderer) return fail("cannot create the renderer");
        p->m_window->show(config.fullscreen);
    }
    if (!config.pictureManifest.empty()) {
        PictureGroups groups;
        groups.load(config.pictureManifest);
        TextureCache::shared().setPictureGroups(std::move(groups));
        p->m_groupsSet = true;
    }
    if (config.decodeAhead) {
        p->m_decoder = TextureDecoder::create();
        // The cache is given a bare pointer while this object keeps ownership, hence the unhooking
        // in the destructor.
        if (p->m_decoder) TextureCache::shared().setDecoder(p->m_decoder.get());
    }
    // The raw pointer stays valid when the unique_ptr is returned, since the platform itself does
    // not move.
    SdlPlatform* self = p.get();
    p->m_input = std::make_unique<SdlInput>(
        sink, [self](float x, float y) { return self->canvasFromWindow(x, y); });
    return p;
}

// Headless leaves w and h at 0, which skips the scaling and a division by zero. A 480x800 window
// with 960x1600 output turns (240, 400) into pixel (480, 800); on a 320x480 canvas at scale 3 that
// is (160, 240).
Vec2 SdlPlatform::canvasFromWindow(float x, float y) const {
    int w = 0;
    int h = 0;
    if (m_window) m_window->size(w, h);
    // Output pixels outnumber window units on a high-density display.
    if (w > 0 && h > 0) {
        x *= static_cast<float>(m_renderer->outputWidth()) / static_cast<float>(w);
        y *= static_cast<float>(m_renderer->outputHeight()) / static_cast<float>(h);
    }
    return m_renderer->canvasFromPixels(x, y);
}

SdlPlatform::~SdlPlatform() {
    // Another platform may have set its own decoder since; that one stays.
    if (m_decoder && TextureCache::shared().decoder() == m_decoder.get()) {
        // Pictures not decoded by now decode on first use, as without a decoder.
        TextureCache::shared().setDecoder(nullptr);
    }
    if (m_groupsSet) TextureCache::shared().setPictureGroups({});
    m_decoder.reset();
    m_input.reset();  // closes controllers before their subsystem stops
    // SDL's renderer was made for the window, so it goes first, and both must be gone before the
    // video subsystem quits.
    m_renderer.reset();
    m_window.reset();
    if (m_subsystems) SDL_QuitSubSystem(m_subsystems);
}

void SdlPlatform::startGameControllers() {
    if (isHeadless() || (m_subsystems & SDL_INIT_GAMECONTROLLER)) return;
    // Failure leaves the bit unset, so the run goes on without controllers and a later call tries
    // again.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        log("no game controllers: %s", SDL_GetError());
        return;
    }
    m_subsystems |= SDL_INIT_GAMECONTROLLER;
    // Controllers already plugged in arrive as SDL_CONTROLLERDEVICEADDED events.
}

void SdlPlatform::enterBackground() {
    // Minimising can send focus-lost and minimised events in turn; the flag turns them into one
    // callback.
    if (m_inBackground) return;
    m_inBackground = true;
    m_input->cancelTouches();
    if (m_callbacks.enteredBackground) m_callbacks.enteredBackground();
}

void SdlPlatform::enterForeground() {
    if (!m_inBackground) return;
    if (m_window && m_window->isMinimized()) return;
    m_inBackground = false;
    if (m_callbacks.enteringForeground) m_callbacks.enteringForeground();
}

namespace {

// An SDL event filter: 0 removes the event from the queue, 1 keeps it.
int keepUnlessPress(void*, SDL_Event* e) {
    switch (e->type) {
        case SDL_KEYDOWN:
        case SDL_TEXTINPUT:
        case SDL_TEXTEDITING:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_JOYBUTTONDOWN:
        case SDL_CONTROLLERBUTTONDOWN:
            return 0;
        default:
            return 1;
    }
}

}  // namespace

void SdlPlatform::discardPendingInput() {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    // The dialog ran its own loop; what the window got meanwhile is still with the system.
    if (m_window) SDL_PumpEvents();
    // Runs once over what is queued now, so the pump has to come first; later presses are not
    // affected.
    SDL_FilterEvents(&keepUnlessPress, nullptr);
}

void SdlPlatform::recreateSurface() {
    m_renderer->invalidateTextures();
    if (m_callbacks.surfaceRecreated) m_callbacks.surfaceRecreated();
}

void SdlPlatform::handleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            m_quit = true;
            return;
        case SDL_APP_WILLENTERBACKGROUND:
            enterBackground();
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            enterForeground();
            return;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            m_surfaceDirty = true;
            return;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    enterBackground();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    enterForeground();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    m_surfaceDirty = true;
                    break;
                default:
                    break;
            }
            return;
        case SDL_KEYDOWN:
            // Key repeats are left out so that holding F11 does not flip the window back and
            // forth.
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
                if (m_window) m_window->toggleFullscreen();
                return;
            }
            break;
        default:
            break;
    }
    int w = 0;
    int h = 0;
    if (m_window) {
        m_window->size(w, h);
    } else {
        w = m_renderer->outputWidth();
        h = m_renderer->outputHeight();
    }
    m_input->handle(e, w, h);
}

bool SdlPlatform::pumpEvents() {
    if (!isHeadless()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handleEvent(e);
    }
    // Testing m_quit first logs the signal only once, however often the pump is called afterwards.
    if (!m_quit && StopSignals::requested()) {
        log("stopped by a signal: closing as when the window is closed");
        m_quit = true;
    }
    if (m_surfaceDirty) {
        // Cleared before the callback runs, so a change flagged during it is kept for the next
        // pump.
        m_surfaceDirty = false;
        recreateSurface();
    }
    return !m_quit;
}

}  // namespace engine
