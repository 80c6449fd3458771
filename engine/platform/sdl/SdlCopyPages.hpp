#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// Pages of pixels the software renderer keeps its pre-scaled copies in: a few large SDL
/// textures made once, up front, so a copy made in the middle of a scene costs no
/// allocation. Each page is packed in shelves; a copy is a rectangle of a page, blitted
/// 1:1 with that rectangle as its source, so no sampling ever reaches a neighbour.
///
/// SDL rebuilds a surface's blit mapping (and allocates for it) whenever the blit's
/// modulation switches on or off or its blend mode changes. So every copy SDL blits has a
/// blit class, and a page holds the copies of one class only; copies the renderer blits
/// itself (opaque ones, headless) go on any page.
class SdlCopyPages {
public:
    /// Classes of blit state: blend mode none / blend / add, times colour mod, alpha mod.
    static constexpr int kClasses = 12;
    /// A copy the renderer blits itself: no SDL state to keep.
    static constexpr int kOwnBlit = -1;
    [[nodiscard]] static int classOf(SDL_BlendMode mode, SDL_Color mod);

    struct Slot {
        int page = -1;  // -1: none
        SDL_Rect rect{};
        int blitClass = kOwnBlit;
    };

    /// `count` pages of `w` x `h` pixels, made now. Pages that SDL fails to make are left out.
    SdlCopyPages(SDL_Renderer* renderer, int w, int h, int count);
    ~SdlCopyPages();
    SdlCopyPages(const SdlCopyPages&) = delete;
    SdlCopyPages& operator=(const SdlCopyPages&) = delete;

    /// A free w x h rectangle on a page whose copies are blitted in `blitClass`, or none.
    /// Prefers a page SDL last blitted in that class.
    Slot allocate(int w, int h, int blitClass);
    void release(const Slot& slot);
    /// The page drawn from; `blitClass` is what it is blitted in now.
    [[nodiscard]] SDL_Texture* texture(int page) const { return m_pages[page].texture; }
    void noteBlit(int page, int blitClass) { m_pages[page].mappedClass = blitClass; }
    /// Where the slot's pixels are written (ARGB8888 rows of `pitch()` bytes).
    [[nodiscard]] std::uint8_t* pixelsOf(const Slot& slot) const;
    [[nodiscard]] int pitch(int page) const { return m_pages[page].pitch; }

    [[nodiscard]] int pageCount() const { return static_cast<int>(m_pages.size()); }
    [[nodiscard]] int pageWidth() const { return m_w; }
    [[nodiscard]] int pageHeight() const { return m_h; }
    /// Pixels held by the pages, in bytes (all of them, used or not).
    [[nodiscard]] std::size_t bytes() const;
    /// Pixels of the rectangles handed out and not released, in bytes.
    [[nodiscard]] std::size_t usedBytes() const { return m_usedBytes; }
    /// Whether a page holds no copy.
    [[nodiscard]] bool empty(int page) const { return m_pages[page].copies == 0; }

private:
    struct Segment {
        int x = 0;
        int w = 0;
        bool used = false;
    };
    struct Shelf {
        int y = 0;
        int h = 0;
        std::vector<Segment> segments;  // left to right, covering the page's width
    };
    struct Page {
        SDL_Texture* texture = nullptr;  // owned
        std::uint8_t* pixels = nullptr;  // the texture's own, written in place
        int pitch = 0;
        int blitClass = kOwnBlit;    // of the SDL-blitted copies on it; kOwnBlit: none yet
        int mappedClass = kOwnBlit;  // what SDL last blitted it in
        int copies = 0;
        int sdlCopies = 0;
        int nextY = 0;               // where the next shelf starts
        std::vector<Shelf> shelves;  // made once; the first shelfCount are in use
        std::size_t shelfCount = 0;
    };
    /// A w x h rectangle of the page, on a shelf of about that height; false when full.
    bool takeFrom(Page& page, int w, int h, SDL_Rect& out);
    void clear(Page& page);

    int m_w;
    int m_h;
    std::vector<Page> m_pages;
    std::size_t m_usedBytes = 0;
};

}  // namespace engine
