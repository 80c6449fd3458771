/*
 * Hands out rectangles of a fixed set of streaming textures and takes them back one by one.
 * allocate() picks a page by blit class and takeFrom() finds the room on it, splitting a free
 * segment of a shelf or opening a new shelf; release() undoes this by merging segments and
 * dropping empty shelves from the end. The two counts on a page steer it all: `copies` says when
 * the page can be wiped, `sdlCopies` whether its blit class still binds.
 */
#include "engine/platform/sdl/SdlCopyPages.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"

namespace engine {

namespace {

// Fixed so that packing never grows a vector (which would allocate mid-scene).
constexpr std::size_t kShelvesPerPage = 96;
constexpr std::size_t kSegmentsPerShelf = 96;

// A shelf takes pictures up to this much shorter than itself: a flip-book's frames of
// one size share shelves, and little height is wasted on a short picture.
bool shelfFits(int shelfH, int h) { return h <= shelfH && h * 4 >= shelfH * 3; }

}  // namespace

// Gives 0 to 11: the blend kind times 4, plus 2 for a colour mod, plus 1 for an alpha mod.
// Additive with white and alpha 128 gives 2 * 4 + 0 + 1 = 9. Modes other than none and add count
// as blend.
int SdlCopyPages::classOf(SDL_BlendMode mode, SDL_Color mod) {
    const int blend = mode == SDL_BLENDMODE_NONE ? 0 : mode == SDL_BLENDMODE_ADD ? 2 : 1;
    const bool colour = mod.r != 255 || mod.g != 255 || mod.b != 255;
    const bool alpha = mod.a != 255;
    return blend * 4 + (colour ? 2 : 0) + (alpha ? 1 : 0);
}

SdlCopyPages::SdlCopyPages(SDL_Renderer* renderer, int w, int h, int count)
    : m_w(std::max(w, 1)), m_h(std::max(h, 1)) {
    m_pages.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        // Streaming: SDL never run-length encodes it, and locking hands out its pixels.
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STREAMING, m_w, m_h);
        if (!t) {
            log("cannot make a %dx%d page for pre-scaled copies: %s", m_w, m_h, SDL_GetError());
            // Stops at the first failure; the pages made so far stay in use, so there may be fewer
            // than `count`, even none.
            break;
        }
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) {
            SDL_DestroyTexture(t);
            break;
        }
        // The software renderer's texture is a surface: its pixels stay where they are.
        SDL_UnlockTexture(t);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        Page page;
        page.texture = t;
        page.pixels = static_cast<std::uint8_t*>(pixels);
        page.pitch = pitch;
        // The shelves exist from the start and are reused: shelfCount alone says which are live,
        // and their segments keep the reserved room.
        page.shelves.resize(kShelvesPerPage);
        for (Shelf& shelf : page.shelves) shelf.segments.reserve(kSegmentsPerShelf);
        m_pages.push_back(std::move(page));
    }
}

SdlCopyPages::~SdlCopyPages() {
    for (Page& p : m_pages) SDL_DestroyTexture(p.texture);
}

std::size_t SdlCopyPages::bytes() const {
    return m_pages.size() * static_cast<std::size_t>(m_w) * static_cast<std::size_t>(m_h) * 4;
}

// Needs a slot that was really handed out: page -1 is not checked for. The pitch is in bytes, and
// a pixel takes 4.
std::uint8_t* SdlCopyPages::pixelsOf(const Slot& slot) const {
    const Page& p = m_pages[static_cast<std::size_t>(slot.page)];
    return p.pixels + static_cast<std::ptrdiff_t>(slot.rect.y) * p.pitch +
           static_cast<std::ptrdiff_t>(slot.rect.x) * 4;
}

SdlCopyPages::Slot SdlCopyPages::allocate(int w, int h, int blitClass) {
    Slot slot;
    if (w <= 0 || h <= 0 || w > m_w || h > m_h) return slot;
    // Pages already of the class, then empty pages SDL last blitted in it (no new mapping),
    // then any page that takes the class.
    auto fits = [&](const Page& p) {
        // The count is tested before the class, as blitClass is left stale when the last
        // SDL-blitted copy goes but others stay on the page.
        return blitClass == kOwnBlit || p.sdlCopies == 0 || p.blitClass == blitClass;
    };
    for (int pass = 0; pass < 3; ++pass) {
        for (std::size_t i = 0; i < m_pages.size(); ++i) {
            Page& p = m_pages[i];
            if (!fits(p)) continue;
            const bool sameClass = p.sdlCopies > 0 && p.blitClass == blitClass;
            const bool mapped = p.sdlCopies == 0 && p.mappedClass == blitClass;
            // Copies the renderer blits itself gather on pages already in use, leaving empty ones
            // for a class that may need them.
            if (pass == 0 && !(sameClass || (blitClass == kOwnBlit && p.copies > 0))) continue;
            if (pass == 1 && !mapped) continue;
            // A full page leaves slot.rect alone and the search goes on; slot.page stays -1 until
            // some page has room.
            if (!takeFrom(p, w, h, slot.rect)) continue;
            slot.page = static_cast<int>(i);
            slot.blitClass = blitClass;
            ++p.copies;
            if (blitClass != kOwnBlit) {
                ++p.sdlCopies;
                p.blitClass = blitClass;
            }
            m_usedBytes += static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
            return slot;
        }
    }
    return slot;
}

