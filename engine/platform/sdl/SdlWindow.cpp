/*
 * Opens an SDL window, wraps it in an owning object and changes its icon and full-screen mode.
 * Failures are logged with SDL's error text; only a failed creation reaches the caller, as null.
 */
#include "engine/platform/sdl/SdlWindow.hpp"

#include <SDL_image.h>

#include "engine/core/Log.hpp"

namespace engine {

std::unique_ptr<SdlWindow> SdlWindow::create(const std::string& title, int widthPx, int heightPx,
                                             bool fullscreen, bool highDpi) {
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Window* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     widthPx, heightPx, flags);
    if (!w) {
        log("cannot open a %dx%d window: %s", widthPx, heightPx, SDL_GetError());
        return nullptr;
    }
    // The constructor is private, which rules out std::make_unique here.
    return std::unique_ptr<SdlWindow>(new SdlWindow(w));
}

SdlWindow::~SdlWindow() { SDL_DestroyWindow(m_window); }

bool SdlWindow::isFullscreen() const {
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this holds for both
    // kinds of full screen.
    return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool SdlWindow::isMinimized() const {
    return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED) != 0;
}

void SdlWindow::setIcon(const std::string& pngFile) {
    if (pngFile.empty()) return;
    SDL_Surface* icon = IMG_Load(pngFile.c_str());
    if (!icon) {
        log("no window icon: %s", IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(m_window, icon);  // SDL keeps its own copy
    SDL_FreeSurface(icon);
}

void SdlWindow::toggleFullscreen() {
    // Mode 0 means windowed. The current state is asked of SDL on each call, so no flag kept here
    // can go stale.
    const Uint32 mode = isFullscreen() ? 0u : static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (SDL_SetWindowFullscreen(m_window, mode) != 0) {
        log("cannot switch full screen: %s", SDL_GetError());
    }
}

}  // namespace engine
