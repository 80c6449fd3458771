#include "engine/platform/sdl/SdlRenderer.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/assets/Texture.hpp"
#include "engine/assets/TextureCache.hpp"
#include "engine/core/Log.hpp"

namespace engine {

namespace {

bool sameColour(const Vertex& a, const Vertex& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

/// Corners BL, BR, TL, TR forming an unrotated, unmirrored rectangle with one colour.
bool isAxisAligned(const Quad& q) {
    const Vertex& bl = q[0];
    const Vertex& br = q[1];
    const Vertex& tl = q[2];
    const Vertex& tr = q[3];
    return bl.y == br.y && tl.y == tr.y && bl.x == tl.x && br.x == tr.x && br.x > bl.x &&
           tl.y > bl.y && sameColour(bl, br) && sameColour(bl, tl) && sameColour(bl, tr);
}

/// All four corners on one line (or point): no pixel to cover.
bool hasNoArea(const Quad& q) {
    auto cross = [](const Vertex& o, const Vertex& a, const Vertex& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    return cross(q[0], q[1], q[2]) == 0.0f && cross(q[3], q[2], q[1]) == 0.0f;
}

/// Texture coordinate times size when it lands on a whole pixel, else -1.
int wholePixel(float uv, int size) {
    const float p = uv * static_cast<float>(size);
    const float r = std::round(p);
    if (std::fabs(p - r) > 1e-3f || r < 0.0f || r > static_cast<float>(size)) return -1;
    return static_cast<int>(r);
}

/// Texels for texture coordinates (top-left, bottom-right) cutting inside a texel: each
/// truncated to whole texels, as pictures cut so (a filling bar) have always been drawn.
PixelRect truncatedTexels(float u0, float v0, float u1, float v1, int w, int h) {
    const auto fw = static_cast<float>(w);
    const auto fh = static_cast<float>(h);
    const int x = static_cast<int>(u0 * fw);
    const int y = static_cast<int>(v0 * fh);
    return {x, y, static_cast<int>(u1 * fw - static_cast<float>(x)),
            static_cast<int>(v1 * fh - static_cast<float>(y))};
}

/// The output rectangle such a picture (or a mirrored one) lands on: origin and size each
/// truncated.
PixelRect truncatedPixels(Vec2 topLeft, Vec2 bottomRight) {
    return {static_cast<int>(topLeft.x), static_cast<int>(topLeft.y),
            static_cast<int>(bottomRight.x - topLeft.x),
            static_cast<int>(bottomRight.y - topLeft.y)};
}

/// Ten seconds: a trip or a cheer that comes round every few seconds keeps its copies.
constexpr std::uint64_t kKeepFrames = 600;

/// Slots for copies and for pictures, made with the first frame drawn (more pictures grow
/// the pool).
constexpr std::size_t kMaxCopies = 1024;
constexpr std::size_t kPooledUploads = 1024;
constexpr std::size_t kTableCells = 4096;  // a power of two, four times the copies

/// The copies' pages: sixteen outputs' pixels (a scene's layers of full-screen art, a
/// transition's two scenes, a full-screen flip-book), 16 to 192 MB, up to 32 pages, each a
/// quarter bigger each way than the output, room for a full-screen picture and then some.
struct PageShape {
    int w, h, count;
};
std::size_t copyBudget(int outW, int outH) {
    const std::size_t output = static_cast<std::size_t>(std::max(outW, 1)) *
                               static_cast<std::size_t>(std::max(outH, 1)) * 4;
    return std::clamp<std::size_t>(output * 16, 16u << 20, 192u << 20);
}
PageShape pagesFor(int outW, int outH) {
    int w = (std::max(outW, 16) * 5 / 4 + 63) / 64 * 64;
    int h = (std::max(outH, 16) * 5 / 4 + 63) / 64 * 64;
    const std::size_t budget = copyBudget(outW, outH);
    auto bytes = [&] { return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4; };
    if (bytes() > budget) {
        // An 8K output: one page of the budget, still holding a full-screen picture.
        const double shrink = std::sqrt(static_cast<double>(budget) / static_cast<double>(bytes()));
        w = std::max(outW, static_cast<int>(w * shrink));
        h = std::max(outH, static_cast<int>(h * shrink));
    }
    return {w, h, static_cast<int>(std::clamp<std::size_t>(budget / bytes(), 1, 32))};
}
/// Turned pictures' copies, each its own image, hold at most a quarter as much again.
std::size_t turnedBudget(int outW, int outH) { return copyBudget(outW, outH) / 4; }

}  // namespace

bool SdlRenderer::CopyKey::operator==(const CopyKey& o) const {
    return sx == o.sx && sy == o.sy && sw == o.sw && sh == o.sh && dw == o.dw && dh == o.dh &&
           flipX == o.flipX && flipY == o.flipY && turned == o.turned && tint[0] == o.tint[0] &&
           tint[1] == o.tint[1] && tint[2] == o.tint[2];
}

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window, bool vsync) {
    // The frame is drawn at the output's size: the texture is shown 1:1, never filtered.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    Uint32 flags = SDL_RENDERER_ACCELERATED;
    if (vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
    if (!r) {
        log("no accelerated renderer (%s); using the software renderer", SDL_GetError());
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) {
        log("cannot create a renderer: %s", SDL_GetError());
        return nullptr;
    }
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, w, h));
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int widthPx, int heightPx) {
    if (widthPx <= 0 || heightPx <= 0) {
        log("cannot draw frames of %dx%d pixels", widthPx, heightPx);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(nullptr, widthPx, heightPx));
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, int widthPx, int heightPx)
    : m_renderer(renderer), m_present(renderer != nullptr), m_compositor(widthPx, heightPx) {
    Texture::onDestroy = &SdlRenderer::onTextureDestroyed;
    updateMapping(m_canvas);
}

SdlRenderer::~SdlRenderer() {
    releaseAllUploads();
    if (m_stream) SDL_DestroyTexture(m_stream);
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
}

void SdlRenderer::updateMapping(Size canvas) {
    if (m_renderer) {
        int w = 0;
        int h = 0;
        SDL_GetRendererOutputSize(m_renderer, &w, &h);
        m_compositor.resize(w, h);
    }
    const int outW = m_compositor.width();
    const int outH = m_compositor.height();
    if (canvas.width <= 0.0f || canvas.height <= 0.0f) canvas = {320, 480};
    m_canvas = canvas;
    const float sx = static_cast<float>(outW) / canvas.width;
    const float sy = static_cast<float>(outH) / canvas.height;
    m_scale = std::min(sx, sy);
    m_offX = (static_cast<float>(outW) - canvas.width * m_scale) * 0.5f;
    m_offY = (static_cast<float>(outH) - canvas.height * m_scale) * 0.5f;
    // Sub-pixel leftovers of the division are not bars.
    if (m_offX < 0.5f) m_offX = 0.0f;
    if (m_offY < 0.5f) m_offY = 0.0f;
    m_visible = {0, 0, outW, outH};
    if (m_offX > 0.0f || m_offY > 0.0f) {
        // Full-screen pictures overhanging the canvas stay out of the bars.
        m_visible = meet(m_visible, {static_cast<int>(std::lround(m_offX)),
                                     static_cast<int>(std::lround(m_offY)),
                                     static_cast<int>(std::lround(m_canvas.width * m_scale)),
                                     static_cast<int>(std::lround(m_canvas.height * m_scale))});
    }
}

Vec2 SdlRenderer::canvasFromPixels(float px, float py) const {
    return {(px - m_offX) / m_scale, m_canvas.height - (py - m_offY) / m_scale};
}

Vec2 SdlRenderer::pixelsFromCanvas(Vec2 c) const {
    return {m_offX + c.x * m_scale, m_offY + (m_canvas.height - c.y) * m_scale};
}

void SdlRenderer::beginFrame(Size canvas) {
    ++m_frameNumber;
    if (m_frameNumber % 60 == 0) dropStaleCopies();
    updateMapping(canvas);
    m_stats = {};
    makePools();
    m_drawing = m_compositor.begin(m_visible, m_clear);
    if (!m_drawing) log("cannot draw a frame of %dx%d pixels", outputWidth(), outputHeight());
}

void SdlRenderer::makePools() {
    if (!m_copies.empty()) return;
    m_copies.resize(kMaxCopies);
    m_table.assign(kTableCells, -1);
    m_seen.resize(kTableCells);
    const PageShape shape = pagesFor(outputWidth(), outputHeight());
    m_shelves.make(shape.w, shape.h, shape.count);
    // Room for the widest stretch a frame has (a copy may be wider than the output).
    const auto most = static_cast<std::size_t>(2 * std::max(outputWidth(), outputHeight()));
    for (StretchAxis* axis : {&m_columns, &m_rows}) {
        axis->first.reserve(most);
        axis->second.reserve(most);
        axis->weight.reserve(most);
    }
    m_uploads.resize(kPooledUploads);
    m_freeUploads.reserve(kPooledUploads);
    for (auto it = m_uploads.rbegin(); it != m_uploads.rend(); ++it) {
        it->owner = this;
        m_freeUploads.push_back(&*it);
    }
}

SdlRenderer::Upload* SdlRenderer::uploadFor(const Texture& constTexture) {
    // The slots on Texture exist for the backend; the texture object itself is never const.
    auto& texture = const_cast<Texture&>(constTexture);
    auto* up = static_cast<Upload*>(texture.backendHandle);
    if (up && up->owner == this && texture.backendGeneration == texture.generation()) return up;
    if (up && up->owner != this) {
        up->owner->releaseUpload(texture);
        up = nullptr;
    }
    const int w = texture.pixelsWide();
    const int h = texture.pixelsHigh();
    const auto& rgba = texture.pixels();
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<std::size_t>(w) * h * 4) return nullptr;
    if (!up) {
        if (m_freeUploads.empty()) {
            // More pictures drawn than the pool holds: it grows (the deque keeps the rest put).
            m_uploads.emplace_back().owner = this;
            m_freeUploads.push_back(&m_uploads.back());
        }
        up = m_freeUploads.back();
        m_freeUploads.pop_back();
        up->texture = &texture;
        ++m_liveUploads;
        texture.backendHandle = up;
    }
    dropCopiesOf(up);  // made from the old pixels
    up->width = w;
    up->height = h;
    up->rgba = rgba.data();
    texture.backendGeneration = texture.generation();
    ++m_stats.uploads;
    return up;
}

