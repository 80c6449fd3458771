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

SDL_BlendMode toSdl(BlendMode b) {
    return b == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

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

/// All four corners on one line (or point): neither triangle covers a pixel.
bool hasNoArea(const Quad& q) {
    auto cross = [](const Vertex& o, const Vertex& a, const Vertex& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    return cross(q[0], q[1], q[2]) == 0.0f && cross(q[3], q[2], q[1]) == 0.0f;
}

/// Corners BL, BR, TL, TR on the output with one colour, lying on an upright rectangle:
/// what SDL's software renderer reinterprets as a blit.
bool sdlTakesForABlit(const SDL_Vertex* v) {
    auto same = [](const SDL_Color& a, const SDL_Color& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    if (!same(v[0].color, v[1].color) || !same(v[0].color, v[2].color) ||
        !same(v[0].color, v[3].color)) {
        return false;
    }
    const SDL_FPoint& bl = v[0].position;
    const SDL_FPoint& br = v[1].position;
    const SDL_FPoint& tl = v[2].position;
    const SDL_FPoint& tr = v[3].position;
    const bool upright = bl.x == tl.x && br.x == tr.x && bl.y == br.y && tl.y == tr.y;
    const bool quarter = bl.x == br.x && tl.x == tr.x && bl.y == tl.y && br.y == tr.y;
    return upright || quarter;
}

/// Texture coordinate times size when it lands on a whole pixel (SDL_RenderCopy takes
/// integer source rectangles), else -1.
int wholePixel(float uv, int size) {
    const float p = uv * static_cast<float>(size);
    const float r = std::round(p);
    if (std::fabs(p - r) > 1e-3f || r < 0.0f || r > static_cast<float>(size)) return -1;
    return static_cast<int>(r);
}

/// The texels SDL's software renderer blits for a rectangle of geometry with these texture
/// coordinates (top-left, bottom-right): each truncated to whole texels.
SDL_Rect sdlTexelsOf(float u0, float v0, float u1, float v1, int w, int h) {
    const auto fw = static_cast<float>(w);
    const auto fh = static_cast<float>(h);
    const int x = static_cast<int>(u0 * fw);
    const int y = static_cast<int>(v0 * fh);
    return {x, y, static_cast<int>(u1 * fw - static_cast<float>(x)),
            static_cast<int>(v1 * fh - static_cast<float>(y))};
}

/// The output rectangle it blits onto, from the corners' pixel positions: origin and size
/// each truncated.
SDL_FRect sdlPixelsOf(Vec2 topLeft, Vec2 bottomRight) {
    auto cut = [](float v) { return static_cast<float>(static_cast<int>(v)); };
    return {cut(topLeft.x), cut(topLeft.y), cut(bottomRight.x - topLeft.x),
            cut(bottomRight.y - topLeft.y)};
}

/// A row of RGBA32 pixels (bytes R, G, B, A) as ARGB8888 words.
void rgbaToArgb(const std::uint32_t* from, std::uint32_t* to, int n) {
    for (int i = 0; i < n; ++i) {
        const std::uint32_t p = from[i];
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
        to[i] = (p & 0xff00ff00u) | ((p & 0xffu) << 16) | ((p >> 16) & 0xffu);
#else
        to[i] = (p >> 8) | (p << 24);
#endif
    }
}

/// `h` rows of `w` RGBA32 pixels as ARGB8888, each side with its own pitch in bytes.
void rgbaRowsToArgb(const std::uint8_t* from, int fromPitch, std::uint8_t* to, int toPitch, int w,
                    int h) {
    for (int y = 0; y < h; ++y) {
        rgbaToArgb(reinterpret_cast<const std::uint32_t*>(from + static_cast<std::ptrdiff_t>(y) *
                                                                     fromPitch),
                   reinterpret_cast<std::uint32_t*>(to + static_cast<std::ptrdiff_t>(y) * toPitch),
                   w);
    }
}

constexpr SDL_Color kWhite{255, 255, 255, 255};

/// The texel SDL's software renderer takes a geometry vertex's texture coordinate to.
int sdlTexel(float uv, int size) { return static_cast<int>(uv * static_cast<float>(size)); }

constexpr std::size_t kLastDrawSlots = 1024;
// Enough for every upload and copy a game keeps, with room to spare; past it a copy is
// not made (the picture is stretched each frame instead).
constexpr std::size_t kMaxCopies = 2048;
// Room for a node of either table (checked below).
constexpr std::size_t kTableNodeBytes = 192;
constexpr std::size_t kSightingSlots = 4096;
// The first frame a picture shows at a size costs one stretch, as SDL's own scaled blit
// would; a copy (a second stretch) only pays once the size holds or comes back.
constexpr int kHeldFramesForACopy = 2;
// Ten seconds: a trip or a cheer that comes round every few seconds keeps its copies; the
// budget bounds what that holds.
constexpr std::uint64_t kKeepFrames = 600;

/// Pages for copies of 16 canvases of pictures (copies keep only what is not transparent
/// and on the output): a scene's layers of full-screen art, a transition's two scenes and
/// a full-screen flip-book (the rope's 37 pictures) all kept. Never less than 16 MB, nor
/// more than 192 MB (a 4K window's full-screen pictures are not all kept), and up to 32
/// pages (one for an 8K window). A page is a quarter bigger each way than the output, room for a
/// full-screen picture and then some.
struct PageShape {
    int w, h, count;
};
PageShape pagesFor(int outW, int outH) {
    int w = (std::max(outW, 16) * 5 / 4 + 63) / 64 * 64;
    int h = (std::max(outH, 16) * 5 / 4 + 63) / 64 * 64;
    const auto canvas = static_cast<std::size_t>(std::max(outW, 1)) *
                        static_cast<std::size_t>(std::max(outH, 1)) * 4;
    const std::size_t budget = std::clamp<std::size_t>(canvas * 16, 16u << 20, 192u << 20);
    auto bytes = [&] { return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4; };
    if (bytes() > budget) {
        // An 8K window: one page of the budget, still holding a full-screen picture.
        const double shrink = std::sqrt(static_cast<double>(budget) / static_cast<double>(bytes()));
        w = std::max(outW, static_cast<int>(w * shrink));
        h = std::max(outH, static_cast<int>(h * shrink));
    }
    const std::size_t count = std::clamp<std::size_t>(budget / bytes(), 1, 32);
    return {w, h, static_cast<int>(count)};
}

/// The overlap of two rectangles (w or h 0 when none).
SDL_Rect meet(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::max(a.x, b.x);
    const int y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w);
    const int y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.w <= 0 || inner.h <= 0 ||
           (inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
            inner.y + inner.h <= outer.y + outer.h);
}

/// RGBA32 rows: the bounding box of the pixels that are not fully transparent (empty if
/// none), and whether every pixel is opaque.
SDL_Rect visiblePart(const std::uint8_t* rgba, int pitch, int w, int h, bool& opaque) {
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    opaque = true;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = rgba + static_cast<std::ptrdiff_t>(y) * pitch;
        int first = -1, last = -1;
        for (int x = 0; x < w; ++x) {
            const std::uint8_t a = row[x * 4 + 3];
            opaque = opaque && a == 255;
            if (a != 0) {
                if (first < 0) first = x;
                last = x;
            }
        }
        if (first >= 0) {
            x0 = std::min(x0, first);
            x1 = std::max(x1, last);
            y0 = std::min(y0, y);
            y1 = y;
        }
    }
    if (x1 < 0) return {0, 0, 0, 0};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// A GL renderer compiles and links a shader program the first time a draw needs it; in a
// browser that took the frame where a scene first filled a shade (the game-over panel's)
// several times a frame's budget. One invisible draw of each kind at the start pays for
// the programs there: a transparent fill and a transparent picture, flushed.
void warmUpDrawing(SDL_Renderer* r) {
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    const SDL_FRect dot{0.0f, 0.0f, 1.0f, 1.0f};
    SDL_RenderFillRectF(r, &dot);
    if (SDL_Texture* t =
            SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 1, 1)) {
        const Uint32 clear = 0;
        SDL_UpdateTexture(t, nullptr, &clear, 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_RenderCopyF(r, t, nullptr, &dot);
        SDL_RenderFlush(r);
        SDL_DestroyTexture(t);
    }
    SDL_RenderFlush(r);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window, bool vsync) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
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
    warmUpDrawing(r);
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, nullptr));
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int widthPx, int heightPx) {
    SdlSurfacePtr target(
        SDL_CreateRGBSurfaceWithFormat(0, widthPx, heightPx, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!target) {
        log("cannot create an off-screen surface %dx%d: %s", widthPx, heightPx, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target.get());
    if (!r) {
        log("cannot create the software renderer: %s", SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, std::move(target)));
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SdlSurfacePtr target)
    : m_renderer(renderer),
      m_target(std::move(target)),
      m_present(m_target == nullptr),
      m_tableNodes(kTableNodeBytes, 2 * kMaxCopies),
      m_uploads(0, std::hash<Texture*>(), std::equal_to<Texture*>(),
                SdlPoolAllocator<std::pair<Texture* const, Upload>>(&m_tableNodes)),
      m_scaled(0, ScaledKeyHash(), std::equal_to<ScaledKey>(),
               SdlPoolAllocator<std::pair<const ScaledKey, ScaledCopy>>(&m_tableNodes)) {
    m_vertices.reserve(4096);
    m_indices.reserve(6144);
    Texture::onDestroy = &SdlRenderer::onTextureDestroyed;
    SDL_RendererInfo info{};
    m_software =
        SDL_GetRendererInfo(m_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    static_assert(sizeof(std::pair<const ScaledKey, ScaledCopy>) + 2 * sizeof(void*) <=
                      kTableNodeBytes &&
                  sizeof(std::pair<Texture* const, Upload>) + 2 * sizeof(void*) <= kTableNodeBytes);
    m_uploads.reserve(kMaxCopies);
    m_scaled.reserve(kMaxCopies);
    m_lastDraws.resize(kLastDrawSlots);
    m_sightings.resize(kSightingSlots);
    SDL_GetRendererOutputSize(m_renderer, &m_outW, &m_outH);
    updateMapping(m_canvas);
    static std::uint32_t noPixel = 0;
    m_view.reset(SDL_CreateRGBSurfaceWithFormatFrom(&noPixel, 1, 1, 32, 4, SDL_PIXELFORMAT_RGBA32));
    // Made now, so the first frame that needs them does not pay for them.
    if (m_software && m_target) {
        for (int blitClass = 0; blitClass < SdlCopyPages::kClasses; ++blitClass) {
            SdlSurfacePtr v(SDL_CreateRGBSurfaceWithFormatFrom(&noPixel, 1, 1, 32, 4,
                                                               SDL_PIXELFORMAT_ARGB8888));
            if (!v) {
                for (SdlSurfacePtr& made : m_blitViews) made.reset();
                break;
            }
            const int blend = blitClass / 4;
            SDL_SetSurfaceBlendMode(v.get(), blend == 0   ? SDL_BLENDMODE_NONE
                                             : blend == 2 ? SDL_BLENDMODE_ADD
                                                          : SDL_BLENDMODE_BLEND);
            SDL_SetSurfaceColorMod(v.get(), (blitClass & 2) != 0 ? 254 : 255, 255, 255);
            SDL_SetSurfaceAlphaMod(v.get(), (blitClass & 1) != 0 ? 254 : 255);
            // Mapped now: one transparent texel, before any frame is drawn.
            SDL_Rect texel{0, 0, 1, 1};
            SDL_BlitSurface(v.get(), nullptr, m_target.get(), &texel);
            m_blitViews[static_cast<std::size_t>(blitClass)] = std::move(v);
        }
    }
    if (m_software) {
        ensureScratch(m_outW, m_outH);
        // The plain blended one is what nearly everything is drawn with.
        if (!ownBlits()) {
            scratchFor(SdlCopyPages::classOf(SDL_BLENDMODE_BLEND, {255, 255, 255, 255}), m_outW,
                       m_outH);
        }
        const PageShape shape = pagesFor(m_outW, m_outH);
        m_pages = std::make_unique<SdlCopyPages>(m_renderer, shape.w, shape.h, shape.count);
        const int plain = SdlCopyPages::classOf(SDL_BLENDMODE_BLEND, {255, 255, 255, 255});
        for (int p = 0; p < m_pages->pageCount(); ++p) {
            primeFor(m_pages->texture(p), plain);
            m_pages->noteBlit(p, plain);
        }
        SDL_RenderFlush(m_renderer);
    }
}

SdlRenderer::~SdlRenderer() {
    releaseAllUploads();
    m_pages.reset();
    for (const ScratchTexture& s : m_scratchTextures) {
        if (s.texture) SDL_DestroyTexture(s.texture);
    }
    SDL_DestroyRenderer(m_renderer);
}

void SdlRenderer::updateMapping(Size canvas) {
    SDL_GetRendererOutputSize(m_renderer, &m_outW, &m_outH);
    if (canvas.width <= 0.0f || canvas.height <= 0.0f) canvas = {320, 480};
    m_canvas = canvas;
    const float sx = static_cast<float>(m_outW) / canvas.width;
    const float sy = static_cast<float>(m_outH) / canvas.height;
    m_scale = std::min(sx, sy);
    m_offX = (static_cast<float>(m_outW) - canvas.width * m_scale) * 0.5f;
    m_offY = (static_cast<float>(m_outH) - canvas.height * m_scale) * 0.5f;
    // Sub-pixel leftovers of the division are not bars.
    if (m_offX < 0.5f) m_offX = 0.0f;
    if (m_offY < 0.5f) m_offY = 0.0f;
}

Vec2 SdlRenderer::canvasFromPixels(float px, float py) const {
    return {(px - m_offX) / m_scale, m_canvas.height - (py - m_offY) / m_scale};
}

Vec2 SdlRenderer::pixelsFromCanvas(Vec2 c) const {
    return {m_offX + c.x * m_scale, m_offY + (m_canvas.height - c.y) * m_scale};
}

void SdlRenderer::beginFrame(Size canvas) {
    ++m_frameNumber;
    if (m_frameNumber % 60 == 0) dropStaleScaledCopies();
    updateMapping(canvas);
    m_stats = {};
    m_vertices.clear();
    m_indices.clear();
    m_batchTexture = nullptr;
    m_batchPage = -1;
    m_lastSource = nullptr;
    m_sourceOrdinal = 0;
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    // Cleared before the first thing drawn, unless that is an opaque picture covering all
    // of the output (a full-screen background), which would overwrite every pixel anyway.
    m_clearPending = true;
    m_visible = {0, 0, m_outW, m_outH};
    m_clipped = false;
    if (m_offX > 0.0f || m_offY > 0.0f) {
        // Keep full-screen pictures that overhang the canvas out of the bars.
        const SDL_Rect clip{static_cast<int>(std::lround(m_offX)),
                            static_cast<int>(std::lround(m_offY)),
                            static_cast<int>(std::lround(m_canvas.width * m_scale)),
                            static_cast<int>(std::lround(m_canvas.height * m_scale))};
        SDL_RenderSetClipRect(m_renderer, &clip);
        m_visible = meet(clip, m_visible);
        m_clip = clip;
        m_clipped = true;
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

    if (up && (up->width != w || up->height != h)) {
        releaseUpload(texture);
        up = nullptr;
    }
    if (!up) {
        up = &m_uploads[&texture];
        up->owner = this;
        up->width = w;
        up->height = h;
        texture.backendHandle = up;
    }
    dropScaledCopies(up);  // made from the old pixels
    up->rgba = rgba.data();
    up->uploaded = false;
    texture.backendGeneration = texture.generation();
    ++m_stats.uploads;
    if (!m_software && !uploadPixels(*up)) return nullptr;
    return up;
}

bool SdlRenderer::uploadPixels(Upload& up) {
    if (up.uploaded) return true;
    if (up.texture && up.texture == m_batchTexture) flush();
    if (!up.texture) {
        up.texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STATIC, up.width, up.height);
        if (!up.texture) {
            log("cannot create a %dx%d texture: %s", up.width, up.height, SDL_GetError());
            return false;
        }
        SDL_SetTextureBlendMode(up.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(up.texture, SDL_ScaleModeLinear);
        up.mod = {255, 255, 255, 255};
        up.blend = SDL_BLENDMODE_BLEND;
    }
    // ARGB8888 is the software renderer's native format, so blits need no conversion.
    std::vector<std::uint8_t> argb(static_cast<std::size_t>(up.width) * up.height * 4);
    rgbaRowsToArgb(up.rgba, up.width * 4, argb.data(), up.width * 4, up.width, up.height);
    SDL_UpdateTexture(up.texture, nullptr, argb.data(), up.width * 4);
    up.uploaded = true;
    return true;
}

void SdlRenderer::releaseUpload(Texture& texture) {
    auto it = m_uploads.find(&texture);
    if (it != m_uploads.end()) {
        if (it->second.texture && it->second.texture == m_batchTexture) flush();
        dropScaledCopies(&it->second);
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        m_uploads.erase(it);
    }
    texture.backendHandle = nullptr;
    texture.backendGeneration = 0;
}

void SdlRenderer::releaseAllUploads() {
    flush();
    dropScaledCopies(nullptr);
    for (auto& [texture, up] : m_uploads) {
        if (up.texture) SDL_DestroyTexture(up.texture);
        texture->backendHandle = nullptr;
        texture->backendGeneration = 0;
    }
    m_uploads.clear();
}

void SdlRenderer::onTextureDestroyed(Texture& texture) {
    if (auto* up = static_cast<Upload*>(texture.backendHandle)) up->owner->releaseUpload(texture);
}

void SdlRenderer::invalidateTextures() { releaseAllUploads(); }

std::size_t SdlRenderer::ScaledKeyHash::operator()(const ScaledKey& k) const {
    std::size_t h = std::hash<const void*>()(k.upload);
    for (int v : {k.sx, k.sy, k.sw, k.sh, k.dw, k.dh, k.tinted ? 1 : 0, k.translucent ? 1 : 0,
                  static_cast<int>(k.mode), k.flipX ? 1 : 0, k.flipY ? 1 : 0, k.turned ? 1 : 0}) {
        h ^= std::hash<int>()(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    }
    return h;
}

std::size_t SdlRenderer::scaledCopies() const { return m_scaled.size(); }

std::size_t SdlRenderer::scaledCopyBytes() const { return m_pages ? m_pages->usedBytes() : 0; }

std::size_t SdlRenderer::scaledCopyBudget() const { return m_pages ? m_pages->bytes() : 0; }

std::size_t SdlRenderer::scratchBytes() const {
    // the RGBA stretch target and the textures made so far
    auto bytes = [](int w, int h) {
        return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    };
    std::size_t n = bytes(m_scratchW, m_scratchH) * (m_scratchArgb ? 2 : 1);
    for (const ScratchTexture& s : m_scratchTextures) n += s.texture ? bytes(s.w, s.h) : 0;
    return n;
}

void SdlRenderer::dropScaledCopy(ScaledMap::iterator it) {
    // Queued blits read the page when SDL flushes: the place may be handed out and written
    // again before that, so blits of this frame go first.
    if (!ownBlits() && it->second.lastFrame == m_frameNumber) {
        flush();
        SDL_RenderFlush(m_renderer);
    }
    m_pages->release(it->second.slot);
    m_scaled.erase(it);
}

void SdlRenderer::dropScaledCopies(const Upload* up) {
    for (auto it = m_scaled.begin(); it != m_scaled.end();) {
        auto here = it++;
        if (up == nullptr || here->first.upload == up) dropScaledCopy(here);
    }
    // A recycled upload address must not inherit another picture's history.
    for (LastDraw& l : m_lastDraws) {
        if (up == nullptr || l.upload == up) l = {};
    }
    for (Sighting& seen : m_sightings) {
        if (up == nullptr || seen.key.upload == up) seen = {};
    }
}

void SdlRenderer::dropStaleScaledCopies() {
    for (auto it = m_scaled.begin(); it != m_scaled.end();) {
        auto here = it++;
        if (here->second.lastFrame + kKeepFrames < m_frameNumber) dropScaledCopy(here);
    }
}

SdlCopyPages::Slot SdlRenderer::slotFor(int w, int h, int blitClass) {
    SdlCopyPages::Slot slot = m_pages->allocate(w, h, blitClass);
    if (slot.page >= 0 || w > m_pages->pageWidth() || h > m_pages->pageHeight()) return slot;
    // Empty the page drawn from longest ago; a page with a copy drawn this frame stays (its
    // blit may still be queued).
    const int pages = m_pages->pageCount();
    std::array<std::uint64_t, 256> lastUse{};
    for (const auto& [key, copy] : m_scaled) {
        if (copy.slot.page >= 0 && copy.slot.page < static_cast<int>(lastUse.size())) {
            auto& last = lastUse[static_cast<std::size_t>(copy.slot.page)];
            last = std::max(last, copy.lastFrame);
        }
    }
    int oldest = -1;
    for (int p = 0; p < pages && p < static_cast<int>(lastUse.size()); ++p) {
        const std::uint64_t last = lastUse[static_cast<std::size_t>(p)];
        if (m_pages->empty(p) || last >= m_frameNumber) continue;
        if (oldest < 0 || last < lastUse[static_cast<std::size_t>(oldest)]) oldest = p;
    }
    if (oldest < 0) return slot;
    for (auto it = m_scaled.begin(); it != m_scaled.end();) {
        auto here = it++;
        if (here->second.slot.page == oldest) dropScaledCopy(here);
    }
    return m_pages->allocate(w, h, blitClass);
}

SDL_Texture* SdlRenderer::scratchFor(int blitClass, int w, int h) {
    ScratchTexture& s = m_scratchTextures[static_cast<std::size_t>(blitClass)];
    if (s.texture && s.w >= w && s.h >= h) return s.texture;
    // At least the output's size, so a picture growing on screen does not remake it every
    // frame; bigger only for pictures overhanging the output, and only in their class.
    const int sw = std::max({w, s.w, m_outW});
    const int sh = std::max({h, s.h, m_outH});
    if (s.texture) {
        flush();
        SDL_RenderFlush(m_renderer);  // queued blits may still read it
        SDL_DestroyTexture(s.texture);
        s = {};
    }
    // Streaming: SDL never run-length encodes it, and locking hands out its own pixels.
    s.texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  sw, sh);
    if (!s.texture) return nullptr;
    s.w = sw;
    s.h = sh;
    SDL_SetTextureScaleMode(s.texture, SDL_ScaleModeLinear);
    primeFor(s.texture, blitClass);
    return s.texture;
}

void SdlRenderer::primeFor(SDL_Texture* t, int blitClass) {
    // One blit of a fully transparent texel (which changes no pixel, blended or added)
    // makes SDL map the texture for this blit state now rather than on a later frame.
    const int blend = blitClass / 4;
    const bool colour = (blitClass & 2) != 0;
    const bool alpha = (blitClass & 1) != 0;
    SDL_SetTextureBlendMode(t, blend == 2 ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(t, colour ? 254 : 255, 255, 255);
    SDL_SetTextureAlphaMod(t, alpha ? 254 : 255);
    const SDL_Rect texel{0, 0, 1, 1};
    SDL_RenderCopy(m_renderer, t, &texel, &texel);
}

bool SdlRenderer::ensureScratch(int w, int h) {
    if (m_scratchRgba && m_scratchW >= w && m_scratchH >= h) return true;
    const int sw = std::max(w, m_scratchW);
    const int sh = std::max(h, m_scratchH);
    m_scratchW = m_scratchH = 0;
    m_scratchRgba.reset(SDL_CreateRGBSurfaceWithFormat(0, sw, sh, 32, SDL_PIXELFORMAT_RGBA32));
    if (!m_scratchRgba) return false;
    if (ownBlits()) {
        m_scratchArgb.reset(
            SDL_CreateRGBSurfaceWithFormat(0, sw, sh, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!m_scratchArgb) return false;
    }
    m_scratchW = sw;
    m_scratchH = sh;
    return true;
}

bool SdlRenderer::stretch(Upload* up, const SDL_Rect& src, int dw, int dh, bool flipX, bool flipY,
                          const std::uint8_t*& pixels, int& pitch) {
    if (!up->rgba) return false;
    if (dw == src.w && dh == src.h) {
        pitch = up->width * 4;
        pixels = up->rgba + static_cast<std::ptrdiff_t>(src.y) * pitch +
                 static_cast<std::ptrdiff_t>(src.x) * 4;
        if (!flipX && !flipY) return true;
        if (!ensureScratch(dw, dh)) return false;
        auto* to = static_cast<std::uint8_t*>(m_scratchRgba->pixels);
        for (int y = 0; y < dh; ++y) {
            std::memcpy(to + static_cast<std::ptrdiff_t>(y) * m_scratchRgba->pitch,
                        pixels + static_cast<std::ptrdiff_t>(y) * pitch,
                        static_cast<std::size_t>(dw) * 4);
        }
    } else if (!stretchInto(up, src, dw, dh)) {
        return false;
    }
    pixels = static_cast<const std::uint8_t*>(m_scratchRgba->pixels);
    pitch = m_scratchRgba->pitch;
    // SDL scales first and flips the result: the same here.
    auto* rows = static_cast<std::uint8_t*>(m_scratchRgba->pixels);
    auto row = [&](int y) {
        return reinterpret_cast<std::uint32_t*>(rows + static_cast<std::ptrdiff_t>(y) * pitch);
    };
    if (flipY) {
        for (int y = 0; y < dh / 2; ++y) std::swap_ranges(row(y), row(y) + dw, row(dh - 1 - y));
    }
    if (flipX) {
        for (int y = 0; y < dh; ++y) std::reverse(row(y), row(y) + dw);
    }
    return true;
}

bool SdlRenderer::stretchInto(Upload* up, const SDL_Rect& src, int dw, int dh) {
    if (!ensureScratch(dw, dh)) return false;
    // One view, aimed at the picture's own pixels: making one per picture would allocate.
    SDL_Surface* view = m_view.get();
    view->pixels = const_cast<std::uint8_t*>(up->rgba);
    view->w = up->width;
    view->h = up->height;
    view->pitch = up->width * 4;
    SDL_SetClipRect(view, nullptr);
    // The stretch works per channel, so stretching the texture's own RGBA and converting
    // the result gives the pixels an ARGB stretch would.
    SDL_Rect from = src;
    SDL_Rect to{0, 0, dw, dh};
    return SDL_SoftStretchLinear(view, &from, m_scratchRgba.get(), &to) == 0;
}

bool SdlRenderer::worthACopy(const void* source, const ScaledKey& key) {
    if (source == m_lastSource) {
        ++m_sourceOrdinal;
    } else {
        m_lastSource = source;
        m_sourceOrdinal = 0;
    }
    const std::size_t h = std::hash<const void*>()(source) ^
                          (static_cast<std::size_t>(m_sourceOrdinal) * 0x9e3779b97f4a7c15ULL);
    LastDraw& slot = m_lastDraws[h % m_lastDraws.size()];
    const bool same = slot.source == source && slot.ordinal == m_sourceOrdinal &&
                      slot.frame + 1 >= m_frameNumber && slot.upload == key.upload &&
                      slot.sx == key.sx && slot.sy == key.sy && slot.sw == key.sw &&
                      slot.sh == key.sh && slot.dw == key.dw && slot.dh == key.dh;
    const int held = same ? slot.heldFrames + (slot.frame < m_frameNumber ? 1 : 0) : 1;
    slot = {source, m_sourceOrdinal, key.upload, key.sx,        key.sy, key.sw,
            key.sh, key.dw,          key.dh,     m_frameNumber, held};

    // Two slots a key: a key finds its own in either, or takes one that no live key holds.
    // A picture whose size changes every frame brings a new key each frame; letting it take
    // a slot that another key still uses would erase that key's sighting, by chance of
    // where the two land, and its copy would come later or not at all.
    const std::size_t first = ScaledKeyHash()(key) % m_sightings.size();
    Sighting* pair[2] = {&m_sightings[first], &m_sightings[first ^ 1]};
    auto live = [&](const Sighting& s) {
        return s.frame != 0 && s.frame + kKeepFrames >= m_frameNumber;
    };
    Sighting* seen = nullptr;
    for (Sighting* s : pair) {
        if (s->key == key && live(*s)) seen = s;
    }
    const bool cameBack = seen && seen->frame < m_frameNumber;
    if (!seen) {
        for (Sighting* s : pair) {
            if (!seen && !live(*s)) seen = s;
        }
    }
    if (seen) *seen = {key, m_frameNumber};
    return held >= kHeldFramesForACopy || cameBack;
}

SDL_Rect SdlRenderer::onOutput(const SDL_FRect& dst) const {
    const int x = static_cast<int>(dst.x);
    const int y = static_cast<int>(dst.y);
    const SDL_Rect shown =
        meet({x, y, static_cast<int>(dst.w), static_cast<int>(dst.h)}, m_visible);
    return {shown.x - x, shown.y - y, shown.w, shown.h};
}

SdlRenderer::ScaledCopy* SdlRenderer::makeScaledCopy(Upload* up, const ScaledKey& key,
                                                     const SDL_FRect& dst) {
    if (!m_pages || m_scaled.size() >= kMaxCopies) return nullptr;
    const SDL_Rect src{key.sx, key.sy, key.sw, key.sh};
    const std::uint8_t* rgba = nullptr;
    int pitch = 0;
    if (!stretch(up, src, key.dw, key.dh, key.flipX, key.flipY, rgba, pitch)) return nullptr;
    bool opaque = false;
    ScaledCopy copy;
    copy.visible = visiblePart(rgba, pitch, key.dw, key.dh, opaque);
    const SDL_Rect trim = meet(copy.visible, onOutput(dst));
    copy.kept = trim;
    copy.lastFrame = m_frameNumber;
    copy.lastX = static_cast<int>(dst.x);
    copy.lastY = static_cast<int>(dst.y);
    copy.blend = key.mode;
    int blitClass = SdlCopyPages::kOwnBlit;
    if (opaque && key.mode == SDL_BLENDMODE_BLEND && !key.translucent) {
        // Full-screen backgrounds: copied, not blended, pixel for pixel the same.
        copy.blend = SDL_BLENDMODE_NONE;
    }
    if (!ownBlits() && !(copy.blend == SDL_BLENDMODE_NONE && !key.tinted && m_target)) {
        const SDL_Color mod{static_cast<std::uint8_t>(key.tinted ? 0 : 255), 255, 255,
                            static_cast<std::uint8_t>(key.translucent ? 0 : 255)};
        blitClass = SdlCopyPages::classOf(copy.blend, mod);
    }
    if (trim.w > 0 && trim.h > 0) {
        copy.slot = slotFor(trim.w, trim.h, blitClass);
        if (copy.slot.page < 0) return nullptr;
        std::uint8_t* to = m_pages->pixelsOf(copy.slot);
        const int toPitch = m_pages->pitch(copy.slot.page);
        const std::uint8_t* from = rgba + static_cast<std::ptrdiff_t>(trim.y) * pitch +
                                   static_cast<std::ptrdiff_t>(trim.x) * 4;
        rgbaRowsToArgb(from, pitch, to, toPitch, trim.w, trim.h);
    }
    ++m_stats.copiesMade;
    return &(m_scaled[key] = copy);
}

const SdlRenderer::ScaledCopy* SdlRenderer::turnedCopy(Upload* up, const Quad& q, BlendMode blend,
                                                       ScaledKey& key) {
    if (!m_software || m_sdlReference || !m_pages || !up->rgba) return nullptr;
    // The texels the corners take, and so every texel sampled between them.
    int x0 = up->width, y0 = up->height, x1 = 0, y1 = 0;
    for (const Vertex& v : q) {
        const int tx = std::clamp(sdlTexel(v.u, up->width), 0, up->width - 1);
        const int ty = std::clamp(sdlTexel(v.v, up->height), 0, up->height - 1);
        x0 = std::min(x0, tx);
        y0 = std::min(y0, ty);
        x1 = std::max(x1, tx + 1);
        y1 = std::max(y1, ty + 1);
    }
    const SDL_BlendMode mode = toSdl(blend);
    // One texel of transparent border all round: a coordinate on the part's far edge
    // samples that, never a neighbour on the page.
    const int w = x1 - x0 + 2;
    const int h = y1 - y0 + 2;
    key = {up, x0, y0, x1 - x0, y1 - y0, w, h, false, false, mode, false, false, true};
    if (auto it = m_scaled.find(key); it != m_scaled.end()) {
        it->second.lastFrame = m_frameNumber;
        return &it->second;
    }
    if (m_scaled.size() >= kMaxCopies) return nullptr;
    ScaledCopy copy;
    copy.slot = slotFor(w, h, SdlCopyPages::classOf(mode, kWhite));
    if (copy.slot.page < 0) return nullptr;
    copy.visible = copy.kept = {0, 0, w, h};
    copy.lastFrame = m_frameNumber;
    copy.blend = mode;
    std::uint8_t* to = m_pages->pixelsOf(copy.slot);
    const int pitch = m_pages->pitch(copy.slot.page);
    const auto rowBytes = static_cast<std::size_t>(w) * 4;
    std::memset(to, 0, rowBytes);
    std::memset(to + static_cast<std::ptrdiff_t>(h - 1) * pitch, 0, rowBytes);
    for (int y = 1; y < h - 1; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(to + static_cast<std::ptrdiff_t>(y) * pitch);
        row[0] = row[w - 1] = 0;
        const std::uint8_t* from =
            up->rgba + (static_cast<std::ptrdiff_t>(y0 + y - 1) * up->width + x0) * 4;
        rgbaToArgb(reinterpret_cast<const std::uint32_t*>(from), row + 1, w - 2);
    }
    ++m_stats.copiesMade;
    return &(m_scaled[key] = copy);
}

void SdlRenderer::mapOntoPage(const Upload& up, const ScaledKey& key, const ScaledCopy& copy,
                              SDL_Vertex* vertices, int count) const {
    // SDL takes each coordinate to a whole texel (truncating coordinate times size) and
    // samples between those: the same texels, moved onto the page, keep every sample. The
    // half texel keeps the product clear of the truncation.
    const auto pageW = static_cast<float>(m_pages->pageWidth());
    const auto pageH = static_cast<float>(m_pages->pageHeight());
    for (int i = 0; i < count; ++i) {
        SDL_FPoint& uv = vertices[i].tex_coord;
        const int tx = std::clamp(sdlTexel(uv.x, up.width), key.sx - 1, key.sx + key.sw);
        const int ty = std::clamp(sdlTexel(uv.y, up.height), key.sy - 1, key.sy + key.sh);
        uv.x = (static_cast<float>(copy.slot.rect.x + 1 + tx - key.sx) + 0.5f) / pageW;
        uv.y = (static_cast<float>(copy.slot.rect.y + 1 + ty - key.sy) + 0.5f) / pageH;
    }
}

void SdlRenderer::clearIfPending() {
    if (!m_clearPending) return;
    m_clearPending = false;
    // SDL's clear ignores the clip: the bars are cleared too.
    SDL_SetRenderDrawColor(m_renderer, m_clear.r, m_clear.g, m_clear.b, 255);
    SDL_RenderClear(m_renderer);
}

void SdlRenderer::copyOpaque(const ScaledCopy& copy, const SDL_FRect& dst) {
    const SDL_Rect area{static_cast<int>(dst.x), static_cast<int>(dst.y), copy.kept.w, copy.kept.h};
    const SDL_Rect shown = meet(area, m_visible);
    const bool coversAll = shown.x == 0 && shown.y == 0 && shown.w == m_outW && shown.h == m_outH;
    if (coversAll) m_clearPending = false;
    clearIfPending();
    if (shown.w <= 0 || shown.h <= 0) return;
    SDL_RenderFlush(m_renderer);  // what is queued goes first
    SdlCopyPages::Slot part = copy.slot;
    part.rect.x += shown.x - area.x;
    part.rect.y += shown.y - area.y;
    const std::uint8_t* from = m_pages->pixelsOf(part);
    const int fromPitch = m_pages->pitch(part.page);
    auto* to = static_cast<std::uint8_t*>(m_target->pixels) +
               static_cast<std::ptrdiff_t>(shown.y) * m_target->pitch +
               static_cast<std::ptrdiff_t>(shown.x) * 4;
    for (int y = 0; y < shown.h; ++y) {
        std::memcpy(to + static_cast<std::ptrdiff_t>(y) * m_target->pitch,
                    from + static_cast<std::ptrdiff_t>(y) * fromPitch,
                    static_cast<std::size_t>(shown.w) * 4);
    }
}

bool SdlRenderer::drawScaled(Upload* up, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color c,
                             SDL_BlendMode mode, const void* source, bool flipX, bool flipY) {
    const int dw = static_cast<int>(dst.w);
    const int dh = static_cast<int>(dst.h);
    const ScaledKey key{
        up,         src.x, src.y, src.w, src.h, dw, dh, c.r != 255 || c.g != 255 || c.b != 255,
        c.a != 255, mode,  flipX, flipY, false};
    const bool worth = worthACopy(source, key);
    ScaledCopy* copy = nullptr;
    if (auto it = m_scaled.find(key); it != m_scaled.end()) {
        copy = &it->second;
        const int x = static_cast<int>(dst.x);
        const int y = static_cast<int>(dst.y);
        const SDL_Rect needed = meet(copy->visible, onOutput(dst));
        if (!contains(copy->kept, needed)) {
            // Shows what the copy did not keep (it was made partly off the output). Made
            // again whole once all of it shows, or once it holds still; stretched while it
            // moves in.
            const bool whole = needed.w == copy->visible.w && needed.h == copy->visible.h;
            const bool still = copy->lastX == x && copy->lastY == y;
            copy->lastX = x;
            copy->lastY = y;
            copy->lastFrame = m_frameNumber;
            copy = nullptr;
            if (whole || still) {
                dropScaledCopy(it);
                copy = makeScaledCopy(up, key, dst);
            }
        } else {
            copy->lastX = x;
            copy->lastY = y;
        }
    } else if (worth) {
        copy = makeScaledCopy(up, key, dst);
    }
    if (copy) {
        copy->lastFrame = m_frameNumber;
        ++m_stats.scaledCopies;
        ++m_stats.blits;
        if (copy->slot.page < 0) return true;  // nothing of it shows
        const SDL_FRect to{dst.x + static_cast<float>(copy->kept.x),
                           dst.y + static_cast<float>(copy->kept.y),
                           static_cast<float>(copy->kept.w), static_cast<float>(copy->kept.h)};
        if (copy->slot.blitClass == SdlCopyPages::kOwnBlit) {
            if (copy->blend == SDL_BLENDMODE_NONE && !key.tinted) {
                copyOpaque(*copy, to);
            } else {
                blitThroughView(m_pages->pixelsOf(copy->slot), m_pages->pitch(copy->slot.page),
                                copy->kept.w, copy->kept.h, c, copy->blend, to);
            }
            return true;
        }
        clearIfPending();
        SDL_Texture* page = m_pages->texture(copy->slot.page);
        SDL_SetTextureColorMod(page, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(page, c.a);
        SDL_SetTextureBlendMode(page, copy->blend);
        m_pages->noteBlit(copy->slot.page, copy->slot.blitClass);
        SDL_RenderCopyF(m_renderer, page, &copy->slot.rect, &to);
        return true;
    }
    const std::uint8_t* rgba = nullptr;
    int pitch = 0;
    if (!stretch(up, src, dw, dh, flipX, flipY, rgba, pitch)) return false;
    if (ownBlits()) {
        if (!ensureScratch(dw, dh)) return false;
        auto* to8 = static_cast<std::uint8_t*>(m_scratchArgb->pixels);
        const int toPitch = m_scratchArgb->pitch;
        rgbaRowsToArgb(rgba, pitch, to8, toPitch, dw, dh);
        ++m_stats.stretched;
        ++m_stats.blits;
        blitThroughView(to8, toPitch, dw, dh, c, mode, dst);
        return true;
    }
    SDL_Texture* scratch = scratchFor(SdlCopyPages::classOf(mode, c), dw, dh);
    if (!scratch) return false;
    // Locking first waits for queued blits of what the scratch held before.
    void* pixels = nullptr;
    int toPitch = 0;
    if (SDL_LockTexture(scratch, nullptr, &pixels, &toPitch) != 0) return false;
    // SDL_ConvertPixels would allocate a blit map per call.
    rgbaRowsToArgb(rgba, pitch, static_cast<std::uint8_t*>(pixels), toPitch, dw, dh);
    SDL_UnlockTexture(scratch);
    SDL_SetTextureColorMod(scratch, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(scratch, c.a);
    SDL_SetTextureBlendMode(scratch, mode);
    ++m_stats.stretched;
    clearIfPending();
    const SDL_Rect whole{0, 0, dw, dh};
    SDL_RenderCopyF(m_renderer, scratch, &whole, &dst);
    ++m_stats.blits;
    return true;
}

void SdlRenderer::blitThroughView(const std::uint8_t* pixels, int pitch, int w, int h, SDL_Color c,
                                  SDL_BlendMode mode, const SDL_FRect& to) {
    clearIfPending();
    SDL_RenderFlush(m_renderer);  // what is queued goes first
    SDL_Surface* view = m_blitViews[static_cast<std::size_t>(SdlCopyPages::classOf(mode, c))].get();
    view->pixels = const_cast<std::uint8_t*>(pixels);
    view->w = w;
    view->h = h;
    view->pitch = pitch;
    // Values only: the view's class has the same modulations on, so its mapping holds.
    SDL_SetSurfaceColorMod(view, c.r, c.g, c.b);
    SDL_SetSurfaceAlphaMod(view, c.a);
    // The clip SDL's renderer sets on the surface for its own commands.
    SDL_SetClipRect(m_target.get(), m_clipped ? &m_clip : nullptr);
    SDL_Rect from{0, 0, w, h};
    SDL_Rect at{static_cast<int>(to.x), static_cast<int>(to.y), w, h};
    SDL_BlitSurface(view, &from, m_target.get(), &at);
}

void SdlRenderer::blendFill(const SDL_FRect& dst, SDL_Color c) {
    // What is queued goes first, straight onto the surface.
    SDL_RenderFlush(m_renderer);
    SDL_Rect area{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                  static_cast<int>(dst.h)};
    SDL_Rect clip{0, 0, m_target->w, m_target->h};
    if (SDL_RenderIsClipEnabled(m_renderer)) SDL_RenderGetClipRect(m_renderer, &clip);
    SDL_Rect bounds{0, 0, m_target->w, m_target->h};
    SDL_Rect visible;
    if (!SDL_IntersectRect(&area, &clip, &visible) ||
        !SDL_IntersectRect(&visible, &bounds, &area)) {
        return;
    }
    // SDL's blended fill: the colour premultiplied, the surface scaled by 255 - alpha, each
    // division by 255 truncating. Its per-pixel loop is the slowest thing SDL draws
    // (4 ms for a dimmed 768x1024 screen). Here two channels share a 32-bit lane pair, and
    // (x + (x >> 8) + 1) >> 8 is x / 255 exactly for every product of two bytes.
    const std::uint32_t a = c.a;
    const std::uint32_t inva = 255 - a;
    const std::uint32_t add =
        (a << 24) | ((c.r * a / 255) << 16) | ((c.g * a / 255) << 8) | (c.b * a / 255);
    constexpr std::uint32_t kLanes = 0x00ff00ffu;
    auto div255 = [](std::uint32_t x) {
        return ((x + ((x >> 8) & kLanes) + 0x00010001u) >> 8) & kLanes;
    };
    auto* base = static_cast<std::uint8_t*>(m_target->pixels);
    const std::ptrdiff_t pitch = m_target->pitch;
    // Bounds in locals: the rectangle's ints could alias the pixels and stop vectorising.
    const int x0 = area.x;
    const int y0 = area.y;
    const int w = area.w;
    const int h = area.h;
    for (int y = y0; y < y0 + h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(base + y * pitch) + x0;
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = row[x];
            const std::uint32_t rb = div255((p & kLanes) * inva);
            const std::uint32_t ag = div255(((p >> 8) & kLanes) * inva);
            row[x] = ((ag << 8) | rb) + add;
        }
    }
}

void SdlRenderer::flush() {
    if (m_indices.empty()) return;
    if (m_batchPage >= 0) {
        // Turned copies are on pages of the plain blit state of their blend mode: the
        // colour is the vertices'.
        SDL_SetTextureColorMod(m_batchTexture, 255, 255, 255);
        SDL_SetTextureAlphaMod(m_batchTexture, 255);
        m_pages->noteBlit(m_batchPage, SdlCopyPages::classOf(toSdl(m_batchBlend), kWhite));
    }
    if (m_batchTexture) {
        SDL_SetTextureBlendMode(m_batchTexture, toSdl(m_batchBlend));
    } else {
        SDL_SetRenderDrawBlendMode(m_renderer, toSdl(m_batchBlend));
    }
    clearIfPending();
    SDL_RenderGeometry(m_renderer, m_batchTexture, m_vertices.data(),
                       static_cast<int>(m_vertices.size()), m_indices.data(),
                       static_cast<int>(m_indices.size()));
    ++m_stats.geometryCalls;
    m_vertices.clear();
    m_indices.clear();
}

bool SdlRenderer::drawAxisAligned(Upload* up, const Quad& q, BlendMode blend, const void* source) {
    const Vertex& bl = q[0];
    const Vertex& br = q[1];
    const Vertex& tl = q[2];
    const Vertex& tr = q[3];
    // SDL cuts a fractional rectangle's origin and size to whole pixels one by one, so two
    // pictures meeting edge to edge could leave a pixel column between them uncovered.
    // Rounding each edge instead gives neighbours the same edge.
    const float left = std::round(m_offX + bl.x * m_scale);
    const float right = std::round(m_offX + br.x * m_scale);
    const float top = std::round(m_offY + (m_canvas.height - tl.y) * m_scale);
    const float bottom = std::round(m_offY + (m_canvas.height - bl.y) * m_scale);
    SDL_FRect dst{left, top, right - left, bottom - top};
    if (!up) {
        flush();
        // An opaque alpha fill is a plain fill: same pixels, no per-pixel blend.
        const SDL_BlendMode mode =
            (blend == BlendMode::Alpha && bl.a == 255) ? SDL_BLENDMODE_NONE : toSdl(blend);
        ++m_stats.fills;
        clearIfPending();
        if (mode == SDL_BLENDMODE_BLEND && m_target && !m_sdlReference) {
            blendFill(dst, SDL_Color{bl.r, bl.g, bl.b, bl.a});
            return true;
        }
        SDL_SetRenderDrawBlendMode(m_renderer, mode);
        SDL_SetRenderDrawColor(m_renderer, bl.r, bl.g, bl.b, bl.a);
        SDL_RenderFillRectF(m_renderer, &dst);
        return true;
    }
    if (bl.u != tl.u || br.u != tr.u || bl.v != br.v || tl.v != tr.v || br.u == bl.u ||
        bl.v == tl.v) {
        return false;  // sheared texture mapping, or no texel at all
    }
    // Mirrored (a node scaled by -1): SDL's software renderer would flip it through a
    // rotation that allocates surfaces on every draw; here the copy or the scratch is
    // flipped instead, to the same pixels.
    const bool flipX = br.u < bl.u;
    const bool flipY = bl.v < tl.v;
    if ((flipX || flipY) && (!m_software || m_sdlReference)) return false;
    const int x0 = wholePixel(std::min(tl.u, br.u), up->width);
    const int y0 = wholePixel(std::min(tl.v, bl.v), up->height);
    const int x1 = wholePixel(std::max(tl.u, br.u), up->width);
    const int y1 = wholePixel(std::max(tl.v, bl.v), up->height);
    SDL_Rect src{x0, y0, x1 - x0, y1 - y0};
    // SDL placed mirrored pictures on its truncated rectangle: where they have always been.
    if (flipX || flipY) {
        dst = sdlPixelsOf(pixelsFromCanvas({tl.x, tl.y}), pixelsFromCanvas({br.x, br.y}));
    }
    if (x0 < 0 || y0 < 0 || x1 < 0 || y1 < 0) {
        if (!m_software || m_sdlReference || flipX || flipY) return false;
        // A cut picture (a filling bar): SDL's software renderer turns this quad's geometry
        // into a blit itself, of the texels its coordinates truncate to, onto the truncated
        // rectangle, and scales that blit the allocating way. The same rectangles here take
        // the renderer's own scaling instead.
        src = sdlTexelsOf(tl.u, tl.v, br.u, br.v, up->width, up->height);
        dst = sdlPixelsOf(pixelsFromCanvas({tl.x, tl.y}), pixelsFromCanvas({br.x, br.y}));
        // Under a whole texel: SDL would fill the rectangle with the vertex colour instead.
        if (src.w <= 0 || src.h <= 0) return true;
    }
    flush();
    const SDL_Color c{bl.r, bl.g, bl.b, bl.a};
    const SDL_BlendMode mode = toSdl(blend);
    if (dst.w <= 0.0f || dst.h <= 0.0f) return true;  // thinner than a pixel: nothing shows
    // 1:1 too: a copy of the part shown, so the whole picture needs no texture of its own.
    if (m_software && !m_sdlReference && drawScaled(up, src, dst, c, mode, source, flipX, flipY)) {
        return true;
    }
    if (!uploadPixels(*up)) return true;  // logged; the picture cannot show
    if (c.r != up->mod.r || c.g != up->mod.g || c.b != up->mod.b) {
        SDL_SetTextureColorMod(up->texture, c.r, c.g, c.b);
    }
    if (c.a != up->mod.a) SDL_SetTextureAlphaMod(up->texture, c.a);
    up->mod = c;
    if (mode != up->blend) {
        SDL_SetTextureBlendMode(up->texture, mode);
        up->blend = mode;
    }
    clearIfPending();
    SDL_RenderCopyF(m_renderer, up->texture, &src, &dst);
    ++m_stats.blits;
    return true;
}

void SdlRenderer::drawQuad(const Texture* texture, const Quad& q, BlendMode blend,
                           const void* source) {
    ++m_stats.quads;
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
    if (isAxisAligned(q) && drawAxisAligned(up, q, blend, source)) return;

    // A picture turned mid-scene is drawn from a page, not from a texture of its own made
    // then.
    ScaledKey turned{};
    const ScaledCopy* part = up ? turnedCopy(up, q, blend, turned) : nullptr;
    if (up && !part && !uploadPixels(*up)) return;
    SDL_Texture* sdlTexture = part ? m_pages->texture(part->slot.page) : up ? up->texture : nullptr;
    if (!m_indices.empty() && (sdlTexture != m_batchTexture || blend != m_batchBlend)) flush();
    m_batchPage = part ? part->slot.page : -1;
    if (up && !part) {
        // Geometry takes its colour from the vertices; a blit's colour mod must not leak in.
        if (up->mod.r != 255 || up->mod.g != 255 || up->mod.b != 255) {
            SDL_SetTextureColorMod(up->texture, 255, 255, 255);
        }
        if (up->mod.a != 255) SDL_SetTextureAlphaMod(up->texture, 255);
        up->mod = {255, 255, 255, 255};
        up->blend = toSdl(blend);
    }
    m_batchTexture = sdlTexture;
    m_batchBlend = blend;
    const int base = static_cast<int>(m_vertices.size());
    for (const Vertex& v : q) {
        m_vertices.push_back(
            SDL_Vertex{{m_offX + v.x * m_scale, m_offY + (m_canvas.height - v.y) * m_scale},
                       {v.r, v.g, v.b, v.a},
                       {v.u, v.v}});
    }
    const SDL_Vertex* corner = &m_vertices[static_cast<std::size_t>(base)];
    if (m_software && !m_sdlReference && sdlTakesForABlit(corner)) {
        // SDL's software renderer would turn these two triangles into a blit (a picture
        // turned by a half or a quarter), flipped through a rotation that allocates
        // surfaces on every draw. Four triangles about the centre are never taken for a
        // rectangle.
        SDL_Vertex centre = corner[0];
        centre.position.x = (corner[0].position.x + corner[3].position.x) * 0.5f;
        centre.position.y = (corner[0].position.y + corner[3].position.y) * 0.5f;
        centre.tex_coord.x = (corner[0].tex_coord.x + corner[3].tex_coord.x) * 0.5f;
        centre.tex_coord.y = (corner[0].tex_coord.y + corner[3].tex_coord.y) * 0.5f;
        m_vertices.push_back(centre);
        if (part) mapOntoPage(*up, turned, *part, &m_vertices[static_cast<std::size_t>(base)], 5);
        const int c = base + 4;
        // BL, BR, TR, TL round the centre
        const int idx[12] = {c, base,     base + 1, c, base + 1, base + 3,
                             c, base + 3, base + 2, c, base + 2, base};
        m_indices.insert(m_indices.end(), idx, idx + 12);
        return;
    }
    if (part) mapOntoPage(*up, turned, *part, &m_vertices[static_cast<std::size_t>(base)], 4);
    // BL, BR, TL and TL, BR, TR
    const int idx[6] = {base, base + 1, base + 2, base + 2, base + 1, base + 3};
    m_indices.insert(m_indices.end(), idx, idx + 6);
}

void SdlRenderer::endFrame() {
    flush();
    clearIfPending();
    m_lastStats = m_stats;
    if (m_capturing) {
        SdlSurfacePtr s(
            SDL_CreateRGBSurfaceWithFormat(0, m_outW, m_outH, 24, SDL_PIXELFORMAT_RGB24));
        if (s && SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGB24, s->pixels,
                                      s->pitch) == 0) {
            m_captured = std::move(s);
        } else {
            log("cannot read the frame's pixels: %s", SDL_GetError());
        }
    }
    if (m_present) {
        SDL_RenderPresent(m_renderer);
    } else {
        // SDL queues render commands; the off-screen surface is only written at a flush.
        SDL_RenderFlush(m_renderer);
    }
}

SdlSurfacePtr SdlRenderer::capture(const std::function<void()>& redraw) {
    if (m_target) {
        SDL_RenderFlush(m_renderer);
        return SdlSurfacePtr(SDL_ConvertSurfaceFormat(m_target.get(), SDL_PIXELFORMAT_RGB24, 0));
    }
    m_captured.reset();
    m_capturing = true;
    if (redraw) redraw();
    m_capturing = false;
    return std::move(m_captured);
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
