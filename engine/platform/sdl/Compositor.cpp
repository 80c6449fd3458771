/*
 * Draws a frame into one premultiplied ARGB buffer that pixman images wrap without owning. A frame
 * starts with begin, which sets the clip and only notes the clear; the first draw that lands on
 * the frame performs the clear, or drops it when it covers every pixel, and finish settles it
 * otherwise. Fills and upright pictures go through pixman, while turned pictures are blended here
 * row by row. The static stretch touches no frame: it prepares scaled, tinted, premultiplied
 * pixels in a buffer of the caller's.
 */
#include "engine/platform/sdl/Compositor.hpp"

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <utility>

namespace engine {

// Right and bottom edges are exclusive, so rectangles that merely touch give an empty result. For
// example x 0 to 10 and x 10 to 20 meet with x0 = x1 = 10 and get width 0.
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

// Gives up this handle's reference and takes over the caller's without adding one. The pixels
// behind an image made from a vector are not freed here; they stay with the vector.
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
    // Positions are 16.16 fixed point. For src 2 and dst 4 the step is 32768 and the start -16384,
    // so the outputs sit at texel -0.25, 0.25, 0.75 and 1.25: the outer two hold an edge, the
    // inner two mix texels 0 and 1 with weights 32 and 96.
    const std::int64_t step = (static_cast<std::int64_t>(src) << 16) / dst;
    const std::int64_t half = 1 << 15;
    const std::int64_t start = ((step * half + 0x8000) >> 16) - half;
    for (int i = 0; i < count; ++i) {
        const std::int64_t at = start + step * (from + i);
        const auto k = static_cast<std::size_t>(i);
        const std::int64_t index = at >> 16;
        // Testing against src - 2 keeps index + 1 inside the picture. With src = 1 every output
        // pixel takes this branch and reads texel 0.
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
    // The images point into the two vectors, so they are dropped before the memory is.
    m_frame.reset();
    m_scratch.reset();
    m_pixels = {};
    m_scratchPixels = {};
}

bool Compositor::begin(PixelRect visible, std::uint32_t clearRgb) {
    if (m_w <= 0 || m_h <= 0) return false;
    // The frame image doubles as the sign that everything is ready. If one of the three images
    // fails, it is reset, so the draws return early and the next begin tries again.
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
        // Repeating lets the single pixel serve a rectangle of whatever size; without it pixman
        // would read transparency outside the 1x1 image.
        pixman_image_set_repeat(m_solid.image, PIXMAN_REPEAT_NORMAL);
        pixman_image_set_repeat(m_mask.image, PIXMAN_REPEAT_NORMAL);
    }
    m_visible = meet(visible, {0, 0, m_w, m_h});
    // The top byte is forced to full alpha, so the cleared frame is opaque.
    m_clear = 0xff000000u | clearRgb;
    m_clearPending = true;
    return true;
}

void Compositor::clearIfPending(bool covered) {
    if (!m_clearPending) return;
    // The flag drops even when the fill is skipped, otherwise a later draw would wipe the picture
    // that covered the frame.
    m_clearPending = false;
    // A picture about to cover every pixel makes the clear pointless.
    if (covered || !m_frame.image) return;
    // The whole output is cleared, not just m_visible. The stride here counts 32-bit words,
    // whereas pixman_image_create_bits takes it in bytes, hence m_w against m_w * 4.
    pixman_fill(m_pixels.data(), m_w, 32, 0, 0, m_w, m_h, m_clear);
}

// One shared pixel is overwritten per call, so the returned image is good only until the next
// call.
pixman_image_t* Compositor::solid(std::uint32_t argb) {
    m_solidPixel = argb;
    return m_solid.image;
}

// Null means no mask to pixman, which spares a multiplication per pixel at full opacity.
pixman_image_t* Compositor::opacity(std::uint8_t alpha) {
    if (alpha == 255) return nullptr;
    m_maskPixel = alpha;
    return m_mask.image;
}