void SdlRenderer::releaseUpload(Texture& texture) {
    auto* up = static_cast<Upload*>(texture.backendHandle);
    if (up && up->owner == this && up->texture == &texture) {
        dropCopiesOf(up);
        up->texture = nullptr;
        up->rgba = nullptr;
        m_freeUploads.push_back(up);
        --m_liveUploads;
    }
    texture.backendHandle = nullptr;
    texture.backendGeneration = 0;
}

void SdlRenderer::releaseAllUploads() {
    for (Upload& up : m_uploads) {
        if (up.texture) releaseUpload(*up.texture);
    }
}

void SdlRenderer::onTextureDestroyed(Texture& texture) {
    if (auto* up = static_cast<Upload*>(texture.backendHandle)) up->owner->releaseUpload(texture);
}

void SdlRenderer::invalidateTextures() { releaseAllUploads(); }

std::size_t SdlRenderer::scaledCopies() const {
    return static_cast<std::size_t>(std::count_if(
        m_copies.begin(), m_copies.end(), [](const Copy& c) { return c.owner != nullptr; }));
}

std::size_t SdlRenderer::scaledCopyBudget() const {
    return m_shelves.bytes() + turnedBudget(outputWidth(), outputHeight());
}

std::size_t SdlRenderer::scaledCopyBytes() const { return m_shelves.usedBytes() + m_copyBytes; }

