#include "engine/platform/sdl/SdlWindow.hpp"

#include <SDL_image.h>

#include "engine/core/Log.hpp"
#include "engine/platform/sdl/WindowManagerCheck.hpp"

namespace engine {

std::unique_ptr<SdlWindow> SdlWindow::create(const std::string& title, int widthPx, int heightPx,
                                             bool highDpi) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN;
    if (highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Window* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     widthPx, heightPx, flags);
    if (!w) {
        log("cannot open a %dx%d window: %s", widthPx, heightPx, SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<SdlWindow>(new SdlWindow(w));
}

void SdlWindow::show(bool fullscreen) {
    if (!fullscreen) {
        SDL_ShowWindow(m_window);
        return;
    }
    // A window manager takes the request before the window appears; without one the window
    // places itself, and X puts a hidden window back where it was when it is shown.
    const bool managed = hasWindowManager(m_window);
    if (managed) setFullscreen(true);
    SDL_ShowWindow(m_window);
    if (!managed) setFullscreen(true);
}

SdlWindow::~SdlWindow() { SDL_DestroyWindow(m_window); }

bool SdlWindow::isFullscreen() const {
    return m_coversDisplay || (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0;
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

void SdlWindow::toggleFullscreen() { setFullscreen(!isFullscreen()); }

void SdlWindow::setFullscreen(bool on) {
    if (on == isFullscreen()) return;
    if (m_coversDisplay) {
        restoreWindowed();
        return;
    }
    // With nobody to act on the request SDL still takes it as done: it reports the display's
    // size and draws for it, while the window keeps its old size and shows a corner of that
    // picture (the bars beside the canvas: a black screen).
    if (on && !hasWindowManager(m_window)) {
        coverDisplay();
        return;
    }
    const Uint32 mode = on ? static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP) : 0u;
    if (SDL_SetWindowFullscreen(m_window, mode) != 0) {
        log("cannot switch full screen: %s", SDL_GetError());
    }
}

void SdlWindow::coverDisplay() {
    const int display = SDL_GetWindowDisplayIndex(m_window);
    SDL_Rect bounds{};
    if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) {
        log("cannot switch full screen: %s", SDL_GetError());
        return;
    }
    SDL_GetWindowPosition(m_window, &m_windowed.x, &m_windowed.y);
    SDL_GetWindowSize(m_window, &m_windowed.w, &m_windowed.h);
    SDL_SetWindowBordered(m_window, SDL_FALSE);
    SDL_SetWindowPosition(m_window, bounds.x, bounds.y);
    SDL_SetWindowSize(m_window, bounds.w, bounds.h);
    m_coversDisplay = true;
}

void SdlWindow::restoreWindowed() {
    SDL_SetWindowSize(m_window, m_windowed.w, m_windowed.h);
    SDL_SetWindowPosition(m_window, m_windowed.x, m_windowed.y);
    SDL_SetWindowBordered(m_window, SDL_TRUE);
    m_coversDisplay = false;
}

}  // namespace engine
