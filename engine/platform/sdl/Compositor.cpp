#include "engine/platform/sdl/Compositor.hpp"

#include <algorithm>
#include <utility>

namespace engine {

PixelRect meet(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x);
    const int y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w);
    const int y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

PixmanImage& PixmanImage::operator=(PixmanImage&& o) noexcept {
    if (this != &o) reset(std::exchange(o.image, nullptr));
    return *this;
}

void PixmanImage::reset(pixman_image_t* i) {
    if (image) pixman_image_unref(image);
    image = i;
}

namespace {

pixman_op_t opOf(BlendMode blend) {
    return blend == BlendMode::Additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;
}

/// x / 255 rounded, for x up to 255 * 255.
inline std::uint32_t div255(std::uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

/// Per output pixel of one axis: the texels a picture of `dst` pixels mixes from `src`
/// texels, for output pixels `from` to `from + count`. The first output pixel's centre sits
/// at half a step, rounded as pixman rounds it; pixels before the first texel centre or past
/// the last hold the edge texel.
void planAxis(int src, int dst, int from, int count, StretchAxis& axis) {
    axis.first.resize(static_cast<std::size_t>(count));
    axis.second.resize(static_cast<std::size_t>(count));
    axis.weight.resize(static_cast<std::size_t>(count));
    const std::int64_t step = (static_cast<std::int64_t>(src) << 16) / dst;
    const std::int64_t half = 1 << 15;
    const std::int64_t start = ((step * half + 0x8000) >> 16) - half;
    for (int i = 0; i < count; ++i) {
        const std::int64_t at = start + step * (from + i);
        const auto k = static_cast<std::size_t>(i);
        const std::int64_t index = at >> 16;
        if (at < 0 || index > src - 2) {
            const int edge = at < 0 ? 0 : src - 1;
            axis.first[k] = axis.second[k] = edge;
            axis.weight[k] = 0;
        } else {
            axis.first[k] = static_cast<int>(index);
            axis.second[k] = static_cast<int>(index) + 1;
            axis.weight[k] = static_cast<int>((at >> 9) & 127);
        }
    }
}

}  // namespace

void Compositor::resize(int width, int height) {
    if (width == m_w && height == m_h) return;
    m_w = width;
    m_h = height;
    m_frame.reset();
    m_scratch.reset();
    m_pixels = {};
    m_scratchPixels = {};
}

bool Compositor::begin(PixelRect visible, std::uint32_t clearRgb) {
    if (m_w <= 0 || m_h <= 0) return false;
    if (!m_frame.image) {
        m_pixels.assign(static_cast<std::size_t>(m_w) * static_cast<std::size_t>(m_h), 0);
        m_frame.reset(
            pixman_image_create_bits(PIXMAN_a8r8g8b8, m_w, m_h, m_pixels.data(), m_w * 4));
        m_solid.reset(pixman_image_create_bits(PIXMAN_a8r8g8b8, 1, 1, &m_solidPixel, 4));
        m_mask.reset(pixman_image_create_bits(PIXMAN_a8, 1, 1, &m_maskPixel, 4));
        if (!m_frame.image || !m_solid.image || !m_mask.image) {
            m_frame.reset();
            return false;
        }
        pixman_image_set_repeat(m_solid.image, PIXMAN_REPEAT_NORMAL);
        pixman_image_set_repeat(m_mask.image, PIXMAN_REPEAT_NORMAL);
    }
    m_visible = meet(visible, {0, 0, m_w, m_h});
    m_clear = 0xff000000u | clearRgb;
    m_clearPending = true;
    return true;
}

void Compositor::clearIfPending(bool covered) {
    if (!m_clearPending) return;
    m_clearPending = false;
    // A picture about to cover every pixel makes the clear pointless.
    if (covered || !m_frame.image) return;
    pixman_fill(m_pixels.data(), m_w, 32, 0, 0, m_w, m_h, m_clear);
}

pixman_image_t* Compositor::solid(std::uint32_t argb) {
    m_solidPixel = argb;
    return m_solid.image;
}

pixman_image_t* Compositor::opacity(std::uint8_t alpha) {
    if (alpha == 255) return nullptr;
    m_maskPixel = alpha;
    return m_mask.image;
}

pixman_image_t* Compositor::scratch() {
    if (!m_scratch.image && m_w > 0 && m_h > 0) {
        m_scratchPixels.assign(static_cast<std::size_t>(m_w) * static_cast<std::size_t>(m_h), 0);
        m_scratch.reset(
            pixman_image_create_bits(PIXMAN_a8r8g8b8, m_w, m_h, m_scratchPixels.data(), m_w * 4));
    }
    return m_scratch.image;
}

void Compositor::fill(PixelRect dst, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a,
                      BlendMode blend) {
    const PixelRect to = meet(dst, m_visible);
    if (to.empty() || !m_frame.image || a == 0) return;
    const bool covers = a == 255 && blend == BlendMode::Alpha && to == PixelRect{0, 0, m_w, m_h};
    clearIfPending(covers);
    if (a == 255 && blend == BlendMode::Alpha) {
        pixman_fill(m_pixels.data(), m_w, 32, to.x, to.y, to.w, to.h,
                    0xff000000u | (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b);
        return;
    }
    const std::uint32_t argb = (std::uint32_t{a} << 24) | (div255(std::uint32_t{r} * a) << 16) |
                               (div255(std::uint32_t{g} * a) << 8) | div255(std::uint32_t{b} * a);
    pixman_image_composite32(opOf(blend), solid(argb), nullptr, m_frame.image, 0, 0, 0, 0, to.x,
                             to.y, to.w, to.h);
}

void Compositor::blit(pixman_image_t* source, int sx, int sy, PixelRect dst, std::uint8_t alpha,
                      BlendMode blend, bool opaque) {
    const PixelRect to = meet(dst, m_visible);
    if (to.empty() || !m_frame.image || alpha == 0) return;
    const bool copy = opaque && alpha == 255 && blend == BlendMode::Alpha;
    clearIfPending(copy && to == PixelRect{0, 0, m_w, m_h});
    pixman_image_composite32(copy ? PIXMAN_OP_SRC : opOf(blend), source, opacity(alpha),
                             m_frame.image, sx + to.x - dst.x, sy + to.y - dst.y, 0, 0, to.x, to.y,
                             to.w, to.h);
}

void Compositor::blitAffine(pixman_image_t* source, const pixman_transform_t& toSource,
                            PixelRect box, std::uint8_t alpha, BlendMode blend,
                            pixman_filter_t filter) {
    const PixelRect to = meet(box, m_visible);
    if (to.empty() || !m_frame.image || alpha == 0) return;
    clearIfPending(false);
    pixman_image_set_transform(source, &toSource);
    pixman_image_set_filter(source, filter, nullptr, 0);
    // The transform takes output pixels, so the source is read at the output's coordinates.
    pixman_image_composite32(opOf(blend), source, opacity(alpha), m_frame.image, to.x, to.y, 0, 0,
                             to.x, to.y, to.w, to.h);
}

bool Compositor::stretch(const std::uint8_t* rgba, int pitch, PixelRect src, int dw, int dh,
                         PixelRect part, bool flipX, bool flipY, const std::uint8_t tint[3],
                         std::uint32_t* out, int outStride, StretchAxis& xs, StretchAxis& ys) {
    if (src.empty() || dw <= 0 || dh <= 0 || part.empty()) return true;
    // A mirrored picture is the stretched one read backwards: plan the columns (rows) it
    // reads, then walk them in the other direction.
    const int fromX = flipX ? dw - part.x - part.w : part.x;
    const int fromY = flipY ? dh - part.y - part.h : part.y;
    planAxis(src.w, dw, fromX, part.w, xs);
    planAxis(src.h, dh, fromY, part.h, ys);
    const bool oneToOne = src.w == dw && src.h == dh;
    const std::uint32_t tr = tint[0];
    const std::uint32_t tg = tint[1];
    const std::uint32_t tb = tint[2];
    const bool tinted = tr != 255 || tg != 255 || tb != 255;
    std::uint32_t alphaAll = 255;
    for (int j = 0; j < part.h; ++j) {
        const auto row = static_cast<std::size_t>(flipY ? part.h - 1 - j : j);
        const std::uint8_t* r0 = rgba + static_cast<std::ptrdiff_t>(src.y + ys.first[row]) * pitch +
                                 static_cast<std::ptrdiff_t>(src.x) * 4;
        const std::uint8_t* r1 = rgba +
                                 static_cast<std::ptrdiff_t>(src.y + ys.second[row]) * pitch +
                                 static_cast<std::ptrdiff_t>(src.x) * 4;
        const std::uint32_t wy = static_cast<std::uint32_t>(ys.weight[row]);
        std::uint32_t* to = out + static_cast<std::ptrdiff_t>(j) * outStride;
        for (int i = 0; i < part.w; ++i) {
            const auto col = static_cast<std::size_t>(flipX ? part.w - 1 - i : i);
            std::uint32_t c[4];
            if (oneToOne) {
                const std::uint8_t* p = r0 + xs.first[col] * 4;
                for (int k = 0; k < 4; ++k) c[k] = p[k];
            } else {
                const std::uint8_t* a0 = r0 + xs.first[col] * 4;
                const std::uint8_t* a1 = r0 + xs.second[col] * 4;
                const std::uint8_t* b0 = r1 + xs.first[col] * 4;
                const std::uint8_t* b1 = r1 + xs.second[col] * 4;
                const auto wx = static_cast<std::uint32_t>(xs.weight[col]);
                // Rows, then columns, rounded down once: pixman's and SDL's bilinear.
                for (int k = 0; k < 4; ++k) {
                    const std::uint32_t left = (128 - wy) * a0[k] + wy * b0[k];
                    const std::uint32_t right = (128 - wy) * a1[k] + wy * b1[k];
                    c[k] = ((128 - wx) * left + wx * right) >> 14;
                }
            }
            if (tinted) {
                c[0] = c[0] * tr / 255;
                c[1] = c[1] * tg / 255;
                c[2] = c[2] * tb / 255;
            }
            const std::uint32_t a = c[3];
            alphaAll &= a;
            if (a != 255) {
                c[0] = div255(c[0] * a);
                c[1] = div255(c[1] * a);
                c[2] = div255(c[2] * a);
            }
            to[i] = (a << 24) | (c[0] << 16) | (c[1] << 8) | c[2];
        }
    }
    return alphaAll == 255;
}

}  // namespace engine
