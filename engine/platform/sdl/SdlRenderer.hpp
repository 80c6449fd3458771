#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/platform/sdl/Compositor.hpp"
#include "engine/platform/sdl/CopyShelves.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

/// Counters of the last frame's drawing (tests and benchmarks read them).
struct SdlFrameStats {
    int quads = 0;         // quads submitted
    int blits = 0;         // upright pictures drawn
    int transformed = 0;   // pictures drawn through an affine transform (turned, sheared)
    int scaledCopies = 0;  // upright pictures drawn from a kept copy at their size
    int stretched = 0;     // upright pictures stretched for this draw alone
    int copiesMade = 0;    // copies made (kept sizes and turned pictures' texels)
    int fills = 0;         // solid rectangles
    int uploads = 0;       // textures taken on (first use or new pixels)
};

/// Owning handles for SDL objects, so ownership shows in the types.
struct SdlSurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SdlSurfacePtr = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;

/// The engine's renderer: every frame is drawn in software by a Compositor into one buffer
/// of the output's size, which a window shows as one streaming texture (one upload a frame)
/// and a headless run keeps for its screenshots, so pictures are the same pixels on every
/// machine. Quads arrive in canvas units (y up) and are mapped to output pixels with one
/// uniform scale, centred (a resized window keeps the canvas' proportions and shows bars).
///
/// An upright quad of one colour is a picture stretched with SDL's linear filter (the
/// texels it shows, never any outside the texture); one a picture keeps at a size for two
/// draws running gets a copy at that size, drawn 1:1 from then on. Any other quad (turned,
/// sheared) is drawn through an affine transform from a copy of the texels it covers with a
/// transparent border. Upright copies are packed on pages made with the first frame
/// (CopyShelves), so making one allocates nothing; copies go with their picture, or after
/// ten seconds unused, or when their page is emptied for newer ones. Nothing is made for
/// drawing until the first frame is drawn, and steady frames allocate nothing.
///
/// The renderer reads a texture's pixels in place: they must stay put while the texture's
/// generation holds.
class SdlRenderer final : public Renderer {
public:
    /// Window mode: SDL's renderer for the window (accelerated when there is one, vsync when
    /// asked) shows the frames. Null on failure.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window, bool vsync);
    /// Headless: frames of this size kept in memory. Needs no video subsystem.
    static std::unique_ptr<SdlRenderer> createOffscreen(int widthPx, int heightPx);

    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void beginFrame(Size canvas) override;
    void drawQuad(const Texture* texture, const Quad& quad, BlendMode blend,
                  const void* source) override;
    void endFrame() override;
    void invalidateTextures() override;

    /// Colour the frame is cleared to (outside the canvas too).
    void setClearColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        m_clear = (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
    }
    /// Off by default in headless mode, where there is nothing to present to.
    void setPresentEnabled(bool on) { m_present = on && m_renderer != nullptr; }

    /// Window (output) pixels, origin top-left, to canvas units (origin bottom-left),
    /// using the mapping of the last frame begun (or of the output size when none was).
    [[nodiscard]] Vec2 canvasFromPixels(float px, float py) const;
    /// Canvas units to output pixels (origin top-left).
    [[nodiscard]] Vec2 pixelsFromCanvas(Vec2 canvas) const;

    /// The pixels of the last frame drawn, as 24-bit RGB; `redraw`, when given, draws the
    /// frame first. Null when there is no frame to read.
    [[nodiscard]] SdlSurfacePtr capture(const std::function<void()>& redraw);
    /// capture() written as a PNG. False (logged) on failure.
    bool saveScreenshot(const std::filesystem::path& file, const std::function<void()>& redraw);

