#include "engine/platform/sdl/SdlRenderer.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/Texture.hpp"
#include "engine/assets/TextureCache.hpp"
#include "engine/core/Log.hpp"

namespace engine {

/// One uploaded texture. The renderer owns it; Texture::backendHandle points at it so
/// the hot path finds the upload without a lookup.
struct SdlRenderer::Upload {
    SDL_Texture* texture = nullptr;
    SdlRenderer* owner = nullptr;
    int width = 0;
    int height = 0;
    // A view of the texture's own pixels (no copy): what copies and the scratch are
    // stretched from.
    SdlSurfacePtr rgba;
    // `texture` holds the current pixels. On the software renderer it is made only when a
    // quad needs the picture itself (shown 1:1, or turned); nearly everything is drawn
    // from copies and the scratch, and a big sheet is not converted and copied twice on
    // the frame it first shows.
    bool uploaded = false;
    // SDL state last set on the texture, so unchanged state costs no call
    SDL_Color mod{255, 255, 255, 255};
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
};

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

/// Texture coordinate times size when it lands on a whole pixel (SDL_RenderCopy takes
/// integer source rectangles), else -1.
int wholePixel(float uv, int size) {
    const float p = uv * static_cast<float>(size);
    const float r = std::round(p);
    if (std::fabs(p - r) > 1e-3f || r < 0.0f || r > static_cast<float>(size)) return -1;
    return static_cast<int>(r);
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

constexpr std::size_t kLastDrawSlots = 1024;
constexpr std::size_t kSightingSlots = 4096;
// The first frame a picture shows at a size costs one stretch, as SDL's own scaled blit
// would; a copy (a second stretch) only pays once the size holds or comes back.
constexpr int kHeldFramesForACopy = 2;
// Ten seconds: a trip or a cheer that comes round every few seconds keeps its copies; the
// budget bounds what that holds.
constexpr std::uint64_t kKeepFrames = 600;

/// Room for the copies of 40 canvases of pictures: a scene's few layers of full-screen
/// art, a transition's two scenes, and a full-screen flip-book of 37 pictures (the rope)
/// all kept; never less than 32 MB.
std::size_t copyBudgetFor(float canvasWidthPx, float canvasHeightPx) {
    const auto canvas = static_cast<std::size_t>(std::max(canvasWidthPx, 1.0f)) *
                        static_cast<std::size_t>(std::max(canvasHeightPx, 1.0f)) * 4;
    return std::max<std::size_t>(32u << 20, canvas * 40);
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
    : m_renderer(renderer), m_target(std::move(target)), m_present(m_target == nullptr) {
    m_vertices.reserve(4096);
    m_indices.reserve(6144);
    Texture::onDestroy = &SdlRenderer::onTextureDestroyed;
    SDL_RendererInfo info{};
    m_software =
        SDL_GetRendererInfo(m_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    m_scaled.reserve(1024);
    m_lastDraws.resize(kLastDrawSlots);
    m_sightings.resize(kSightingSlots);
    SDL_GetRendererOutputSize(m_renderer, &m_outW, &m_outH);
    updateMapping(m_canvas);
    // Made now, so the first frame that needs them does not pay for them.
    if (m_software) ensureScratch(m_outW, m_outH);
}

SdlRenderer::~SdlRenderer() {
    releaseAllUploads();
    if (m_scratchTexture) SDL_DestroyTexture(m_scratchTexture);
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
    m_scaledBudget = copyBudgetFor(canvas.width * m_scale, canvas.height * m_scale);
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
    m_lastSource = nullptr;
    m_sourceOrdinal = 0;
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, m_clear.r, m_clear.g, m_clear.b, 255);
    SDL_RenderClear(m_renderer);
    if (m_offX > 0.0f || m_offY > 0.0f) {
        // Keep full-screen pictures that overhang the canvas out of the bars.
        const SDL_Rect clip{static_cast<int>(std::lround(m_offX)),
                            static_cast<int>(std::lround(m_offY)),
                            static_cast<int>(std::lround(m_canvas.width * m_scale)),
                            static_cast<int>(std::lround(m_canvas.height * m_scale))};
        SDL_RenderSetClipRect(m_renderer, &clip);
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
        auto owned = std::make_unique<Upload>();
        owned->owner = this;
        owned->width = w;
        owned->height = h;
        up = owned.get();
        m_uploads[&texture] = std::move(owned);
        texture.backendHandle = up;
    }
    dropScaledCopies(up);  // made from the old pixels
    up->rgba.reset(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), w, h,
                                                      32, w * 4, SDL_PIXELFORMAT_RGBA32));
    if (!up->rgba) return nullptr;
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
    SDL_ConvertPixels(up.width, up.height, SDL_PIXELFORMAT_RGBA32, up.rgba->pixels, up.rgba->pitch,
                      SDL_PIXELFORMAT_ARGB8888, argb.data(), up.width * 4);
    SDL_UpdateTexture(up.texture, nullptr, argb.data(), up.width * 4);
    up.uploaded = true;
    return true;
}

void SdlRenderer::releaseUpload(Texture& texture) {
    auto it = m_uploads.find(&texture);
    if (it != m_uploads.end()) {
        if (it->second->texture == m_batchTexture) flush();
        dropScaledCopies(it->second.get());
        if (it->second->texture) SDL_DestroyTexture(it->second->texture);
        m_uploads.erase(it);
    }
    texture.backendHandle = nullptr;
    texture.backendGeneration = 0;
}

void SdlRenderer::releaseAllUploads() {
    flush();
    dropScaledCopies(nullptr);
    for (auto& [texture, up] : m_uploads) {
        if (up->texture) SDL_DestroyTexture(up->texture);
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
    for (int v : {k.sx, k.sy, k.sw, k.sh, k.dw, k.dh, k.tinted ? 1 : 0, k.translucent ? 1 : 0}) {
        h ^= std::hash<int>()(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    }
    return h;
}

std::size_t SdlRenderer::scaledCopies() const { return m_scaled.size(); }

std::size_t SdlRenderer::scratchBytes() const {
    // the RGBA stretch target and the texture
    return static_cast<std::size_t>(m_scratchW) * static_cast<std::size_t>(m_scratchH) * 8;
}

void SdlRenderer::dropScaledCopy(
    std::unordered_map<ScaledKey, ScaledCopy, ScaledKeyHash>::iterator it) {
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    m_scaledBytes -= it->second.bytes;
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

bool SdlRenderer::makeRoomFor(std::size_t bytes) {
    if (bytes > m_scaledBudget) return false;
    while (m_scaledBytes + bytes > m_scaledBudget) {
        auto oldest = m_scaled.end();
        for (auto it = m_scaled.begin(); it != m_scaled.end(); ++it) {
            if (oldest == m_scaled.end() || it->second.lastFrame < oldest->second.lastFrame) {
                oldest = it;
            }
        }
        if (oldest == m_scaled.end() || oldest->second.lastFrame >= m_frameNumber) return false;
        dropScaledCopy(oldest);
    }
    return true;
}

bool SdlRenderer::ensureScratch(int w, int h) {
    if (m_scratchTexture && m_scratchW >= w && m_scratchH >= h) return true;
    const int sw = std::max(w, m_scratchW);
    const int sh = std::max(h, m_scratchH);
    flush();
    if (m_scratchTexture) SDL_DestroyTexture(m_scratchTexture);
    m_scratchSurface.reset();
    m_scratchW = m_scratchH = 0;
    // Streaming: SDL never run-length encodes it, so changing its modulation costs nothing,
    // and locking it hands out its own pixels to stretch into.
    m_scratchRgba.reset(SDL_CreateRGBSurfaceWithFormat(0, sw, sh, 32, SDL_PIXELFORMAT_RGBA32));
    if (!m_scratchRgba) return false;
    m_scratchTexture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, sw, sh);
    if (!m_scratchTexture) return false;
    SDL_SetTextureScaleMode(m_scratchTexture, SDL_ScaleModeLinear);
    m_scratchW = sw;
    m_scratchH = sh;
    return true;
}

bool SdlRenderer::stretchIntoScratch(Upload* up, const SDL_Rect& src, int dw, int dh) {
    if (!up->rgba || !ensureScratch(dw, dh)) return false;
    // The stretch works per channel, so stretching the texture's own RGBA and converting
    // the result gives the pixels an ARGB stretch would.
    SDL_Rect from = src;
    SDL_Rect to{0, 0, dw, dh};
    if (SDL_SoftStretchLinear(up->rgba.get(), &from, m_scratchRgba.get(), &to) != 0) return false;
    // Locking first waits for queued blits of what the scratch held before.
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(m_scratchTexture, nullptr, &pixels, &pitch) != 0) return false;
    if (!m_scratchSurface || m_scratchSurface->pixels != pixels ||
        m_scratchSurface->pitch != pitch) {
        m_scratchSurface.reset(SDL_CreateRGBSurfaceWithFormatFrom(
            pixels, m_scratchW, m_scratchH, 32, pitch, SDL_PIXELFORMAT_ARGB8888));
    }
    // SDL_ConvertPixels would allocate a blit map per call.
    const auto* from8 = static_cast<const std::uint8_t*>(m_scratchRgba->pixels);
    auto* to8 = static_cast<std::uint8_t*>(pixels);
    const std::ptrdiff_t fromPitch = m_scratchRgba->pitch;
    for (int y = 0; y < dh; ++y) {
        rgbaToArgb(reinterpret_cast<const std::uint32_t*>(from8 + y * fromPitch),
                   reinterpret_cast<std::uint32_t*>(to8 + static_cast<std::ptrdiff_t>(y) * pitch),
                   dw);
    }
    SDL_UnlockTexture(m_scratchTexture);
    return m_scratchSurface != nullptr;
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

    Sighting& seen = m_sightings[ScaledKeyHash()(key) % m_sightings.size()];
    const bool cameBack =
        seen.key == key && seen.frame < m_frameNumber && seen.frame + kKeepFrames >= m_frameNumber;
    seen = {key, m_frameNumber};
    return held >= kHeldFramesForACopy || cameBack;
}

SdlRenderer::ScaledCopy* SdlRenderer::makeScaledCopy(Upload* up, const ScaledKey& key) {
    const std::size_t bytes =
        static_cast<std::size_t>(key.dw) * static_cast<std::size_t>(key.dh) * 4;
    if (!makeRoomFor(bytes)) return nullptr;
    const SDL_Rect src{key.sx, key.sy, key.sw, key.sh};
    if (!stretchIntoScratch(up, src, key.dw, key.dh)) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STATIC, key.dw, key.dh);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, m_scratchSurface->pixels, m_scratchSurface->pitch);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    bool opaque = true;
    for (int y = 0; opaque && y < key.dh; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(m_scratchSurface->pixels) +
            static_cast<std::ptrdiff_t>(y) * m_scratchSurface->pitch);
        for (int x = 0; x < key.dw; ++x) opaque = opaque && (row[x] >> 24) == 0xff;
    }
    ScaledCopy& copy = m_scaled[key];
    copy.opaque = opaque;
    copy.texture = t;
    copy.bytes = bytes;
    copy.lastFrame = m_frameNumber;
    m_scaledBytes += bytes;
    ++m_stats.copiesMade;
    return &copy;
}

