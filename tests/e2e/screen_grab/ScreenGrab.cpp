// ft-screen-grab OUT.png [X Y R G B]: writes what the X display shows (its whole root window)
// as a PNG, as a person would see it, whatever the program on it believes it drew. With a
// pixel and a colour it grabs again until that pixel shows the colour, for up to ten
// seconds, and writes the last grab either way: the caller judges the picture.
#include <SDL.h>
#include <SDL_image.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

int channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1u) == 0) ++shift;
    const unsigned long max = mask >> shift;
    return static_cast<int>(((pixel & mask) >> shift) * 255 / max);
}

SurfacePtr grab(Display* d) {
    const Window root = DefaultRootWindow(d);
    XWindowAttributes a{};
    XGetWindowAttributes(d, root, &a);
    XImage* img = XGetImage(d, root, 0, 0, static_cast<unsigned>(a.width),
                            static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    if (!img) return nullptr;
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, a.width, a.height, 24, SDL_PIXELFORMAT_RGB24));
    for (int y = 0; s && y < a.height; ++y) {
        auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < a.width; ++x) {
            const unsigned long p = XGetPixel(img, x, y);
            row[x * 3 + 0] = static_cast<Uint8>(channel(p, img->red_mask));
            row[x * 3 + 1] = static_cast<Uint8>(channel(p, img->green_mask));
            row[x * 3 + 2] = static_cast<Uint8>(channel(p, img->blue_mask));
        }
    }
    XDestroyImage(img);
    return s;
}

bool shows(const SDL_Surface& s, int x, int y, const int rgb[3]) {
    if (x < 0 || y < 0 || x >= s.w || y >= s.h) return false;
    const auto* p = static_cast<const Uint8*>(s.pixels) + y * s.pitch + x * 3;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(p[i] - rgb[i]) > 8) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 7) {
        std::fprintf(stderr, "usage: ft-screen-grab OUT.png [X Y R G B]\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "ft-screen-grab: no X display\n");
        return 1;
    }
    const bool waits = argc == 7;
    const int x = waits ? std::atoi(argv[2]) : 0;
    const int y = waits ? std::atoi(argv[3]) : 0;
    const int rgb[3] = {waits ? std::atoi(argv[4]) : 0, waits ? std::atoi(argv[5]) : 0,
                        waits ? std::atoi(argv[6]) : 0};
    SurfacePtr shot = grab(d);
    for (int tries = 0; waits && shot && !shows(*shot, x, y, rgb) && tries < 200; ++tries) {
        SDL_Delay(50);
        shot = grab(d);
    }
    XCloseDisplay(d);
    if (!shot || IMG_SavePNG(shot.get(), argv[1]) != 0) {
        std::fprintf(stderr, "ft-screen-grab: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