std::size_t SdlRenderer::cellOf(const Upload* up, const CopyKey& k) const {
    std::size_t h = std::hash<const void*>()(up);
    for (int v : {k.sx, k.sy, k.sw, k.sh, k.dw, k.dh, int{k.tint[0]}, int{k.tint[1]},
                  int{k.tint[2]}, (k.flipX ? 1 : 0) | (k.flipY ? 2 : 0) | (k.turned ? 4 : 0)}) {
        h = h * 1000003u ^ static_cast<std::size_t>(v);
    }
    return (h ^ (h >> 17)) & (kTableCells - 1);
}

int SdlRenderer::findCopy(const Upload* up, const CopyKey& key) const {
    for (std::size_t cell = cellOf(up, key);; cell = (cell + 1) & (kTableCells - 1)) {
        const int slot = m_table[cell];
        if (slot < 0) return -1;
        const Copy& c = m_copies[static_cast<std::size_t>(slot)];
        if (c.owner == up && c.key == key) return slot;
    }
}

void SdlRenderer::dropCopiesOf(const Upload* up) {
    if (up->copies == 0) return;
    for (std::size_t i = 0; i < m_copies.size(); ++i) {
        if (m_copies[i].owner == up) dropCopy(static_cast<int>(i), false);
    }
}