// Null for an empty size. The pixels are zeroed only when made, so what one draw leaves is still
// there for the next.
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
    // An invisible draw returns before the clear is settled, so it cannot use up the pending
    // clear.
    if (to.empty() || !m_frame.image || a == 0) return;
    // The clear may be skipped only when nothing of it could show: an opaque, non-additive colour
    // over the entire output.
    const bool covers = a == 255 && blend == BlendMode::Alpha && to == PixelRect{0, 0, m_w, m_h};
    clearIfPending(covers);
    if (a == 255 && blend == BlendMode::Alpha) {
        pixman_fill(m_pixels.data(), m_w, 32, to.x, to.y, to.w, to.h,
                    0xff000000u | (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b);
        return;
    }
    // The colour is premultiplied, as the frame is. Red 200 at alpha 128 becomes div255(25600) =
    // 100.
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
    // Clipping moves the source origin by as much as it moved the target's. With dst.x = -10
    // clipped to 0, reading starts at sx + 10.
    pixman_image_composite32(copy ? PIXMAN_OP_SRC : opOf(blend), source, opacity(alpha),
                             m_frame.image, sx + to.x - dst.x, sy + to.y - dst.y, 0, 0, to.x, to.y,
                             to.w, to.h);
}

namespace {

// Selects two channels with eight spare bits above each, so one multiplication can scale both.
constexpr std::uint32_t kLanes = 0x00ff00ffu;

/// Two 8-bit channels in the lanes of `x` times `a` / 255, rounded as pixman rounds.
inline std::uint32_t scaleLanes(std::uint32_t x, std::uint32_t a) {
    // A lane reaches at most 255 * 255 + 128 = 65153, which fits 16 bits, so nothing carries into
    // its neighbour.
    const std::uint32_t t = (x & kLanes) * a + 0x00800080u;
    return ((t + ((t >> 8) & kLanes)) >> 8) & kLanes;
}

/// A premultiplied pixel times `a` / 255.
inline std::uint32_t scalePixel(std::uint32_t p, std::uint32_t a) {
    return scaleLanes(p, a) | (scaleLanes(p >> 8, a) << 8);
}

/// The pixel `s` over `d` (premultiplied).
inline std::uint32_t over(std::uint32_t s, std::uint32_t d) {
    // Premultiplied channels never exceed their alpha, so the sum below stays within 255 per
    // channel and a plain addition cannot carry. Alpha 0 leaves d as it is and alpha 255 leaves s.
    const std::uint32_t ia = 255 - (s >> 24);
    return s + (scaleLanes(d, ia) | (scaleLanes(d >> 8, ia) << 8));
}

/// `s` added to `d`, each channel saturating.
inline std::uint32_t add(std::uint32_t s, std::uint32_t d) {
    auto lanes = [](std::uint32_t a, std::uint32_t b) {
        std::uint32_t t = (a & kLanes) + (b & kLanes);
        // Bit 8 of a lane tells of overflow. It turns 0x100 into 0xff, which fills the lane: 200 +
        // 100 = 0x12c becomes 255. Without overflow just bit 8 is set, and the mask removes it.
        t |= 0x01000100u - ((t >> 8) & 0x00010001u);
        return t & kLanes;
    };
    return lanes(s, d) | (lanes(s >> 8, d >> 8) << 8);
}

/// The x range [from, to) of pixel centres x + 0.5 where lo <= a (x + 0.5) + b < hi.
void spanWhere(double a, double b, double lo, double hi, double& from, double& to) {
    // With almost no slope the value is the same along the row, so either the range stays as it
    // was or it becomes empty; dividing by a would blow up.
    if (std::fabs(a) < 1e-12) {
        if (b < lo || b >= hi) to = from;  // never inside
        return;
    }
    double x0 = (lo - b) / a - 0.5;
    double x1 = (hi - b) / a - 0.5;
    if (x0 > x1) std::swap(x0, x1);
    // The range is only ever narrowed, so calls for s and t can follow each other and leave their
    // overlap. For a = 0.5, b = 0 and limits 0 to 4 the bounds are -0.5 and 7.5, giving pixels 0
    // to 7.
    from = std::max(from, std::ceil(x0));
    to = std::min(to, std::ceil(x1));
}

}  // namespace