    [[nodiscard]] bool isOffscreen() const { return m_renderer == nullptr; }
    /// The window's SDL renderer (null headless).
    [[nodiscard]] SDL_Renderer* sdlRenderer() const { return m_renderer; }
    [[nodiscard]] const SdlFrameStats& lastFrameStats() const { return m_lastStats; }
    [[nodiscard]] int outputWidth() const { return m_compositor.width(); }
    [[nodiscard]] int outputHeight() const { return m_compositor.height(); }
    /// Number of textures currently taken on.
    [[nodiscard]] std::size_t uploadedTextures() const { return m_liveUploads; }
    /// Copies currently kept.
    [[nodiscard]] std::size_t scaledCopies() const;
    /// Their pixels, in bytes; never above scaledCopyBudget().
    [[nodiscard]] std::size_t scaledCopyBytes() const;
    /// Most bytes the copies may hold: the shelves' pages (sixteen outputs' worth, 16 to
    /// 192 MB) and a quarter of that for turned pictures' texels.
    [[nodiscard]] std::size_t scaledCopyBudget() const;
    /// Bytes of the frame and of the scratch pictures are stretched into for one draw.
    [[nodiscard]] std::size_t scratchBytes() const { return m_compositor.bytes(); }

private:
    /// What a copy holds: texels `src`, either stretched to dw x dh and mirrored as asked,
    /// or (turned) unscaled with a transparent border; each colour channel times the tint.
    struct CopyKey {
        int sx = 0, sy = 0, sw = 0, sh = 0;
        int dw = 0, dh = 0;
        bool flipX = false, flipY = false, turned = false;
        std::uint8_t tint[3] = {255, 255, 255};
        bool operator==(const CopyKey& o) const;
    };
    struct Upload;
    /// A slot of the copy pool. A free slot (no owner) keeps its pixels for the next copy.
    struct Copy {
        Upload* owner = nullptr;
        CopyKey key;
        bool opaque = false;
        std::uint64_t lastFrame = 0;
        // A turned picture too big for a page: its texels here, premultiplied ARGB, `capW`
        // words a row.
        std::vector<std::uint32_t> pixels;
        int capW = 0, capH = 0;
        CopyShelves::Place place;  // its place on the shelves (page -1: none)
        PixelRect part;            // upright: the part kept, within the picture on the output
        int margin = 0;            // turned: transparent texels round the picture's, each side
    };
    /// One texture taken on. Texture::backendHandle points at it so the hot path finds it
    /// without a lookup.
    struct Upload {
        SdlRenderer* owner = nullptr;
        Texture* texture = nullptr;  // null: a free slot
        int width = 0;
        int height = 0;
        const std::uint8_t* rgba = nullptr;  // the texture's own straight RGBA pixels
        int copies = 0;                      // copies kept
    };
    /// An upright picture drawn without a copy, and when: drawn so again, it gets one.
    struct Seen {
        const Upload* upload = nullptr;
        CopyKey key;
        std::uint64_t frame = 0;
    };

    SdlRenderer(SDL_Renderer* renderer, int widthPx, int heightPx);

    void updateMapping(Size canvas);
    Upload* uploadFor(const Texture& texture);
    void releaseUpload(Texture& texture);
    void releaseAllUploads();
    static void onTextureDestroyed(Texture& texture);
    /// Makes the pools, the first time something is drawn.
    void makePools();
    /// Frees the slot for another copy (its pixels stay); `freeStorage` lets them go too.
    void dropCopy(int slot, bool freeStorage);
    /// Where the copy of `key` is, or would be, in the lookup table.
    [[nodiscard]] std::size_t cellOf(const Upload* up, const CopyKey& key) const;
    [[nodiscard]] int findCopy(const Upload* up, const CopyKey& key) const;
    void dropStaleCopies();
    void dropCopiesOf(const Upload* up);
    /// The copy of `key` kept with the upload; for an upright picture (`keepNew` false)
    /// made only once the same key was drawn before. Null when the picture is to be drawn
    /// without one (stretched for this draw alone, or, turned, not at all: no room).
    const Copy* copyFor(Upload& up, const CopyKey& key, bool keepNew, int margin = 0);
    /// A pool slot for a new copy of the upload, holding at least w x h; -1 when the
    /// budget has no room.
    int slotFor(int w, int h, bool turned);
    /// The part of an upright copy's picture on the output that is not fully transparent.
    [[nodiscard]] PixelRect visiblePart(const Upload& up, const CopyKey& key) const;
    void drawUpright(Upload* up, const Quad& q, BlendMode blend);
    void drawTransformed(Upload& up, const Quad& q, BlendMode blend);
    /// Shows the window's frame (window mode).
    void present();

    SDL_Renderer* m_renderer;         // the window's; null headless
    SDL_Texture* m_stream = nullptr;  // the frame's texture in a window, owned
    int m_streamW = 0, m_streamH = 0;
    bool m_present;
    std::uint32_t m_clear = 0;
    Compositor m_compositor;
    bool m_drawing = false;  // between a frame's begin and end, with pixels to draw on

    // canvas -> output pixels
    Size m_canvas{320, 480};
    float m_scale = 1.0f;
    float m_offX = 0.0f;
    float m_offY = 0.0f;
    PixelRect m_visible{};  // of the output: all of it, or the canvas between bars

    // Pools made when the first frame is drawn, so a picture first shown mid-scene and its
    // copies take slots instead of allocating. Uploads never move (Texture points at them).
    std::deque<Upload> m_uploads;
    std::vector<Upload*> m_freeUploads;
    std::size_t m_liveUploads = 0;
    std::vector<Copy> m_copies;
    std::vector<int> m_table;     // copy slots by owner and key, open addressing, -1: empty
    std::vector<Seen> m_seen;     // by owner and key, one per cell
    CopyShelves m_shelves;        // upright copies' pixels
    std::size_t m_copyBytes = 0;  // turned copies' pixels
    std::uint64_t m_frameNumber = 0;
    StretchAxis m_columns;
    StretchAxis m_rows;
    SdlFrameStats m_stats;
    SdlFrameStats m_lastStats;
};

}  // namespace engine