void SdlRenderer::dropCopy(int slot, bool freeStorage) {
    Copy& c = m_copies[static_cast<std::size_t>(slot)];
    if (c.owner) {
        // Out of the table, moving up the cells after it that would no longer be found.
        std::size_t hole = cellOf(c.owner, c.key);
        while (m_table[hole] != slot) hole = (hole + 1) & (kTableCells - 1);
        m_table[hole] = -1;
        for (std::size_t next = (hole + 1) & (kTableCells - 1); m_table[next] >= 0;
             next = (next + 1) & (kTableCells - 1)) {
            const Copy& o = m_copies[static_cast<std::size_t>(m_table[next])];
            const std::size_t home = cellOf(o.owner, o.key);
            // Moves into the hole unless its home lies cyclically between the hole and it.
            const bool between =
                hole < next ? (home > hole && home <= next) : (home > hole || home <= next);
            if (!between) {
                m_table[hole] = m_table[next];
                m_table[next] = -1;
                hole = next;
            }
        }
        --c.owner->copies;
        c.owner = nullptr;
    }
    if (freeStorage) {
        m_copyBytes -= c.pixels.capacity() * sizeof(std::uint32_t);
        std::vector<std::uint32_t>().swap(c.pixels);
        c.capW = c.capH = 0;
    }
}

void SdlRenderer::dropStaleCopies() {
    for (std::size_t i = 0; i < m_copies.size(); ++i) {
        if (m_copies[i].lastFrame + kKeepFrames < m_frameNumber) {
            dropCopy(static_cast<int>(i), true);
        }
    }
}

int SdlRenderer::slotFor(int w, int h, bool turned) {
    // A free slot that holds the picture as it is, else any free one, else the copy drawn
    // longest ago.
    int free = -1, fits = -1, oldest = -1;
    for (std::size_t i = 0; i < m_copies.size(); ++i) {
        const Copy& c = m_copies[i];
        const int n = static_cast<int>(i);
        if (!c.owner) {
            if (free < 0) free = n;
            if (turned && c.capW >= w && c.capH >= h) {
                fits = n;
                break;
            }
        } else if (oldest < 0 ||
                   c.lastFrame < m_copies[static_cast<std::size_t>(oldest)].lastFrame) {
            oldest = n;
        }
    }
    const int slot = fits >= 0 ? fits : free >= 0 ? free : oldest;
    if (slot < 0) return -1;
    dropCopy(slot, false);
    Copy& c = m_copies[static_cast<std::size_t>(slot)];
    if (!turned) return slot;  // its pixels go on the shelves
    if (c.capW < w || c.capH < h) {
        const int capW = std::max(c.capW, w);
        const int capH = std::max(c.capH, h);
        const std::size_t had = c.pixels.capacity() * sizeof(std::uint32_t);
        const std::size_t words = static_cast<std::size_t>(capW) * static_cast<std::size_t>(capH);
        while (m_copyBytes - had + words * sizeof(std::uint32_t) >
               turnedBudget(outputWidth(), outputHeight())) {
            // Room is made from the slots drawn longest ago: free ones first.
            int victim = -1;
            for (std::size_t i = 0; i < m_copies.size(); ++i) {
                const Copy& o = m_copies[i];
                if (static_cast<int>(i) == slot || o.pixels.capacity() == 0) continue;
                if (victim < 0) {
                    victim = static_cast<int>(i);
                    continue;
                }
                const Copy& v = m_copies[static_cast<std::size_t>(victim)];
                if ((o.owner == nullptr) != (v.owner == nullptr) ? o.owner == nullptr
                                                                 : o.lastFrame < v.lastFrame) {
                    victim = static_cast<int>(i);
                }
            }
            if (victim < 0) return -1;
            dropCopy(victim, true);
        }
        std::vector<std::uint32_t>().swap(c.pixels);
        c.pixels.resize(words);
        m_copyBytes = m_copyBytes - had + c.pixels.capacity() * sizeof(std::uint32_t);
        c.capW = capW;
        c.capH = capH;
    }
    return slot;
}

