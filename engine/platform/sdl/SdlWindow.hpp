#pragma once

#include <SDL.h>

#include <memory>
#include <string>

namespace engine {

/// The desktop window the game is played in. Needs the video subsystem.
class SdlWindow {
public:
    /// Null (logged) when the window cannot be created.
    /// `highDpi`: drawn at the display's pixel density (see SdlPlatform::Config).
    static std::unique_ptr<SdlWindow> create(const std::string& title, int widthPx, int heightPx,
                                             bool fullscreen, bool highDpi = false);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    [[nodiscard]] SDL_Window* sdlWindow() const { return m_window; }
    [[nodiscard]] Uint32 id() const { return SDL_GetWindowID(m_window); }
    /// Size in window pixels (what mouse positions are measured in).
    void size(int& widthPx, int& heightPx) const {
        SDL_GetWindowSize(m_window, &widthPx, &heightPx);
    }
    [[nodiscard]] bool isFullscreen() const;
    [[nodiscard]] bool isMinimized() const;
    /// The window's icon from a PNG; logged and left as it is when the file cannot be read.
    void setIcon(const std::string& pngFile);
    /// Switches between the window and full screen on the desktop's resolution.
    void toggleFullscreen();

private:
    explicit SdlWindow(SDL_Window* w) : m_window(w) {}
    SDL_Window* m_window;
};

}  // namespace engine
