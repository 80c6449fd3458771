#pragma once

#include <pixman.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/platform/sdl/Compositor.hpp"

namespace engine {

/// Pages of premultiplied pixels that pictures' copies are packed on, in shelves (rows of
/// copies of about one height), each page one pixman image: a copy is drawn from its page at
/// its place, so making one allocates nothing. A page's pixels are allocated, not written,
/// when the pages are made: untouched, they cost no memory. Room freed by a dropped copy comes
/// back when its whole page is emptied, which happens to the page drawn from longest ago when
/// a copy finds room on no page.
class CopyShelves {
public:
    struct Place {
        int page = -1;  // -1: nowhere
        int x = 0;
        int y = 0;
    };

    /// `count` pages of w x h pixels; none when made before.
    void make(int w, int h, int count);
    [[nodiscard]] bool made() const { return !m_pages.empty(); }
    /// A w x h place, emptying the page drawn from longest ago if none is free (the caller
    /// then drops that page's copies: `emptied` says which, else -1). Nowhere when the copy
    /// is bigger than a page.
    Place place(int w, int h, std::uint64_t frame, int& emptied);
    /// The page is drawn from on `frame`.
    void touch(int page, std::uint64_t frame) {
        m_pages[static_cast<std::size_t>(page)].lastFrame = frame;
    }
    [[nodiscard]] pixman_image_t* image(int page) const {
        return m_pages[static_cast<std::size_t>(page)].image.image;
    }
    /// The first pixel of `at`, rows `stride()` words apart.
    [[nodiscard]] std::uint32_t* pixels(const Place& at) const;
    [[nodiscard]] int stride() const { return m_w; }
    /// Bytes of all the pages.
    [[nodiscard]] std::size_t bytes() const {
        return m_pages.size() * static_cast<std::size_t>(m_w) * static_cast<std::size_t>(m_h) * 4;
    }
    /// Bytes of the pages' shelves in use.
    [[nodiscard]] std::size_t usedBytes() const;

private:
    struct Shelf {
        int y = 0;
        int h = 0;
        int used = 0;  // width taken
    };
    struct Page {
        std::unique_ptr<std::uint32_t[]> pixels;
        PixmanImage image;           // never transformed
        PixmanImage transformed;     // the same pixels, drawn through transforms
        bool turned = false;         // holds turned pictures' copies
        std::vector<Shelf> shelves;  // reserved when made
        int top = 0;                 // rows below the last shelf are free
        std::uint64_t lastFrame = 0;
    };
    bool placeOn(Page& page, int w, int h, Place& at, int index);

    int m_w = 0;
    int m_h = 0;
    std::vector<Page> m_pages;
};

}  // namespace engine