void Compositor::blitTurned(const std::uint32_t* texels, int stride, PixelRect bounds,
                            PixelRect inside, const double m[6], PixelRect box, std::uint8_t alpha,
                            BlendMode blend) {
    const PixelRect to = meet(box, m_visible);
    if (to.empty() || !m_frame.image || alpha == 0) return;
    // A turned picture can leave parts of its box unpainted, so the clear is always carried out.
    clearIfPending(false);
    const bool additive = blend == BlendMode::Additive;
    const std::uint32_t a = alpha;
    const int minX = bounds.x, maxX = bounds.x + bounds.w - 1;
    const int minY = bounds.y, maxY = bounds.y + bounds.h - 1;
    for (int y = to.y; y < to.y + to.h; ++y) {
        const double yc = y + 0.5;
        // s and t along the row: s = m[0] (x + 0.5) + (m[1] yc + m[2]).
        const double sb = m[1] * yc + m[2];
        const double tb = m[4] * yc + m[5];
        double from = to.x;
        double end = to.x + to.w;
        spanWhere(m[0], sb, inside.x, inside.x + inside.w, from, end);
        spanWhere(m[3], tb, inside.y, inside.y + inside.h, from, end);
        if (end <= from) continue;
        int x0 = static_cast<int>(from);
        int x1 = static_cast<int>(end);
        // 16.16 fixed point along the span, the texel clamped to what may be read.
        auto fixed = [](double v) { return static_cast<std::int64_t>(std::floor(v * 65536.0)); };
        std::int64_t s = fixed(m[0] * (x0 + 0.5) + sb);
        std::int64_t t = fixed(m[3] * (x0 + 0.5) + tb);
        // Rounding the step down loses under 1/65536 texel per pixel, about 1/65 texel after 1000
        // pixels. That drift is why the span's ends are checked below.
        const std::int64_t ds = fixed(m[0]);
        const std::int64_t dt = fixed(m[3]);
        // The span's ends inside what may be read, so every texel between is too (the ends
        // can only stray onto the transparent margin, by rounding).
        auto readable = [&](std::int64_t u, std::int64_t v) {
            const auto tx = static_cast<int>(u >> 16);
            const auto ty = static_cast<int>(v >> 16);
            return tx >= minX && tx <= maxX && ty >= minY && ty <= maxY;
        };
        // s and t advance together with x0, since the loops below take them as the position of
        // pixel x0.
        while (x0 < x1 && !readable(s, t)) {
            ++x0;
            s += ds;
            t += dt;
        }
        while (x1 > x0 && !readable(s + ds * (x1 - 1 - x0), t + dt * (x1 - 1 - x0))) --x1;
        std::uint32_t* row = m_pixels.data() + static_cast<std::ptrdiff_t>(y) * m_w;
        // No branch per pixel (art mixes opaque, clear and soft pixels unpredictably): a
        // clear texel over a pixel leaves it, an opaque one replaces it.
        auto span = [&](auto blendTexel) {
            for (int x = x0; x < x1; ++x, s += ds, t += dt) {
                row[x] = blendTexel(texels[(t >> 16) * stride + (s >> 16)], row[x]);
            }
        };
        if (additive) {
            span([a](std::uint32_t p, std::uint32_t d) { return add(scalePixel(p, a), d); });
        } else if (a == 255) {
#if defined(__SSE2__)
            // Four pixels at a time: the texels gathered, blended as pixman blends.
            const __m128i zero = _mm_setzero_si128();
            const __m128i ff = _mm_set1_epi16(0xff);
            const __m128i half = _mm_set1_epi16(0x80);
            auto times = [&](__m128i d, __m128i ia) {
                const __m128i v = _mm_add_epi16(_mm_mullo_epi16(d, ia), half);
                return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
            };
            int x = x0;
            // The position is stepped once per texel, so the scalar loop for the last one to three
            // pixels carries on from the same s and t.
            for (; x + 4 <= x1; x += 4) {
                std::uint32_t p[4];
                for (std::uint32_t& texel : p) {
                    texel = texels[(t >> 16) * stride + (s >> 16)];
                    s += ds;
                    t += dt;
                }
                const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                auto* at = reinterpret_cast<__m128i*>(row + x);
                const __m128i dst = _mm_loadu_si128(at);
                const __m128i slo = _mm_unpacklo_epi8(src, zero);
                const __m128i shi = _mm_unpackhi_epi8(src, zero);
                // Copies each pixel's alpha word over its four channels; XOR with 0xff then gives
                // 255 - alpha.
                const __m128i alo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(slo, 0xff), 0xff);
                const __m128i ahi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(shi, 0xff), 0xff);
                const __m128i kept =
                    _mm_packus_epi16(times(_mm_unpacklo_epi8(dst, zero), _mm_xor_si128(alo, ff)),
                                     times(_mm_unpackhi_epi8(dst, zero), _mm_xor_si128(ahi, ff)));
                // A byte addition without saturation is enough, for the same reason as in over().
                _mm_storeu_si128(at, _mm_add_epi8(src, kept));
            }
            for (; x < x1; ++x, s += ds, t += dt) {
                row[x] = over(texels[(t >> 16) * stride + (s >> 16)], row[x]);
            }
#else
            span([](std::uint32_t p, std::uint32_t d) { return over(p, d); });
#endif
        } else {
            // Opacity scales the texel's alpha along with its colours first, so over() keeps the
            // right share of the frame.
            span([a](std::uint32_t p, std::uint32_t d) { return over(scalePixel(p, a), d); });
        }
    }
}

