#include "engine/platform/sdl/WindowManagerCheck.hpp"

#ifdef FT_HAVE_X11
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace engine {

#ifdef FT_HAVE_X11

namespace {

bool g_xError = false;

int noteXError(Display*, XErrorEvent*) {
    g_xError = true;
    return 0;
}

/// The window that `w`'s _NET_SUPPORTING_WM_CHECK names, or 0.
Window supportingWindow(Display* d, Window w) {
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long rest = 0;
    unsigned char* data = nullptr;
    Window named = 0;
    if (XGetWindowProperty(d, w, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &rest,
                           &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data) {
        named = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
    }
    if (data) XFree(data);
    return named;
}

}  // namespace

bool hasWindowManager(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Display* d = info.info.x11.display;
    // A manager that follows the desktop conventions names a window of its own on the root,
    // and that window names itself. One that quit leaves the root's property behind naming
    // a window that is gone, which is an X error rather than an answer.
    const Window named = supportingWindow(d, DefaultRootWindow(d));
    if (named == 0) return false;
    XSync(d, False);
    g_xError = false;
    auto* previous = XSetErrorHandler(&noteXError);
    const Window self = supportingWindow(d, named);
    XSync(d, False);
    XSetErrorHandler(previous);
    return !g_xError && self == named;
}

#else

bool hasWindowManager(SDL_Window*) { return true; }

#endif

}  // namespace engine