bool SdlCopyPages::takeFrom(Page& page, int w, int h, SDL_Rect& out) {
    for (std::size_t s = 0; s < page.shelfCount; ++s) {
        Shelf& shelf = page.shelves[s];
        if (!shelfFits(shelf.h, h)) continue;
        for (std::size_t i = 0; i < shelf.segments.size(); ++i) {
            Segment& seg = shelf.segments[i];
            if (seg.used || seg.w < w) continue;
            if (seg.w > w) {
                // A split here would outgrow the reserved room and reallocate. A later segment of
                // exactly width w needs no split, so the search continues.
                if (shelf.segments.size() == shelf.segments.capacity()) continue;
                const Segment rest{seg.x + w, seg.w - w, false};
                seg.w = w;
                shelf.segments.insert(shelf.segments.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                      rest);
            }
            Segment& taken = shelf.segments[i];
            taken.used = true;
            out = {taken.x, shelf.y, w, h};
            return true;
        }
    }
    if (page.nextY + h > m_h || page.shelfCount == page.shelves.size()) return false;
    Shelf& shelf = page.shelves[page.shelfCount++];
    shelf.y = page.nextY;
    shelf.h = h;
    shelf.segments.clear();
    shelf.segments.push_back({0, w, true});
    // Used and free segments together span the page: w = 30 on a 100 wide page gives 0..30 used
    // and 30..100 free.
    if (w < m_w) shelf.segments.push_back({w, m_w - w, false});
    page.nextY += h;
    out = {0, shelf.y, w, h};
    return true;
}

// Takes each slot from allocate() once, as the counts drop before the rectangle is looked up. An
// empty slot is ignored.
void SdlCopyPages::release(const Slot& slot) {
    if (slot.page < 0) return;
    Page& page = m_pages[static_cast<std::size_t>(slot.page)];
    m_usedBytes -=
        static_cast<std::size_t>(slot.rect.w) * static_cast<std::size_t>(slot.rect.h) * 4;
    --page.copies;
    if (slot.blitClass != kOwnBlit) --page.sdlCopies;
    if (page.copies == 0) {
        clear(page);
        return;
    }
    for (std::size_t s = 0; s < page.shelfCount; ++s) {
        Shelf& shelf = page.shelves[s];
        // Live shelves are stacked without overlap, so y alone identifies one, and x a segment
        // within it.
        if (shelf.y != slot.rect.y) continue;
        for (std::size_t i = 0; i < shelf.segments.size(); ++i) {
            if (shelf.segments[i].x != slot.rect.x) continue;
            shelf.segments[i].used = false;
            // Merge with free neighbours, so wide pictures find room again.
            if (i + 1 < shelf.segments.size() && !shelf.segments[i + 1].used) {
                shelf.segments[i].w += shelf.segments[i + 1].w;
                shelf.segments.erase(shelf.segments.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            }
            // Done after the right side, so that index i is still valid. With 0..30 and 50..100
            // free, releasing 30..50 gives 30..100, then 0..100. Merging on each release means two
            // free segments never lie side by side, so one step each way is enough.
            if (i > 0 && !shelf.segments[i - 1].used) {
                shelf.segments[i - 1].w += shelf.segments[i].w;
                shelf.segments.erase(shelf.segments.begin() + static_cast<std::ptrdiff_t>(i));
            }
            break;
        }
        break;
    }
    // An empty top shelf gives its height back.
    while (page.shelfCount > 0) {
        const Shelf& top = page.shelves[page.shelfCount - 1];
        // A single free segment means the whole width is free. The loop can drop several shelves,
        // since one emptied earlier had to wait for those after it.
        if (top.segments.size() != 1 || top.segments[0].used) break;
        page.nextY = top.y;
        --page.shelfCount;
    }
}

// Keeps mappedClass, which allocate() uses to find an empty page SDL last blitted in the wanted
// class. Old segments stay until takeFrom() opens their shelf again.
void SdlCopyPages::clear(Page& page) {
    page.shelfCount = 0;
    page.nextY = 0;
    page.copies = 0;
    page.sdlCopies = 0;
    page.blitClass = kOwnBlit;
}

}  // namespace engine
