#pragma once

#include <SDL.h>

namespace engine {

/// SIGTERM, SIGINT and SIGHUP (a logout or a shutdown, a parent ending the program, Ctrl+C,
/// the terminal it was started from closing) for a run with a window. Once installed, each
/// only marks a stop, which SdlPlatform reports
/// as a closed window: the run ends the way closing the window ends it (the frame
/// finishes, the store is flushed, the exit is clean).
///
/// SDL's own handlers do the same, except while one of its message boxes is up: on X11
/// (and Wayland) the box runs in a forked child that the program waits for, so a stop had
/// to wait until someone answered the box, and the child shrugged the signal off too. A box
/// shown through showSimpleMessageBox() is ended by a stop instead: its child is sent SIGTERM,
/// and it goes by itself if the program dies. A box asked for after a stop is not shown.
class StopSignals {
public:
    /// Takes SIGTERM, SIGINT and SIGHUP for the process. Call before SDL starts its video, so SDL
    /// leaves the signals alone. Later calls do nothing.
    static void install();
    /// A stop signal arrived since install().
    [[nodiscard]] static bool requested();
    /// SDL_ShowSimpleMessageBox that a stop signal ends. False when the box could not be
    /// shown, or a stop ended it or came first.
    static bool showSimpleMessageBox(Uint32 flags, const char* title, const char* message,
                                     SDL_Window* window);
};

}  // namespace engine