const SdlRenderer::Copy* SdlRenderer::copyFor(Upload& up, const CopyKey& key, bool keepNew,
                                              int margin) {
    if (const int found = findCopy(&up, key); found >= 0) {
        Copy& c = m_copies[static_cast<std::size_t>(found)];
        c.lastFrame = m_frameNumber;
        // A turned copy on a page needs transparency as far as the draw reads round it.
        if (!key.turned || c.place.page < 0 || c.margin >= margin) return &c;
        dropCopy(found, false);
    }
    if (!keepNew) {
        // Drawn the first time: stretched, and remembered; drawn so again, it gets a copy.
        Seen& seen = m_seen[cellOf(&up, key)];
        const bool again =
            seen.upload == &up && seen.key == key && seen.frame + kKeepFrames >= m_frameNumber;
        seen = {&up, key, m_frameNumber};
        if (!again) return nullptr;
        seen.upload = nullptr;
    }
    // A turned copy's margin covers what this draw reads round the texels, and some more, so
    // that turning further seldom needs a new copy.
    const int m = key.turned ? margin + std::max(key.sw, key.sh) / 8 + 2 : 0;
    // An upright copy keeps only the part of the picture that is not fully transparent.
    const PixelRect part = key.turned ? PixelRect{} : visiblePart(up, key);
    int w = key.turned ? key.sw + 2 * m : std::max(part.w, 1);
    int h = key.turned ? key.sh + 2 * m : std::max(part.h, 1);
    int emptied = -1;
    const CopyShelves::Place place = m_shelves.place(w, h, m_frameNumber, emptied);
    if (emptied >= 0) {
        for (std::size_t i = 0; i < m_copies.size(); ++i) {
            if (m_copies[i].owner && m_copies[i].place.page == emptied) {
                dropCopy(static_cast<int>(i), false);
            }
        }
    }
    if (place.page < 0) {
        if (!key.turned) return nullptr;
        // Too big for a page: its own image, a border of one transparent texel.
        w = key.sw + 2;
        h = key.sh + 2;
    }
    const int slot = slotFor(w, h, key.turned && place.page < 0);
    if (slot < 0) return nullptr;
    Copy& c = m_copies[static_cast<std::size_t>(slot)];
    c.place = place;
    c.margin = place.page < 0 ? 1 : m;
    c.part = part;
    c.key = key;
    c.owner = &up;
    c.lastFrame = m_frameNumber;
    ++up.copies;
    std::size_t cell = cellOf(&up, key);
    while (m_table[cell] >= 0) cell = (cell + 1) & (kTableCells - 1);
    m_table[cell] = slot;
    ++m_stats.copiesMade;
    if (key.turned) {
        // The texels with a transparent margin, and nothing but transparency around them,
        // so turned edges fade out as the texels do and no neighbour on the page shows.
        std::uint32_t* at = c.place.page >= 0 ? m_shelves.pixels(c.place) : c.pixels.data();
        const int stride = c.place.page >= 0 ? m_shelves.stride() : c.capW;
        if (c.place.page >= 0) {
            for (int y = 0; y < h; ++y)
                std::fill_n(at + static_cast<std::ptrdiff_t>(y) * stride, w, 0u);
        } else {
            std::fill(c.pixels.begin(), c.pixels.end(), 0u);
        }
        c.opaque = false;
        Compositor::stretch(up.rgba, up.width * 4, {key.sx, key.sy, key.sw, key.sh}, key.sw, key.sh,
                            {0, 0, key.sw, key.sh}, false, false, key.tint,
                            at + static_cast<std::ptrdiff_t>(c.margin) * stride + c.margin, stride,
                            m_columns, m_rows);
    } else {
        c.opaque =
            Compositor::stretch(up.rgba, up.width * 4, {key.sx, key.sy, key.sw, key.sh}, key.dw,
                                key.dh, part, key.flipX, key.flipY, key.tint,
                                m_shelves.pixels(place), m_shelves.stride(), m_columns, m_rows);
    }
    return &c;
}

PixelRect SdlRenderer::visiblePart(const Upload& up, const CopyKey& key) const {
    int x0 = key.sw, y0 = key.sh, x1 = -1, y1 = -1;
    for (int y = 0; y < key.sh; ++y) {
        const std::uint8_t* row =
            up.rgba + (static_cast<std::ptrdiff_t>(key.sy + y) * up.width + key.sx) * 4;
        for (int x = 0; x < key.sw; ++x) {
            if (row[x * 4 + 3] != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = y;
            }
        }
    }
    if (x1 < 0) return {};
    // Texels to the output pixels that can mix them in (a texel's reach is one output
    // pixel's worth past its neighbour), mirrored as the picture is.
    auto span = [](int first, int last, int texels, int pixels, bool flip, int& from, int& to) {
        const double scale = static_cast<double>(pixels) / texels;
        from = std::max(0, static_cast<int>(std::floor((first - 1) * scale)) - 1);
        to = std::min(pixels, static_cast<int>(std::ceil((last + 2) * scale)) + 1);
        if (flip) {
            const int f = pixels - to;
            to = pixels - from;
            from = f;
        }
    };
    int px0 = 0, px1 = 0, py0 = 0, py1 = 0;
    span(x0, x1, key.sw, key.dw, key.flipX, px0, px1);
    span(y0, y1, key.sh, key.dh, key.flipY, py0, py1);
    return {px0, py0, px1 - px0, py1 - py0};
}