bool SdlRenderer::drawScaled(Upload* up, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color c,
                             SDL_BlendMode mode, const void* source) {
    const int dw = static_cast<int>(dst.w);
    const int dh = static_cast<int>(dst.h);
    const ScaledKey key{
        up, src.x, src.y, src.w, src.h, dw, dh, c.r != 255 || c.g != 255 || c.b != 255, c.a != 255};
    const bool worth = worthACopy(source, key);
    ScaledCopy* copy = nullptr;
    if (auto it = m_scaled.find(key); it != m_scaled.end()) {
        copy = &it->second;
    } else if (worth) {
        copy = makeScaledCopy(up, key);
    }
    SDL_Texture* from = nullptr;
    if (copy) {
        // Full-screen backgrounds are opaque: copied, not blended, pixel for pixel the same.
        if (copy->opaque && mode == SDL_BLENDMODE_BLEND && c.a == 255) mode = SDL_BLENDMODE_NONE;
        copy->lastFrame = m_frameNumber;
        if (c.r != copy->mod.r || c.g != copy->mod.g || c.b != copy->mod.b) {
            SDL_SetTextureColorMod(copy->texture, c.r, c.g, c.b);
        }
        if (c.a != copy->mod.a) SDL_SetTextureAlphaMod(copy->texture, c.a);
        copy->mod = c;
        if (mode != copy->blend) {
            SDL_SetTextureBlendMode(copy->texture, mode);
            copy->blend = mode;
        }
        from = copy->texture;
        ++m_stats.scaledCopies;
    } else {
        if (!stretchIntoScratch(up, src, dw, dh)) return false;
        SDL_SetTextureColorMod(m_scratchTexture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(m_scratchTexture, c.a);
        SDL_SetTextureBlendMode(m_scratchTexture, mode);
        from = m_scratchTexture;
        ++m_stats.stretched;
    }
    const SDL_Rect whole{0, 0, dw, dh};
    SDL_RenderCopyF(m_renderer, from, &whole, &dst);
    ++m_stats.blits;
    return true;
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
    if (m_batchTexture) {
        SDL_SetTextureBlendMode(m_batchTexture, toSdl(m_batchBlend));
    } else {
        SDL_SetRenderDrawBlendMode(m_renderer, toSdl(m_batchBlend));
    }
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
    const SDL_FRect dst{left, top, right - left, bottom - top};
    if (!up) {
        flush();
        // An opaque alpha fill is a plain fill: same pixels, no per-pixel blend.
        const SDL_BlendMode mode =
            (blend == BlendMode::Alpha && bl.a == 255) ? SDL_BLENDMODE_NONE : toSdl(blend);
        ++m_stats.fills;
        if (mode == SDL_BLENDMODE_BLEND && m_target && !m_sdlReference) {
            blendFill(dst, SDL_Color{bl.r, bl.g, bl.b, bl.a});
            return true;
        }
        SDL_SetRenderDrawBlendMode(m_renderer, mode);
        SDL_SetRenderDrawColor(m_renderer, bl.r, bl.g, bl.b, bl.a);
        SDL_RenderFillRectF(m_renderer, &dst);
        return true;
    }
    if (bl.u != tl.u || br.u != tr.u || bl.v != br.v || tl.v != tr.v || br.u <= bl.u ||
        bl.v <= tl.v) {
        return false;  // mirrored or sheared texture mapping
    }
    const int x0 = wholePixel(tl.u, up->width);
    const int y0 = wholePixel(tl.v, up->height);
    const int x1 = wholePixel(br.u, up->width);
    const int y1 = wholePixel(bl.v, up->height);
    if (x0 < 0 || y0 < 0 || x1 < 0 || y1 < 0) return false;
    flush();
    const SDL_Rect src{x0, y0, x1 - x0, y1 - y0};
    const SDL_Color c{bl.r, bl.g, bl.b, bl.a};
    const SDL_BlendMode mode = toSdl(blend);
    if (dst.w <= 0.0f || dst.h <= 0.0f) return true;  // thinner than a pixel: nothing shows
    if (m_software && !m_sdlReference &&
        (dst.w != static_cast<float>(src.w) || dst.h != static_cast<float>(src.h)) &&
        drawScaled(up, src, dst, c, mode, source)) {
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
    SDL_RenderCopyF(m_renderer, up->texture, &src, &dst);
    ++m_stats.blits;
    return true;
}

void SdlRenderer::drawQuad(const Texture* texture, const Quad& q, BlendMode blend,
                           const void* source) {
    ++m_stats.quads;
    if (q[0].a == 0 && q[1].a == 0 && q[2].a == 0 && q[3].a == 0) return;  // invisible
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

    if (up && !uploadPixels(*up)) return;
    SDL_Texture* sdlTexture = up ? up->texture : nullptr;
    if (!m_indices.empty() && (sdlTexture != m_batchTexture || blend != m_batchBlend)) flush();
    if (up) {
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
    // BL, BR, TL and TL, BR, TR
    const int idx[6] = {base, base + 1, base + 2, base + 2, base + 1, base + 3};
    m_indices.insert(m_indices.end(), idx, idx + 6);
}

void SdlRenderer::endFrame() {
    flush();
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
