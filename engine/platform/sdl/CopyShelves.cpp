/*
 * Packs copies left to right on shelves, and stacks shelves from y 0 up on a fixed set of equal
 * pages. place() finds nothing until make() has run; it then tries the pages in index order
 * through placeOn(), and when all are full it wipes the one with the smallest lastFrame. Places
 * are not given back singly, so those on a wiped page are void once `emptied` names it.
 */
#include "engine/platform/sdl/CopyShelves.hpp"

namespace engine {

namespace {

// Enough for a page of small copies (digits, buttons); past it a page takes no new shelf.
constexpr std::size_t kShelvesPerPage = 256;

}  // namespace

void CopyShelves::make(int w, int h, int count) {
    if (made() || w <= 0 || h <= 0 || count <= 0) return;
    m_w = w;
    m_h = h;
    m_pages.resize(static_cast<std::size_t>(count));
    for (Page& p : m_pages) {
        p.pixels.reset(
            new std::uint32_t[static_cast<std::size_t>(w) * static_cast<std::size_t>(h)]);
        // Both images view the one buffer that the page owns; pixman does not free it, and takes
        // the stride in bytes.
        p.image.reset(pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, p.pixels.get(), w * 4));
        p.transformed.reset(pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, p.pixels.get(), w * 4));
        p.shelves.reserve(kShelvesPerPage);
    }
}

std::uint32_t* CopyShelves::pixels(const Place& at) const {
    return m_pages[static_cast<std::size_t>(at.page)].pixels.get() +
           static_cast<std::ptrdiff_t>(at.y) * m_w + at.x;
}

std::size_t CopyShelves::usedBytes() const {
    std::size_t used = 0;
    for (const Page& p : m_pages) {
        for (const Shelf& s : p.shelves) {
            // Counts the shelf's full height, so the gap beside shorter copies is included.
            used += static_cast<std::size_t>(s.used) * static_cast<std::size_t>(s.h) * 4;
        }
    }
    return used;
}

bool CopyShelves::placeOn(Page& page, int w, int h, Place& at, int index) {
    // A shelf of about this height first (a little taller wastes a little), else a new one.
    for (Shelf& s : page.shelves) {
        // For h = 40, shelves 40 to 52 high will do (40 + 10 + 2).
        if (s.h >= h && s.h <= h + h / 4 + 2 && s.used + w <= m_w) {
            at = {index, s.used, s.y};
            s.used += w;
            return true;
        }
    }
    if (page.top + h > m_h || page.shelves.size() >= kShelvesPerPage) return false;
    page.shelves.push_back({page.top, h, w});
    at = {index, 0, page.top};
    page.top += h;
    return true;
}

CopyShelves::Place CopyShelves::place(int w, int h, std::uint64_t frame, int& emptied) {
    emptied = -1;
    Place at;
    if (w <= 0 || h <= 0 || w > m_w || h > m_h || !made()) return at;
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        if (placeOn(m_pages[i], w, h, at, static_cast<int>(i))) {
            m_pages[i].lastFrame = frame;
            return at;
        }
    }
    std::size_t oldest = 0;
    for (std::size_t i = 1; i < m_pages.size(); ++i) {
        // A strict comparison: on a tie the lower index is emptied.
        if (m_pages[i].lastFrame < m_pages[oldest].lastFrame) oldest = i;
    }
    Page& p = m_pages[oldest];
    p.shelves.clear();
    p.top = 0;
    emptied = static_cast<int>(oldest);
    // Cannot fail: the size was checked against the page above, and the page is now bare.
    placeOn(p, w, h, at, static_cast<int>(oldest));
    p.lastFrame = frame;
    return at;
}

}  // namespace engine