void SdlRenderer::drawUpright(Upload* up, const Quad& q, BlendMode blend) {
    const Vertex& bl = q[0];
    const Vertex& br = q[1];
    const Vertex& tl = q[2];
    // Each edge rounded to a whole pixel, so pictures meeting edge to edge share it.
    const auto left = static_cast<int>(std::round(m_offX + bl.x * m_scale));
    const auto right = static_cast<int>(std::round(m_offX + br.x * m_scale));
    const auto top = static_cast<int>(std::round(m_offY + (m_canvas.height - tl.y) * m_scale));
    const auto bottom = static_cast<int>(std::round(m_offY + (m_canvas.height - bl.y) * m_scale));
    PixelRect dst{left, top, right - left, bottom - top};
    if (!up) {
        ++m_stats.fills;
        m_compositor.fill(dst, bl.r, bl.g, bl.b, bl.a, blend);
        return;
    }
    const bool flipX = br.u < bl.u;
    const bool flipY = bl.v < tl.v;
    const float u0 = std::min(tl.u, br.u);
    const float u1 = std::max(tl.u, br.u);
    const float v0 = std::min(tl.v, bl.v);
    const float v1 = std::max(tl.v, bl.v);
    const int x0 = wholePixel(u0, up->width);
    const int y0 = wholePixel(v0, up->height);
    const int x1 = wholePixel(u1, up->width);
    const int y1 = wholePixel(v1, up->height);
    PixelRect src{x0, y0, x1 - x0, y1 - y0};
    // Mirrored pictures have always sat on their truncated rectangle.
    if (flipX || flipY) {
        dst = truncatedPixels(pixelsFromCanvas({tl.x, tl.y}), pixelsFromCanvas({br.x, br.y}));
    }
    if (x0 < 0 || y0 < 0 || x1 < 0 || y1 < 0) {
        // Cut inside a texel (a filling bar): the texels the coordinates truncate to, on the
        // truncated rectangle.
        src = truncatedTexels(u0, v0, u1, v1, up->width, up->height);
        dst = truncatedPixels(pixelsFromCanvas({tl.x, tl.y}), pixelsFromCanvas({br.x, br.y}));
    }
    // Never a texel outside the texture, whatever the coordinates say.
    src = meet(src, {0, 0, up->width, up->height});
    if (src.empty() || dst.empty()) return;
    const PixelRect shown = meet(dst, m_visible);
    if (shown.empty()) return;
    ++m_stats.blits;
    CopyKey key{src.x, src.y, src.w, src.h, dst.w, dst.h, flipX, flipY, false, {bl.r, bl.g, bl.b}};
    // A picture bigger than a page (zoomed far in) is stretched, only where it shows, each time.
    if (const Copy* c = copyFor(*up, key, false)) {
        ++m_stats.scaledCopies;
        if (c->part.empty()) return;  // nothing of it shows
        m_shelves.touch(c->place.page, m_frameNumber);
        m_compositor.blit(m_shelves.image(c->place.page), c->place.x, c->place.y,
                          {dst.x + c->part.x, dst.y + c->part.y, c->part.w, c->part.h}, bl.a, blend,
                          c->opaque);
        return;
    }
    // Stretched for this draw alone, only where it shows.
    pixman_image_t* scratch = m_compositor.scratch();
    if (!scratch) return;
    ++m_stats.stretched;
    const bool opaque = Compositor::stretch(up->rgba, up->width * 4, src, dst.w, dst.h,
                                            {shown.x - dst.x, shown.y - dst.y, shown.w, shown.h},
                                            flipX, flipY, key.tint, m_compositor.scratchPixels(),
                                            outputWidth(), m_columns, m_rows);
    m_compositor.blit(scratch, 0, 0, shown, bl.a, blend, opaque);
}

