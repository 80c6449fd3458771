// The frames the renderer draws against the ones SDL's own software renderer draws from the
// same quads (its scaled blits and its triangles), frame by frame, with the game's art at the
// window sizes people play at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/ImageDecoder.hpp"
#include "engine/assets/Texture.hpp"
#include "engine/assets/TextureCache.hpp"
#include "engine/platform/sdl/SdlRenderer.hpp"
#include "tests/sdl/TestQuads.hpp"

using namespace engine;

namespace {

Texture* load(const std::string& name) {
    auto image = ImageDecoder::decodePng(std::filesystem::path(FT_RESOURCES_DIR) / name);
    if (!image) return nullptr;
    return new Texture(name, image->width, image->height, std::move(image->rgba));
}

using ft_test::quad;
using ft_test::turned;

struct Difference {
    int largest = 0;   // of any channel of any pixel
    double share = 0;  // of pixels differing by more than the levels asked
};

int channelDifference(SDL_Surface* a, SDL_Surface* b, int x, int y) {
    const auto* pa = static_cast<const std::uint8_t*>(a->pixels) + y * a->pitch + x * 3;
    const auto* pb = static_cast<const std::uint8_t*>(b->pixels) + y * b->pitch + x * 3;
    int most = 0;
    for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(pa[c] - pb[c]));
    return most;
}

Difference compare(SDL_Surface* a, SDL_Surface* b, int over) {
    Difference d;
    long differing = 0;
    for (int y = 0; y < a->h; ++y) {
        for (int x = 0; x < a->w; ++x) {
            const int most = channelDifference(a, b, x, y);
            d.largest = std::max(d.largest, most);
            differing += most > over;
        }
    }
    d.share = static_cast<double>(differing) / (static_cast<double>(a->w) * a->h);
    return d;
}

/// SDL's software renderer drawing quads the plain way: upright pictures of whole texels as
/// scaled blits onto their rounded edges, everything else as two triangles.
class SdlReference {
public:
    SdlReference(int w, int h)
        : m_target(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
          m_renderer(SDL_CreateSoftwareRenderer(m_target.get())) {}
    ~SdlReference() {
        for (auto& [t, sdl] : m_textures) SDL_DestroyTexture(sdl);
        SDL_DestroyRenderer(m_renderer);
    }
    SdlReference(const SdlReference&) = delete;
    SdlReference& operator=(const SdlReference&) = delete;

    void beginFrame(Size canvas) {
        const float w = static_cast<float>(m_target->w);
        const float h = static_cast<float>(m_target->h);
        m_canvas = canvas;
        m_scale = std::min(w / canvas.width, h / canvas.height);
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
    }
    void drawQuad(Texture* t, const Quad& q, BlendMode blend, const void*) {
        // Big screens draw the tablet copy in the picture's place, as the game's renderer does.
        if (m_scale > TextureCache::kDetailScale) {
            t = const_cast<Texture*>(&TextureCache::shared().detailFor(*t));
        }
        SDL_Texture* sdl = textureOf(t);
        const SDL_BlendMode mode =
            blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        SDL_SetTextureBlendMode(sdl, mode);
        auto px = [&](const Vertex& v) {
            return SDL_FPoint{v.x * m_scale, (m_canvas.height - v.y) * m_scale};
        };
        const Vertex &bl = q[0], &br = q[1], &tl = q[2], &tr = q[3];
        auto whole = [](float uv, int size) {
            const float p = uv * static_cast<float>(size);
            return std::fabs(p - std::round(p)) < 1e-3f;
        };
        const bool upright = bl.y == br.y && tl.y == tr.y && bl.x == tl.x && br.x == tr.x &&
                             bl.u == tl.u && br.u == tr.u && bl.v == br.v && tl.v == tr.v &&
                             br.u > bl.u && bl.v > tl.v && whole(bl.u, t->pixelsWide()) &&
                             whole(br.u, t->pixelsWide()) && whole(tl.v, t->pixelsHigh()) &&
                             whole(bl.v, t->pixelsHigh());
        if (upright) {
            const SDL_FPoint a = px(tl);
            const SDL_FPoint b = px(br);
            const SDL_FRect dst{std::round(a.x), std::round(a.y), std::round(b.x) - std::round(a.x),
                                std::round(b.y) - std::round(a.y)};
            const SDL_Rect src{static_cast<int>(std::round(tl.u * t->pixelsWide())),
                               static_cast<int>(std::round(tl.v * t->pixelsHigh())),
                               static_cast<int>(std::round((br.u - tl.u) * t->pixelsWide())),
                               static_cast<int>(std::round((br.v - tl.v) * t->pixelsHigh()))};
            SDL_SetTextureColorMod(sdl, bl.r, bl.g, bl.b);
            SDL_SetTextureAlphaMod(sdl, bl.a);
            SDL_RenderCopyF(m_renderer, sdl, &src, &dst);
            return;
        }
        SDL_SetTextureColorMod(sdl, 255, 255, 255);
        SDL_SetTextureAlphaMod(sdl, 255);
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i) {
            const Vertex& c = q[static_cast<std::size_t>(i)];
            v[i] = {px(c), {c.r, c.g, c.b, c.a}, {c.u, c.v}};
        }
        const int idx[6] = {0, 1, 2, 2, 1, 3};
        SDL_RenderGeometry(m_renderer, sdl, v, 4, idx, 6);
    }
    void endFrame() { SDL_RenderFlush(m_renderer); }
    SdlSurfacePtr capture() {
        return SdlSurfacePtr(SDL_ConvertSurfaceFormat(m_target.get(), SDL_PIXELFORMAT_RGB24, 0));
    }

private:
    SDL_Texture* textureOf(Texture* t) {
        auto it = m_textures.find(t);
        if (it != m_textures.end()) return it->second;
        SDL_Texture* sdl =
            SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                              t->pixelsWide(), t->pixelsHigh());
        SDL_UpdateTexture(sdl, nullptr, t->pixels().data(), t->pixelsWide() * 4);
        SDL_SetTextureScaleMode(sdl, SDL_ScaleModeLinear);
        m_textures[t] = sdl;
        return sdl;
    }
    SdlSurfacePtr m_target;
    SDL_Renderer* m_renderer;
    Size m_canvas{320, 480};
    float m_scale = 1;
    std::map<Texture*, SDL_Texture*> m_textures;
};

}  // namespace