bool Compositor::stretch(const std::uint8_t* rgba, int pitch, PixelRect src, int dw, int dh,
                         PixelRect part, bool flipX, bool flipY, const std::uint8_t tint[3],
                         std::uint32_t* out, int outStride, StretchAxis& xs, StretchAxis& ys) {
    // Nothing is written here, so no pixel contradicts the opaque answer.
    if (src.empty() || dw <= 0 || dh <= 0 || part.empty()) return true;
    // A mirrored picture is the stretched one read backwards: plan the columns (rows) it
    // reads, then walk them in the other direction.
    const int fromX = flipX ? dw - part.x - part.w : part.x;
    // For a picture 10 high, mirrored rows 0 to 3 come from planned rows 6 to 9, and the loop
    // below starts with row 9.
    const int fromY = flipY ? dh - part.y - part.h : part.y;
    planAxis(src.w, dw, fromX, part.w, xs);
    planAxis(src.h, dh, fromY, part.h, ys);
    // At equal size each planned position falls exactly on a texel with weight 0, so reading the
    // first one alone gives the same result.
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
                    // Each pair of weights adds up to 128, so the two passes scale by 128 * 128
                    // and the shift by 14 undoes both. Between 0 and 200 with wx = 32 and wy = 0
                    // the result is 32 * 25600 >> 14 = 50.
                    const std::uint32_t left = (128 - wy) * a0[k] + wy * b0[k];
                    const std::uint32_t right = (128 - wy) * a1[k] + wy * b1[k];
                    c[k] = ((128 - wx) * left + wx * right) >> 14;
                }
            }
            // Tinting rounds down and leaves alpha alone. It works on straight colours, so it has
            // to come before the premultiplication.
            if (tinted) {
                c[0] = c[0] * tr / 255;
                c[1] = c[1] * tg / 255;
                c[2] = c[2] * tb / 255;
            }
            const std::uint32_t a = c[3];
            // The AND keeps all eight bits set only while every alpha so far was 255.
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