void SdlRenderer::drawTransformed(Upload& up, const Quad& q, BlendMode blend) {
    // The texels the quad covers, from its texture coordinates' bounds.
    float u0 = q[0].u, u1 = q[0].u, v0 = q[0].v, v1 = q[0].v;
    for (const Vertex& v : q) {
        u0 = std::min(u0, v.u);
        u1 = std::max(u1, v.u);
        v0 = std::min(v0, v.v);
        v1 = std::max(v1, v.v);
    }
    const auto fw = static_cast<float>(up.width);
    const auto fh = static_cast<float>(up.height);
    PixelRect src;
    src.x = static_cast<int>(std::floor(u0 * fw + 1e-3f));
    src.y = static_cast<int>(std::floor(v0 * fh + 1e-3f));
    src.w = static_cast<int>(std::ceil(u1 * fw - 1e-3f)) - src.x;
    src.h = static_cast<int>(std::ceil(v1 * fh - 1e-3f)) - src.y;
    src = meet(src, {0, 0, up.width, up.height});
    if (src.empty()) return;
    const Vertex& c = q[0];
    // Output pixel -> copy texel, from three corners, mapped as pictures turned have always
    // been drawn: each corner on the whole pixel it falls in and on the centre of the texel
    // its coordinates fall in (the last row and column pulled in by one), and each pixel
    // taking the texel its centre lands in.
    auto out = [&](const Vertex& v) { return pixelsFromCanvas({v.x, v.y}); };
    const Vec2 p0 = out(q[0]), p1 = out(q[1]), p2 = out(q[2]), p3 = out(q[3]);
    auto whole = [](float v) { return static_cast<double>(static_cast<int>(v)); };
    int tx[3], ty[3];
    for (int i = 0; i < 3; ++i) {
        tx[i] = static_cast<int>(q[static_cast<std::size_t>(i)].u * fw);
        ty[i] = static_cast<int>(q[static_cast<std::size_t>(i)].v * fh);
    }
    for (int* t : {tx, ty}) {
        const int lo = std::min({t[0], t[1], t[2]});
        const int hi = std::max({t[0], t[1], t[2]});
        for (int i = 0; i < 3 && hi > lo; ++i) t[i] -= t[i] == hi ? 1 : 0;
    }
    const double ax = whole(p1.x) - whole(p0.x), ay = whole(p1.y) - whole(p0.y);  // BL -> BR
    const double bx = whole(p2.x) - whole(p0.x), by = whole(p2.y) - whole(p0.y);  // BL -> TL
    const double det = ax * by - ay * bx;
    if (std::fabs(det) < 1e-9) return;
    // (s, t) of an output point: the inverse of [a b].
    const double sx = by / det, sy = -bx / det;
    const double tx2 = -ay / det, ty2 = ax / det;
    const double fx1 = tx[1] - tx[0], fy1 = ty[1] - ty[0];
    const double fx2 = tx[2] - tx[0], fy2 = ty[2] - ty[0];
    const double m00 = fx1 * sx + fx2 * tx2, m01 = fx1 * sy + fx2 * ty2;
    const double m10 = fy1 * sx + fy2 * tx2, m11 = fy1 * sy + fy2 * ty2;
    // Onto the texels (a hair past the texel edge, so that pixman's nearest texel is the
    // one the centre lands in).
    const double e = 2.0 / 65536.0;
    const double c0 = tx[0] - src.x + e - m00 * whole(p0.x) - m01 * whole(p0.y);
    const double c1 = ty[0] - src.y + e - m10 * whole(p0.x) - m11 * whole(p0.y);
    const float xs[4] = {p0.x, p1.x, p2.x, p3.x};
    const float ys[4] = {p0.y, p1.y, p2.y, p3.y};
    const int bx0 = static_cast<int>(std::floor(*std::min_element(xs, xs + 4)));
    const int by0 = static_cast<int>(std::floor(*std::min_element(ys, ys + 4)));
    const int bx1 = static_cast<int>(std::ceil(*std::max_element(xs, xs + 4)));
    const int by1 = static_cast<int>(std::ceil(*std::max_element(ys, ys + 4)));
    // How far round the texels the box's pixels read.
    double reach = 0;
    for (const double px : {double(bx0), double(bx1)}) {
        for (const double py : {double(by0), double(by1)}) {
            const double s = m00 * px + m01 * py + c0;
            const double t = m10 * px + m11 * py + c1;
            reach = std::max({reach, -s, s - src.w, -t, t - src.h});
        }
    }
    const CopyKey key{src.x, src.y, src.w, src.h, 0, 0, false, false, true, {c.r, c.g, c.b}};
    const Copy* copy = copyFor(up, key, true, static_cast<int>(std::ceil(reach)) + 2);
    if (!copy) return;  // no room for its texels: the picture cannot show
    const bool onPage = copy->place.page >= 0;
    const int ox = onPage ? copy->place.x + copy->margin : 1;
    const int oy = onPage ? copy->place.y + copy->margin : 1;
    const double toCopy[6] = {m00, m01, c0 + ox, m10, m11, c1 + oy};
    const std::uint32_t* texels =
        onPage ? m_shelves.pixels({copy->place.page, 0, 0}) : copy->pixels.data();
    const int stride = onPage ? m_shelves.stride() : copy->capW;
    const PixelRect bounds{ox - copy->margin, oy - copy->margin, src.w + 2 * copy->margin,
                           src.h + 2 * copy->margin};
    if (onPage) m_shelves.touch(copy->place.page, m_frameNumber);
    ++m_stats.transformed;
    m_compositor.blitTurned(texels, stride, bounds, {ox, oy, src.w, src.h}, toCopy,
                            {bx0, by0, bx1 - bx0, by1 - by0}, c.a, blend);
}