TEST(SdlRendererPixels, FramesMatchSdlsOwnScaledBlits) {
    const char* names[] = {
        "iphone/FTGames/RopeSkipping/bg.png",     "iphone/FTGames/RopeSkipping/ren1.png",
        "iphone/FTGames/RopeSkipping/jump1.png",  "iphone/FTGames/UICommon/bg.png",
        "iphone/FTGames/UICommon/blackNum_3.png", "iphone/FTGames/jiFenUi/tbar1.png",
        "iphone/FTGames/UICommon/blackNum_7.png", "iphone/FTGames/UICommon/blackNum_8.png"};
    // A texture lives on one renderer at a time, so each renderer has its own.
    std::vector<Texture*> mine, theirs;
    for (const char* n : names) {
        mine.push_back(load(n));
        theirs.push_back(load(n));
        ASSERT_TRUE(mine.back() && theirs.back()) << n;
    }
    const Size bgSize = mine[0]->contentSize();
    for (const auto& [w, h] : {std::pair{480, 800}, {768, 1024}, {1920, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        auto fast = SdlRenderer::createOffscreen(w, h);
        auto reference = std::make_unique<SdlReference>(w, h);
        ASSERT_TRUE(fast);
        const Size canvas{320.0f, 320.0f * static_cast<float>(h) / static_cast<float>(w)};
        const int nodes[13] = {};
        auto draw = [&](auto& r, const std::vector<Texture*>& t, int frameNo, bool withTurned) {
            r.beginFrame(canvas);
            // the game's background, scaled to cover the canvas and centred: it overhangs
            const float cover = std::max(320.0f / bgSize.width, canvas.height / bgSize.height);
            const float bw = bgSize.width * cover;
            const float bh = bgSize.height * cover;
            r.drawQuad(t[0], quad((320 - bw) / 2, (canvas.height - bh) / 2, bw, bh),
                       BlendMode::Alpha, &nodes[0]);
            const Size man = t[1]->contentSize();
            r.drawQuad(t[1], quad(100, 80, man.width, man.height), BlendMode::Alpha, &nodes[1]);
            const Size button = t[2]->contentSize();
            r.drawQuad(
                t[2], quad(20, 20, button.width * 0.9f, button.height * 0.9f, {200, 255, 200, 255}),
                BlendMode::Alpha, &nodes[2]);
            // a panel popping in: a new size every frame, then holding it
            const float pop = std::min(1.0f, 0.3f + 0.07f * static_cast<float>(frameNo));
            const Size panel = t[3]->contentSize();
            r.drawQuad(t[3],
                       quad(40, 150, panel.width * 0.7f * pop, panel.height * 0.5f * pop,
                            {255, 255, 255, 220}),
                       BlendMode::Alpha, &nodes[3]);
            // the left half of a digit, additive, over the man
            const Size digit = t[4]->contentSize();
            r.drawQuad(
                t[4],
                quad(120, 120, digit.width, digit.height * 2, {255, 255, 255, 255}, 0, 0, 0.5f, 1),
                BlendMode::Additive, &nodes[4]);
            // a bar filling up, cut inside a texel
            const float fill = 0.013f + 0.037f * static_cast<float>(frameNo);
            const Size bar = t[5]->contentSize();
            r.drawQuad(
                t[5],
                quad(48, 359, bar.width * fill, bar.height, {255, 255, 255, 255}, 0, 0, fill, 1),
                BlendMode::Alpha, &nodes[5]);
            // the man mirrored (a node scaled by -1), pulsing for a few frames then holding
            const float lean = 0.8f + 0.02f * static_cast<float>(std::min(frameNo, 6));
            r.drawQuad(t[1],
                       quad(190, 150, man.width * lean, man.height * lean, {255, 255, 255, 255}, 1,
                            0, 0, 1),
                       BlendMode::Alpha, &nodes[6]);
            // digits side by side at one size: their copies share a page's shelf edge to
            // edge, and a blit reaching past its own copy would show a neighbour's pixels
            for (int i = 0; i < 3; ++i) {
                const Size d = t[6 + i % 2]->contentSize();
                r.drawQuad(
                    t[6 + i % 2],
                    quad(200 + 14.0f * static_cast<float>(i), 420, d.width * 0.8f, d.height * 0.8f),
                    BlendMode::Alpha, &nodes[7 + i]);
            }
            // turned pictures: the man swaying, a digit spinning in additively and
            // translucent, and the right half of a digit (a frame of a sheet) turning
            // little by little, whose copies sit on a page beside other copies (never by a
            // whole quarter: SDL draws that as a rotated blit, the renderer as triangles)
            if (!withTurned) {
                r.endFrame();
                return;
            }
            r.drawQuad(t[1], turned(quad(60, 250, man.width, man.height), 25.0f + 3.0f * frameNo),
                       BlendMode::Alpha, &nodes[10]);
            r.drawQuad(t[6],
                       turned(quad(230, 250, digit.width, digit.height, {255, 220, 180, 160}),
                              7.0f - 40.0f * frameNo),
                       BlendMode::Additive, &nodes[11]);
            r.drawQuad(t[7],
                       turned(quad(260, 330, digit.width * 0.6f, digit.height * 1.2f,
                                   {255, 255, 255, 255}, 0.5f, 0, 1, 1),
                              75.0f + 20.0f * frameNo),
                       BlendMode::Alpha, &nodes[12]);
            r.endFrame();
        };
        for (int frameNo = 0; frameNo < 14; ++frameNo) {
            SCOPED_TRACE("frame " + std::to_string(frameNo));
            for (const bool withTurned : {false, true}) {
                SCOPED_TRACE(withTurned ? "with turned pictures" : "upright pictures");
                draw(*fast, mine, frameNo, withTurned);
                draw(*reference, theirs, frameNo, withTurned);
                auto a = fast->capture({});
                auto b = reference->capture();
                ASSERT_TRUE(a && b);
                // Upright pictures are stretched as SDL stretches them, texel for texel, but
                // blended by pixman, which rounds where SDL's blitter truncates: translucent
                // pixels may differ by a few levels, the rest not at all. Turned pictures
                // take their texels as SDL's triangles do, but along one affine map where SDL
                // has one per triangle in integers, so an edge pixel here and there takes
                // the neighbouring texel.
                if (!withTurned) {
                    const Difference d = compare(a.get(), b.get(), 2);
                    EXPECT_LE(d.largest, 5);
                    EXPECT_LE(d.share, 0.002);
                } else {
                    EXPECT_LE(compare(a.get(), b.get(), 2).share, 0.01);
                }
            }
        }
        EXPECT_GT(fast->scaledCopies(), 0u) << "the copies were put to the test";
    }
    for (Texture* x : mine) x->release();
    for (Texture* x : theirs) x->release();
}
