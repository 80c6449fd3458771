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
    m_scaled.reserve(512);
    SDL_GetRendererOutputSize(m_renderer, &m_outW, &m_outH);
    updateMapping(m_canvas);
}

SdlRenderer::~SdlRenderer() {
    releaseAllUploads();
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
    if (up && up->texture == m_batchTexture) flush();
    if (!up) {
        SDL_Texture* t =
            SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!t) {
            log("cannot create a %dx%d texture for %s: %s", w, h, texture.name().c_str(),
                SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        auto owned = std::make_unique<Upload>();
        owned->texture = t;
        owned->owner = this;
        owned->width = w;
        owned->height = h;
        up = owned.get();
        m_uploads[&texture] = std::move(owned);
        texture.backendHandle = up;
    }
    dropScaledCopies(up);  // made from the old pixels
    // ARGB8888 is the software renderer's native format, so blits need no conversion.
    std::vector<std::uint8_t> argb(rgba.size());
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4, SDL_PIXELFORMAT_ARGB8888,
                      argb.data(), w * 4);
    SDL_UpdateTexture(up->texture, nullptr, argb.data(), w * 4);
    texture.backendGeneration = texture.generation();
    ++m_stats.uploads;
    return up;
}

void SdlRenderer::releaseUpload(Texture& texture) {
    auto it = m_uploads.find(&texture);
    if (it != m_uploads.end()) {
        if (it->second->texture == m_batchTexture) flush();
        dropScaledCopies(it->second.get());
        SDL_DestroyTexture(it->second->texture);
        m_uploads.erase(it);
    }
    texture.backendHandle = nullptr;
    texture.backendGeneration = 0;
}

void SdlRenderer::releaseAllUploads() {
    flush();
    dropScaledCopies(nullptr);
    for (auto& [texture, up] : m_uploads) {
        SDL_DestroyTexture(up->texture);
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

std::size_t SdlRenderer::scaledCopies() const {
    std::size_t n = 0;
    for (const auto& [key, copy] : m_scaled) n += copy.texture != nullptr;
    return n;
}

void SdlRenderer::dropScaledCopies(const Upload* up) {
    for (auto it = m_scaled.begin(); it != m_scaled.end();) {
        if (up == nullptr || it->first.upload == up) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = m_scaled.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderer::dropStaleScaledCopies() {
    constexpr std::uint64_t kKeepFrames = 120;
    for (auto it = m_scaled.begin(); it != m_scaled.end();) {
        if (it->second.lastFrame + kKeepFrames < m_frameNumber) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = m_scaled.erase(it);
        } else {
            ++it;
        }
    }
}

SdlRenderer::ScaledCopy* SdlRenderer::scaledCopyFor(const Texture& texture, Upload* up,
                                                    const SDL_Rect& src, int dw, int dh,
                                                    SDL_Color mod) {
    const ScaledKey key{up,          src.x, src.y, src.w,
                        src.h,       dw,    dh,    mod.r != 255 || mod.g != 255 || mod.b != 255,
                        mod.a != 255};
    auto [it, fresh] = m_scaled.try_emplace(key);
    ScaledCopy& copy = it->second;
    // A second sighting within a second earns a copy; a size that keeps changing (a
    // zoom) never repeats and is not worth one.
    const bool seenRecently = !fresh && copy.lastFrame + 60 >= m_frameNumber;
    copy.lastFrame = m_frameNumber;
    if (copy.texture) return &copy;
    if (!seenRecently) return nullptr;

    // Stretch in RGBA straight from the decoded pixels, then upload in the native format.
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(texture.pixels().data()), up->width, up->height, 32,
        up->width * 4, SDL_PIXELFORMAT_RGBA32);
    SdlSurfacePtr fromOwned(from);
    SdlSurfacePtr to(SDL_CreateRGBSurfaceWithFormat(0, dw, dh, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_Rect srcRect = src;
    if (!from || !to || SDL_SoftStretchLinear(from, &srcRect, to.get(), nullptr) != 0) {
        return nullptr;
    }
    SdlSurfacePtr argb(SDL_ConvertSurfaceFormat(to.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    SDL_Texture* t = argb ? SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888,
                                              SDL_TEXTUREACCESS_STATIC, dw, dh)
                          : nullptr;
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, argb->pixels, argb->pitch);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    copy.texture = t;
    return &copy;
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

bool SdlRenderer::drawAxisAligned(const Texture* texture, Upload* up, const Quad& q,
                                  BlendMode blend) {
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
        SDL_SetRenderDrawBlendMode(m_renderer, mode);
        SDL_SetRenderDrawColor(m_renderer, bl.r, bl.g, bl.b, bl.a);
        SDL_RenderFillRectF(m_renderer, &dst);
        ++m_stats.fills;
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
    if (m_software && (std::fabs(dst.w - static_cast<float>(src.w)) > 0.01f ||
                       std::fabs(dst.h - static_cast<float>(src.h)) > 0.01f)) {
        const int dw = static_cast<int>(std::lround(dst.w));
        const int dh = static_cast<int>(std::lround(dst.h));
        if (dw > 0 && dh > 0 && std::fabs(dst.w - static_cast<float>(dw)) < 0.01f &&
            std::fabs(dst.h - static_cast<float>(dh)) < 0.01f) {
            if (ScaledCopy* copy = scaledCopyFor(*texture, up, src, dw, dh, c)) {
                if (c.r != copy->mod.r || c.g != copy->mod.g || c.b != copy->mod.b) {
                    SDL_SetTextureColorMod(copy->texture, c.r, c.g, c.b);
                }
                if (c.a != copy->mod.a) SDL_SetTextureAlphaMod(copy->texture, c.a);
                copy->mod = c;
                if (mode != copy->blend) {
                    SDL_SetTextureBlendMode(copy->texture, mode);
                    copy->blend = mode;
                }
                const SDL_Rect whole{0, 0, dw, dh};
                const SDL_FRect at{dst.x, dst.y, static_cast<float>(dw), static_cast<float>(dh)};
                SDL_RenderCopyF(m_renderer, copy->texture, &whole, &at);
                ++m_stats.blits;
                ++m_stats.scaledCopies;
                return true;
            }
        }
    }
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
                           const void* /*source*/) {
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
    if (isAxisAligned(q) && drawAxisAligned(texture, up, q, blend)) return;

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
