#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/platform/sdl/SdlBlockPool.hpp"
#include "engine/platform/sdl/SdlCopyPages.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

/// Counters of the last frame's SDL work (tests and benchmarks read them).
struct SdlFrameStats {
    int quads = 0;          // quads submitted
    int geometryCalls = 0;  // SDL_RenderGeometry calls (one per batch)
    int blits = 0;          // axis-aligned textured quads drawn with one SDL_RenderCopyF
    int scaledCopies = 0;   // of those, blits from a pre-scaled copy (software renderer)
    int stretched = 0;      // of those, stretched into the scratch texture first
    int copiesMade = 0;     // pre-scaled copies made
    int fills = 0;          // axis-aligned solid quads drawn with one SDL_RenderFillRectF
    int uploads = 0;        // textures (re)uploaded
};

/// Owning handles for SDL objects, so ownership shows in the types.
struct SdlSurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SdlSurfacePtr = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;

/// The engine's renderer on SDL_Renderer. Quads arrive in canvas units (y up) and are
/// mapped to output pixels with one uniform scale, centred (a resized window keeps the
/// canvas' proportions and shows bars instead of stretching). Consecutive quads with the
/// same texture and blend mode go out as one SDL_RenderGeometry call of interleaved
/// SDL_Vertex data. An exactly axis-aligned, unmirrored quad with four identical colours
/// is drawn as one blit (or fill) instead, which is the software renderer's fastest path.
/// Rotated quads always go through geometry: SDL_RenderCopyEx's software path allocates
/// a surface per call.
///
/// Textures are uploaded lazily from Texture::pixels() on first use and again whenever the
/// texture's generation changes or after invalidateTextures(). The renderer reads the
/// pixels in place: they must stay put while the generation holds.
///
/// SDL's software renderer allocates, zeroes and fills a temporary surface for every
/// blended, linearly filtered blit that changes size (nearly all of them at window scales
/// other than 1). So on the software renderer no blit is ever scaled by SDL:
/// - a picture shown at a new size is stretched with the same linear filter into a scratch
///   texture kept for the purpose, and blitted 1:1 from there;
/// - one a node shows at the same size two frames running, or that comes back at a size
///   within ten seconds (a flip-book, a pulse), gets a pre-scaled copy, blitted 1:1 (and,
///   when opaque, copied rather than blended) from then on. A copy keeps only the part of
///   the picture that is not fully transparent. Copies live on pages made once with the
///   renderer (SdlCopyPages), so making one mid-scene allocates nothing; when the pages
///   are full the least recently used page is emptied. Copies unused for ten seconds of
///   frames are dropped.
/// Either way the pixels are the ones SDL's own scaled blit makes. A quad drawn as
/// geometry (turned, sheared) samples a copy too: the texels it covers, unscaled, with a
/// transparent border, on a page, so a picture first turned mid-scene needs no texture of
/// its own. Every SDL texture it
/// blits from keeps one blit state (SDL allocates whenever a surface's modulation or blend
/// mode switches), so steady frames allocate nothing at all. Off-screen, translucent solid
/// fills are blended by the renderer itself, to the same pixels as SDL's fill and several
/// times faster.
class SdlRenderer final : public Renderer {
public:
    /// Window mode: the accelerated renderer (vsync when asked), falling back to SDL's
    /// software renderer for the window when no accelerated one exists. Null on failure.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window, bool vsync);
    /// Headless: the software renderer drawing into an off-screen surface of this size,
    /// so pictures are the same pixels on every machine. Needs no video subsystem.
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
    void setClearColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) { m_clear = {r, g, b, 255}; }
    /// On: every scaled blit and translucent fill is left to SDL, as before copies, the
    /// scratch and the own fill existed (slow, and it allocates per blit). The reference
    /// pictures are compared against.
    void setSdlReference(bool on) { m_sdlReference = on; }
    /// Off by default in headless mode; presenting a surface target is pointless.
    void setPresentEnabled(bool on) { m_present = on; }

    /// Window (output) pixels, origin top-left, to canvas units (origin bottom-left),
    /// using the mapping of the last frame begun (or of the output size when none was).
    [[nodiscard]] Vec2 canvasFromPixels(float px, float py) const;
    /// Canvas units to output pixels (origin top-left).
    [[nodiscard]] Vec2 pixelsFromCanvas(Vec2 canvas) const;

    /// The pixels of the last frame drawn, as 24-bit RGB. In headless mode they are read
    /// from the off-screen surface; in a window `redraw` must draw the frame again (the
    /// back buffer is undefined after presenting) and the pixels are read before the
    /// present. Null when reading fails.
    [[nodiscard]] SdlSurfacePtr capture(const std::function<void()>& redraw);
    /// capture() written as a PNG. False (logged) on failure.
    bool saveScreenshot(const std::filesystem::path& file, const std::function<void()>& redraw);

    [[nodiscard]] bool isOffscreen() const { return m_target != nullptr; }
    [[nodiscard]] SDL_Renderer* sdlRenderer() const { return m_renderer; }
    [[nodiscard]] const SdlFrameStats& lastFrameStats() const { return m_lastStats; }
    [[nodiscard]] int outputWidth() const { return m_outW; }
    [[nodiscard]] int outputHeight() const { return m_outH; }
    /// Number of textures currently uploaded.
    [[nodiscard]] std::size_t uploadedTextures() const { return m_uploads.size(); }
    /// Pre-scaled copies currently kept (software renderer).
    [[nodiscard]] std::size_t scaledCopies() const;
    /// Their pixels, in bytes; never above scaledCopyBudget().
    [[nodiscard]] std::size_t scaledCopyBytes() const;
    /// Bytes of the pages the copies live on, all made with the renderer.
    [[nodiscard]] std::size_t scaledCopyBudget() const;
    /// Bytes of the scratch surface and textures that changing sizes are stretched through.
    [[nodiscard]] std::size_t scratchBytes() const;

