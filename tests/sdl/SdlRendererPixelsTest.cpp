// The pictures the renderer draws without SDL scaling (pre-scaled copies and the scratch)
// against the ones SDL's own scaled blits draw, frame by frame, with the game's art at
// the window sizes people play at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/ImageDecoder.hpp"
#include "engine/assets/Texture.hpp"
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
    double share = 0;  // of pixels differing at all
};

Difference compare(SDL_Surface* a, SDL_Surface* b) {
    Difference d;
    long differing = 0;
    for (int y = 0; y < a->h; ++y) {
        const auto* pa = static_cast<const std::uint8_t*>(a->pixels) + y * a->pitch;
        const auto* pb = static_cast<const std::uint8_t*>(b->pixels) + y * b->pitch;
        for (int x = 0; x < a->w * 3; x += 3) {
            int most = 0;
            for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(pa[x + c] - pb[x + c]));
            d.largest = std::max(d.largest, most);
            differing += most > 0;
        }
    }
    d.share = static_cast<double>(differing) / (static_cast<double>(a->w) * a->h);
    return d;
}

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
        auto reference = SdlRenderer::createOffscreen(w, h);
        ASSERT_TRUE(fast && reference);
        reference->setSdlReference(true);
        const Size canvas{320.0f, 320.0f * static_cast<float>(h) / static_cast<float>(w)};
        const int nodes[13] = {};
        auto draw = [&](SdlRenderer& r, const std::vector<Texture*>& t, int frameNo) {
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
            draw(*fast, mine, frameNo);
            draw(*reference, theirs, frameNo);
            auto a = fast->capture({});
            auto b = reference->capture({});
            ASSERT_TRUE(a && b);
            const Difference d = compare(a.get(), b.get());
            EXPECT_LE(d.largest, 2);
            EXPECT_LE(d.share, 0.001);
        }
        EXPECT_GT(fast->scaledCopies(), 0u) << "the copies were put to the test";
    }
    for (Texture* x : mine) x->release();
    for (Texture* x : theirs) x->release();
}