void SdlRenderer::drawQuad(const Texture* texture, const Quad& q, BlendMode blend,
                           const void* /*source*/) {
    ++m_stats.quads;
    if (!m_drawing) return;
    if (q[0].a == 0 && q[1].a == 0 && q[2].a == 0 && q[3].a == 0) return;  // invisible
    if (hasNoArea(q)) return;  // a node scaled to nothing: no pixel to cover, no upload
    // On a big screen the double-density copy is drawn in the picture's place: texture
    // coordinates are fractions, so the same quad shows it sharper.
    if (texture && m_scale > TextureCache::kDetailScale) {
        texture = &TextureCache::shared().detailFor(*texture);
    }
    Upload* up = nullptr;
    if (texture) {
        up = uploadFor(*texture);
        if (!up) return;  // an empty picture draws nothing
    }
    const bool upright =
        isAxisAligned(q) && (!up || (q[0].u == q[2].u && q[1].u == q[3].u && q[0].v == q[1].v &&
                                     q[2].v == q[3].v && q[0].u != q[1].u && q[0].v != q[2].v));
    if (upright) {
        drawUpright(up, q, blend);
    } else if (up) {
        drawTransformed(*up, q, blend);
    } else {
        // A turned solid quad: its bounds (no game scene draws one).
        Quad box = q;
        float x0 = q[0].x, x1 = q[0].x, y0 = q[0].y, y1 = q[0].y;
        for (const Vertex& v : q) {
            x0 = std::min(x0, v.x);
            x1 = std::max(x1, v.x);
            y0 = std::min(y0, v.y);
            y1 = std::max(y1, v.y);
        }
        const float xs[4] = {x0, x1, x0, x1};
        const float ys[4] = {y0, y0, y1, y1};
        for (int i = 0; i < 4; ++i) {
            box[static_cast<std::size_t>(i)] = q[0];
            box[static_cast<std::size_t>(i)].x = xs[i];
            box[static_cast<std::size_t>(i)].y = ys[i];
        }
        drawUpright(nullptr, box, blend);
    }
}

void SdlRenderer::endFrame() {
    if (m_drawing) m_compositor.finish();
    m_drawing = false;
    m_lastStats = m_stats;
    if (m_present) present();
}

void SdlRenderer::present() {
    if (!m_compositor.hasFrame()) return;
    const int w = outputWidth();
    const int h = outputHeight();
    if (!m_stream || m_streamW != w || m_streamH != h) {
        if (m_stream) SDL_DestroyTexture(m_stream);
        m_stream = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!m_stream) {
            log("cannot create the frame's %dx%d texture: %s", w, h, SDL_GetError());
            return;
        }
        SDL_SetTextureBlendMode(m_stream, SDL_BLENDMODE_NONE);
        m_streamW = w;
        m_streamH = h;
    }
    SDL_UpdateTexture(m_stream, nullptr, m_compositor.pixels(), w * 4);
    SDL_RenderCopy(m_renderer, m_stream, nullptr, nullptr);
    SDL_RenderPresent(m_renderer);
}

SdlSurfacePtr SdlRenderer::capture(const std::function<void()>& redraw) {
    if (redraw) redraw();
    if (!m_compositor.hasFrame()) {
        // Nothing drawn yet: the cleared frame.
        beginFrame(m_canvas);
        endFrame();
        if (!m_compositor.hasFrame()) return nullptr;
    }
    SdlSurfacePtr frame(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(m_compositor.pixels()), outputWidth(), outputHeight(), 32,
        outputWidth() * 4, SDL_PIXELFORMAT_ARGB8888));
    if (!frame) return nullptr;
    return SdlSurfacePtr(SDL_ConvertSurfaceFormat(frame.get(), SDL_PIXELFORMAT_RGB24, 0));
}

bool SdlRenderer::saveScreenshot(const std::filesystem::path& file,
                                 const std::function<void()>& redraw) {
    SdlSurfacePtr s = capture(redraw);
    if (!s) {
        log("screenshot %s: no pixels", file.string().c_str());
        return false;
    }
    if (IMG_SavePNG(s.get(), file.string().c_str()) != 0) {
        log("screenshot %s: %s", file.string().c_str(), IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
