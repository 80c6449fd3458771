#pragma once

#include <SDL.h>

namespace engine {

/// Whether the window's X display has a window manager that follows the desktop conventions:
/// only such a manager acts on a full-screen request. Always true on other video drivers,
/// whose windowing system does it itself.
[[nodiscard]] bool hasWindowManager(SDL_Window* window);

}  // namespace engine
