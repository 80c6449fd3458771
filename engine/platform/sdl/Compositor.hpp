#pragma once

#include <pixman.h>

#include <cstdint>
#include <vector>

#include "engine/render/Renderer.hpp"

namespace engine {

/// A rectangle of output or picture pixels.
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    [[nodiscard]] bool empty() const { return w <= 0 || h <= 0; }
    bool operator==(const PixelRect&) const = default;
};

/// The overlap of two rectangles (empty when none).
PixelRect meet(const PixelRect& a, const PixelRect& b);

/// Owning handle of a pixman image.
struct PixmanImage {
    pixman_image_t* image = nullptr;
    PixmanImage() = default;
    explicit PixmanImage(pixman_image_t* i) : image(i) {}
    ~PixmanImage() { reset(); }
    PixmanImage(PixmanImage&& o) noexcept : image(o.image) { o.image = nullptr; }
    PixmanImage& operator=(PixmanImage&& o) noexcept;
    PixmanImage(const PixmanImage&) = delete;
    PixmanImage& operator=(const PixmanImage&) = delete;
    void reset(pixman_image_t* i = nullptr);
};

/// Where stretched texels come from: per output column (or row), the two texels mixed and
/// the weight of the second, in 1/128ths.
struct StretchAxis {
    std::vector<int> first;
    std::vector<int> second;
    std::vector<int> weight;
};

/// The frame in software: one premultiplied ARGB buffer of the output's size, drawn with
/// pixman (solid fills, 1:1 and affine compositing with a constant opacity, alpha or
/// additive). Nothing is allocated until the first frame begins; from then on drawing
/// allocates nothing. Every operation stays inside the rectangle `begin` allows.
class Compositor {
public:
    Compositor(int width, int height) : m_w(width), m_h(height) {}

    /// A new output size; the frame is made again on the next begin.
    void resize(int width, int height);
    [[nodiscard]] int width() const { return m_w; }
    [[nodiscard]] int height() const { return m_h; }

    /// Starts a frame that may draw inside `visible` and is cleared to `clearRgb`
    /// (0xRRGGBB, the whole output) before anything lands on it. False when the frame's
    /// pixels cannot be had.
    bool begin(PixelRect visible, std::uint32_t clearRgb);
    /// Ends the frame (clears it if nothing was drawn).
    void finish() { clearIfPending(false); }
    [[nodiscard]] bool hasFrame() const { return m_frame.image != nullptr; }
    /// The last frame's pixels, ARGB8888 words, `width()` to a row.
    [[nodiscard]] const std::uint32_t* pixels() const { return m_pixels.data(); }

    /// A straight-alpha colour over `dst`.
    void fill(PixelRect dst, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a,
              BlendMode blend);
    /// Premultiplied `source` pixels from (sx, sy) onto `dst` unscaled, at opacity `alpha`.
    /// `opaque`: every source pixel is, so a plain copy does for full opacity.
    void blit(pixman_image_t* source, int sx, int sy, PixelRect dst, std::uint8_t alpha,
              BlendMode blend, bool opaque);
    /// Premultiplied texels (rows `stride` words apart, `bounds` the rectangle that may be
    /// read: the texels and the transparent margin round them) onto the output pixels of
    /// `box` whose centre (x + 0.5, y + 0.5) maps through `toSource` (s = m[0] x + m[1] y +
    /// m[2], t = m[3] x + m[4] y + m[5]) into `inside`, each taking the texel its centre lands
    /// in, at opacity `alpha`. Only the pixels of the turned picture are visited: a turned
    /// sprite costs about what the same sprite upright does.
    void blitTurned(const std::uint32_t* texels, int stride, PixelRect bounds, PixelRect inside,
                    const double toSource[6], PixelRect box, std::uint8_t alpha, BlendMode blend);

    /// A premultiplied image of the output's size for one draw's pixels, made on first use.
    [[nodiscard]] pixman_image_t* scratch();
    [[nodiscard]] std::uint32_t* scratchPixels() { return m_scratchPixels.data(); }
    /// Bytes of the frame and the scratch.
    [[nodiscard]] std::size_t bytes() const {
        return (m_pixels.size() + m_scratchPixels.size()) * sizeof(std::uint32_t);
    }

    /// Texels `src` of straight RGBA rows (`pitch` bytes apart) stretched to dw x dh with
    /// linear filtering (texel centres weighed in 1/128ths, edges held, as SDL's and
    /// pixman's bilinear scaling do), mirrored as asked; the part `part` of that picture is
    /// written to `out` (`outStride` words a row) as premultiplied ARGB, each colour
    /// channel times `tint` / 255. Reads no texel outside `src`. Returns whether every
    /// pixel written is opaque.
    static bool stretch(const std::uint8_t* rgba, int pitch, PixelRect src, int dw, int dh,
                        PixelRect part, bool flipX, bool flipY, const std::uint8_t tint[3],
                        std::uint32_t* out, int outStride, StretchAxis& xs, StretchAxis& ys);

private:
    void clearIfPending(bool covered);
    pixman_image_t* solid(std::uint32_t argb);
    pixman_image_t* opacity(std::uint8_t alpha);

    int m_w;
    int m_h;
    std::vector<std::uint32_t> m_pixels;
    PixmanImage m_frame;
    PixelRect m_visible{};
    std::uint32_t m_clear = 0;
    bool m_clearPending = false;
    // 1x1 repeating images pixman takes for a solid colour and a constant mask; their
    // pixel is set per draw, so no draw makes an image.
    std::uint32_t m_solidPixel = 0;
    std::uint32_t m_maskPixel = 0;
    PixmanImage m_solid;
    PixmanImage m_mask;
    std::vector<std::uint32_t> m_scratchPixels;
    PixmanImage m_scratch;
};

}  // namespace engine
