#pragma once

#include <SDL.h>

#include <memory>
#include <string>

namespace engine {

/// The desktop window the game is played in. Needs the video subsystem.
class SdlWindow {
public:
    /// Null (logged) when the window cannot be created. It starts hidden: show() it once its
    /// renderer exists, because making a renderer may re-create the window, which then
    /// forgets where it was moved.
    /// `highDpi`: drawn at the display's pixel density (see SdlPlatform::Config).
    static std::unique_ptr<SdlWindow> create(const std::string& title, int widthPx, int heightPx,
                                             bool highDpi = false);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    [[nodiscard]] SDL_Window* sdlWindow() const { return m_window; }
    [[nodiscard]] Uint32 id() const { return SDL_GetWindowID(m_window); }
    /// Size in window pixels (what mouse positions are measured in).
    void size(int& widthPx, int& heightPx) const {
        SDL_GetWindowSize(m_window, &widthPx, &heightPx);
    }
    /// Shows the window, in full screen on the desktop's resolution when asked.
    void show(bool fullscreen);
    [[nodiscard]] bool isFullscreen() const;
    [[nodiscard]] bool isMinimized() const;
    /// The window's icon from a PNG; logged and left as it is when the file cannot be read.
    void setIcon(const std::string& pngFile);
    /// Switches between the window and full screen on the desktop's resolution. The new
    /// size arrives as a window event, as any resize does.
    void toggleFullscreen();

private:
    explicit SdlWindow(SDL_Window* w) : m_window(w) {}
    void setFullscreen(bool on);
    /// Full screen without a window manager: the window itself is moved over the display.
    void coverDisplay();
    void restoreWindowed();

    SDL_Window* m_window;
    bool m_coversDisplay = false;
    SDL_Rect m_windowed{};  // where the window was before it covered the display
};

}  // namespace engine