private:
    /// One uploaded texture. Texture::backendHandle points at it so the hot path finds the
    /// upload without a lookup.
    struct Upload {
        SdlRenderer* owner = nullptr;
        int width = 0;
        int height = 0;
        // The texture's own RGBA pixels (no copy): what copies and the scratch are
        // stretched from.
        const std::uint8_t* rgba = nullptr;
        // The whole picture as an SDL texture holding the current pixels. On the software
        // renderer it is made only when a turned or sheared quad's texels do not fit on a
        // page; everything else is drawn from copies and the scratch, and a big sheet is
        // not converted and copied twice on the frame it first shows.
        SDL_Texture* texture = nullptr;  // owned
        bool uploaded = false;
        // SDL state last set on the texture, so unchanged state costs no call
        SDL_Color mod{255, 255, 255, 255};
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    };
    struct ScaledKey {
        const Upload* upload;
        int sx, sy, sw, sh;  // source rectangle in texture pixels
        int dw, dh;          // size on the output
        // Separate copies per blit state (see SdlCopyPages).
        bool tinted, translucent;
        SDL_BlendMode mode;
        bool flipX, flipY;  // mirrored
        // Not scaled: the texels a turned quad samples, with a transparent border, drawn
        // from its page as geometry.
        bool turned;
        bool operator==(const ScaledKey&) const = default;
    };
    struct ScaledKeyHash {
        std::size_t operator()(const ScaledKey& k) const;
    };
    struct ScaledCopy {
        SdlCopyPages::Slot slot;  // page -1: nothing kept
        // Within the dw x dh picture: the part that is not fully transparent, and of it the
        // part kept, what was on the output when the copy was made (a background
        // overhanging the screen keeps only what shows).
        SDL_Rect visible{};
        SDL_Rect kept{};
        std::uint64_t lastFrame = 0;
        int lastX = 0, lastY = 0;                   // where it was last drawn
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;  // what it is blitted in
    };
    using ScaledMap =
        std::unordered_map<ScaledKey, ScaledCopy, ScaledKeyHash, std::equal_to<ScaledKey>,
                           SdlPoolAllocator<std::pair<const ScaledKey, ScaledCopy>>>;
    using UploadMap =
        std::unordered_map<Texture*, Upload, std::hash<Texture*>, std::equal_to<Texture*>,
                           SdlPoolAllocator<std::pair<Texture* const, Upload>>>;
    /// What a node's n-th quad of a frame last showed, to tell a picture that holds from
    /// one that changes every frame or two (a zoom, a flip-book animation). A fixed table:
    /// a collision only costs a stretch or a copy that could have been spared.
    struct LastDraw {
        const void* source = nullptr;
        int ordinal = 0;
        const Upload* upload = nullptr;
        int sx = 0, sy = 0, sw = 0, sh = 0;
        int dw = 0, dh = 0;
        std::uint64_t frame = 0;
        int heldFrames = 0;  // consecutive frames it has shown this
    };
    SdlRenderer(SDL_Renderer* renderer, SdlSurfacePtr target);

    void updateMapping(Size canvas);
    Upload* uploadFor(const Texture& texture);
    /// Makes the upload's SDL texture hold the current pixels. False (logged) on failure.
    bool uploadPixels(Upload& up);
    void releaseUpload(Texture& texture);
    void releaseAllUploads();
    void flush();
    bool drawAxisAligned(Upload* upload, const Quad& q, BlendMode blend, const void* source);
    /// Draws `src` of the upload scaled to `dst` without SDL scaling: from a pre-scaled copy
    /// or through the scratch texture. False when neither can be had.
    bool drawScaled(Upload* up, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color mod,
                    SDL_BlendMode mode, const void* source, bool flipX = false, bool flipY = false);
    /// Whether a pre-scaled copy of `key` is worth making: the node has shown it for two
    /// frames running, or it was shown within the last ten seconds (a flip-book's pictures
    /// come round again). Records what is shown.
    bool worthACopy(const void* source, const ScaledKey& key);
    /// A new pre-scaled copy for `key` drawn at `dst`, or null (no room on the pages).
    ScaledCopy* makeScaledCopy(Upload* up, const ScaledKey& key, const SDL_FRect& dst);
    /// The part of a picture drawn at `dst` that lands on the output, in its own pixels.
    [[nodiscard]] SDL_Rect onOutput(const SDL_FRect& dst) const;
    /// `src` of the upload stretched to `dw` x `dh`: RGBA rows at `pixels`, `pitch` apart
    /// (the picture itself when the size is the same, else the RGBA scratch).
    bool stretch(Upload* up, const SDL_Rect& src, int dw, int dh, bool flipX, bool flipY,
                 const std::uint8_t*& pixels, int& pitch);
    /// `src` stretched to `dw` x `dh` into the RGBA scratch.
    bool stretchInto(Upload* up, const SDL_Rect& src, int dw, int dh);
    /// The scratch texture blitted in `blitClass`, holding at least w x h, made the first
    /// time that class is needed.
    SDL_Texture* scratchFor(int blitClass, int w, int h);
    /// Has SDL map `t` for blits in `blitClass` now (none: as blended).
    void primeFor(SDL_Texture* t, int blitClass);
    bool ensureScratch(int w, int h);
    /// A slot of w x h on the pages, emptying the least recently used page (never one
    /// drawn from in this frame) when none is free.
    SdlCopyPages::Slot slotFor(int w, int h, int blitClass);
    /// Software renderer: the page copy a quad that is not drawn as a blit samples from,
    /// made the first time it is needed, or null (the whole picture's texture is drawn).
    /// `key` is set to its key.
    const ScaledCopy* turnedCopy(Upload* up, const Quad& q, BlendMode blend, ScaledKey& key);
    /// Texture coordinates of the copy's picture mapped onto its page, so that SDL samples
    /// the texels it would have sampled from the picture.
    void mapOntoPage(const Upload& up, const ScaledKey& key, const ScaledCopy& copy,
                     SDL_Vertex* vertices, int count) const;
    /// A copy the renderer blits itself: opaque rows copied onto the off-screen surface.
    void copyOpaque(const ScaledCopy& copy, const SDL_FRect& dst);
    /// Whether pages and the scratch are blitted through the blit-state views.
    [[nodiscard]] bool ownBlits() const { return m_blitViews[0] != nullptr; }
    /// Headless: ARGB rows (w x h, `pitch` apart) blitted 1:1 onto the off-screen surface at
    /// `to` by SDL's blitter, through the view of the blit state `c` and `mode` make.
    void blitThroughView(const std::uint8_t* pixels, int pitch, int w, int h, SDL_Color c,
                         SDL_BlendMode mode, const SDL_FRect& to);
    /// The frame's clear, if nothing has been drawn yet.
    void clearIfPending();
    void dropScaledCopy(ScaledMap::iterator it);
    /// A translucent solid rectangle blended straight into the off-screen surface.
    void blendFill(const SDL_FRect& dst, SDL_Color c);
    void dropScaledCopies(const Upload* up);  // null: all
    void dropStaleScaledCopies();
    static void onTextureDestroyed(Texture& texture);

    SDL_Renderer* m_renderer;
    SdlSurfacePtr m_target;  // headless only
    bool m_present;
    SDL_Color m_clear{0, 0, 0, 255};

    // canvas -> output pixels
    Size m_canvas{320, 480};
    float m_scale = 1.0f;
    float m_offX = 0.0f;
    float m_offY = 0.0f;
    int m_outW = 0;
    int m_outH = 0;
    SDL_Rect m_visible{};  // of the output: all of it, or the canvas between bars
    bool m_clearPending = false;

    // the open batch
    std::vector<SDL_Vertex> m_vertices;
    std::vector<int> m_indices;
    SDL_Texture* m_batchTexture = nullptr;
    BlendMode m_batchBlend = BlendMode::Alpha;
    int m_batchPage = -1;  // the page the batch draws from, if it is one

    // The two tables' nodes, made with the renderer: adding an upload or a copy mid-scene
    // allocates nothing.
    SdlBlockPool m_tableNodes;
    UploadMap m_uploads;
    bool m_software = false;
    bool m_sdlReference = false;
    std::uint64_t m_frameNumber = 0;
    std::unique_ptr<SdlCopyPages> m_pages;  // software renderer only
    ScaledMap m_scaled;
    std::vector<LastDraw> m_lastDraws;
    struct Sighting {
        ScaledKey key{};
        std::uint64_t frame = 0;
    };
    std::vector<Sighting> m_sightings;   // a fixed table, like m_lastDraws
    const void* m_lastSource = nullptr;  // of the quad before, and how many it has sent
    int m_sourceOrdinal = 0;
    SdlSurfacePtr m_scratchRgba;  // what is stretched into, then converted
    // one streaming texture per blit class, made when first needed
    struct ScratchTexture {
        SDL_Texture* texture = nullptr;  // owned
        int w = 0, h = 0;
    };
    std::array<ScratchTexture, SdlCopyPages::kClasses> m_scratchTextures{};
    int m_scratchW = 0;
    int m_scratchH = 0;
    SdlSurfacePtr m_view;  // aimed at an upload's pixels to stretch from
    // Headless: SDL keeps a blit mapping per surface and allocates whenever it is made
    // again (a modulation or blend mode switching on or off). So pages and the scratch are
    // blitted through one surface per blit state, mapped once when the renderer is made
    // and aimed at the pixels of each blit: no page or scratch ever switches state.
    std::array<SdlSurfacePtr, SdlCopyPages::kClasses> m_blitViews;
    SdlSurfacePtr m_scratchArgb;  // headless: what a stretch is converted into and blitted from
    SDL_Rect m_clip{};            // the bars' clip of this frame, when m_clipped
    bool m_clipped = false;
    SdlFrameStats m_stats;
    SdlFrameStats m_lastStats;
    bool m_capturing = false;
    SdlSurfacePtr m_captured;
};

}  // namespace engine
