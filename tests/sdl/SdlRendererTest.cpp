#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "engine/assets/FileUtils.hpp"
#include "engine/assets/Texture.hpp"
#include "engine/assets/TextureCache.hpp"
#include "engine/platform/sdl/SdlRenderer.hpp"
#include "support/HeapCount.hpp"
#include "support/PngFile.hpp"
#include "tests/sdl/TestQuads.hpp"

using namespace engine;

namespace {

// Channels are ints from 0 to 255, wide enough that differences between two of them can go
// negative.
struct Rgb {
    int r, g, b;
};

/// A texture whose left half has one colour and right half another.
Texture* makeTexture(int w, int h, SDL_Color left, SDL_Color right) {
    // Tightly packed RGBA, four bytes a texel with no row padding; the cast makes the product be
    // computed in size_t rather than int.
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The split uses integer division: for w = 16, columns 0 to 7 take the left colour and
            // 8 to 15 the right. With an odd width the right half is one column wider.
            const SDL_Color c = x < w / 2 ? left : right;
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    // The pixels are moved in, and the caller has to end the texture's life with release().
    return new Texture("test.png", w, h, std::move(px));
}

// Passing the same colour for both halves gives one flat colour, so a sampled pixel does not
// depend on which texel it came from.
Texture* makeSolid(int w, int h, SDL_Color c) { return makeTexture(w, h, c, c); }

/// An axis-aligned quad over canvas rectangle (x, y, w, h), whole texture, one colour.
Quad rectQuad(float x, float y, float w, float h, SDL_Color c = {255, 255, 255, 255}) {
    return ft_test::quad(x, y, w, h, c);
}

/// The same rectangle turned by `degrees` about its centre.
Quad rotatedQuad(float x, float y, float w, float h, float degrees,
                 SDL_Color c = {255, 255, 255, 255}) {
    return ft_test::turned(rectQuad(x, y, w, h, c), degrees);
}

// Expects a surface of three bytes a pixel in R, G, B order, with y counted down from the top row.
// Rows are stepped by pitch because they may be padded, and coordinates are not checked against
// the surface size.
Rgb pixelAt(SDL_Surface* s, int x, int y) {
    const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 3;
    return {p[0], p[1], p[2]};
}

// The tolerance applies to each channel separately. The checks are non-fatal, so one failing
// sample still lets the later ones report, and `what` tells them apart.
void expectNear(Rgb got, Rgb want, int tolerance, const char* what) {
    EXPECT_NEAR(got.r, want.r, tolerance) << what;
    EXPECT_NEAR(got.g, want.g, tolerance) << what;
    EXPECT_NEAR(got.b, want.b, tolerance) << what;
}

// 480x800 pixels is the runner's default window: canvas 320 x 533.33, scale 1.5.
class SdlRendererTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so the tests can use renderer without
    // checking it again.
    void SetUp() override {
        renderer = SdlRenderer::createOffscreen(480, 800);
        ASSERT_TRUE(renderer);
    }
    // Takes a fresh capture at each call and hands its ownership to the caller, so keep the result
    // in a variable while reading several pixels.
    SdlSurfacePtr frame() { return renderer->capture({}); }

    // Same proportions as the 480x800 output, so the canvas fills it without bars.
    const Size canvas{320.0f, 320.0f * 800.0f / 480.0f};
    std::unique_ptr<SdlRenderer> renderer;
};

}  // namespace

// Two fills in opposite corners pin down the origin, the direction of y and the scale; a flipped
// axis would swap or lose them.
TEST_F(SdlRendererTest, CanvasIsMappedYUpWithUniformScale) {
    renderer->beginFrame(canvas);
    renderer->drawQuad(nullptr, rectQuad(0, 0, 100, 100, {255, 0, 0, 255}), BlendMode::Alpha,
                       nullptr);
    // 433.33 + 100 reaches the canvas height of 533.33, so this square touches the top edge and,
    // from 220 to 320, the right edge.
    renderer->drawQuad(nullptr, rectQuad(220, 433.33f, 100, 100, {0, 0, 255, 255}),
                       BlendMode::Alpha, nullptr);
    renderer->endFrame();
    auto s = frame();
    ASSERT_TRUE(s);
    // (0,0)-(100,100) in canvas units is pixels x 0..150, y 650..800 (bottom-left corner).
    expectNear(pixelAt(s.get(), 5, 795), {255, 0, 0}, 0, "bottom-left inside");
    // The samples lie 5 pixels either side of the edges: x = 145 is canvas 96.7, inside the
    // square, and x = 155 is 103.3, outside it.
    expectNear(pixelAt(s.get(), 145, 655), {255, 0, 0}, 0, "bottom-left inner corner");
    expectNear(pixelAt(s.get(), 155, 795), {0, 0, 0}, 0, "right of it");
    expectNear(pixelAt(s.get(), 5, 645), {0, 0, 0}, 0, "above it");
    expectNear(pixelAt(s.get(), 475, 5), {0, 0, 255}, 0, "top-right");

    // Pixel (150, 650) is 150 / 1.5 = 100 units across and (800 - 650) / 1.5 = 100 units up; the
    // reverse call must give the same pair back.
    const Vec2 c = renderer->canvasFromPixels(150, 650);
    EXPECT_NEAR(c.x, 100.0f, 1e-3f);
    EXPECT_NEAR(c.y, 100.0f, 1e-2f);
    const Vec2 p = renderer->pixelsFromCanvas({100, 100});
    EXPECT_NEAR(p.x, 150.0f, 1e-3f);
    EXPECT_NEAR(p.y, 650.0f, 1e-2f);
}

TEST_F(SdlRendererTest, AxisAlignedQuadsAreBlitsOthersAreTransformed) {
    Texture* t = makeSolid(16, 16, {200, 100, 50, 255});
    struct Case {
        const char* name;
        Quad quad;
        int blits, fills, geometry;
    };
    Quad mirrored = rectQuad(10, 10, 50, 50);
    std::swap(mirrored[0].u, mirrored[1].u);  // horizontal flip by negative scale
    std::swap(mirrored[2].u, mirrored[3].u);
    Quad twoColours = rectQuad(10, 10, 50, 50);
    twoColours[3].r = 0;
    Quad halfTexel = rectQuad(10, 10, 50, 50);
    halfTexel[1].u = halfTexel[3].u = 0.53f;  // no whole source pixel
    const Case cases[] = {
        {"unrotated", rectQuad(10, 10, 50, 50), 1, 0, 0},
        {"rotated", rotatedQuad(10, 10, 50, 50, 30), 0, 0, 1},
        {"90 degrees", rotatedQuad(10, 10, 50, 50, 90), 0, 0, 1},  // corners permuted
        {"mirrored", mirrored, 1, 0, 0},                           // stretched flipped
        {"vertex colours differ", twoColours, 0, 0, 1},
        // blitted from the texels SDL would cut it to
        {"fractional source", halfTexel, 1, 0, 0},
    };
    for (const Case& c : cases) {
        renderer->beginFrame(canvas);
        renderer->drawQuad(t, c.quad, BlendMode::Alpha, nullptr);
        renderer->endFrame();
        const auto& st = renderer->lastFrameStats();
        EXPECT_EQ(st.blits, c.blits) << c.name;
        EXPECT_EQ(st.fills, c.fills) << c.name;
        EXPECT_EQ(st.transformed, c.geometry) << c.name;
    }
    renderer->beginFrame(canvas);
    renderer->drawQuad(nullptr, rectQuad(0, 0, 10, 10, {1, 2, 3, 255}), BlendMode::Alpha, nullptr);
    renderer->endFrame();
    EXPECT_EQ(renderer->lastFrameStats().fills, 1);
    t->release();
}

TEST_F(SdlRendererTest, DrawingOrderHoldsAcrossBatchesAndBlits) {
    // Rotated red, then an unrotated green blit over it, then rotated blue over both: the
    // blit must not overtake the open batch, nor the later batch the blit.
    Texture* red = makeSolid(8, 8, {255, 0, 0, 255});
    // Every quad is opaque, so a sampled pixel shows whichever was drawn last at that point.
    Texture* green = makeSolid(8, 8, {0, 255, 0, 255});
    Texture* blue = makeSolid(8, 8, {0, 0, 255, 255});
    renderer->beginFrame(canvas);
    renderer->drawQuad(red, rotatedQuad(100, 100, 60, 60, 20), BlendMode::Alpha, nullptr);
    renderer->drawQuad(green, rectQuad(110, 110, 40, 40), BlendMode::Alpha, nullptr);
    // Uses the same texture as the first quad. If the blit left the first batch open, this quad
    // would join it and the green picture would end up in the wrong order.
    renderer->drawQuad(red, rotatedQuad(200, 100, 60, 60, 20), BlendMode::Alpha, nullptr);
    renderer->drawQuad(blue, rotatedQuad(120, 120, 20, 20, 45), BlendMode::Alpha, nullptr);
    renderer->endFrame();
    auto s = frame();
    auto at = [&](float x, float y) {
        Vec2 p = renderer->pixelsFromCanvas({x, y});
        return pixelAt(s.get(), static_cast<int>(p.x), static_cast<int>(p.y));
    };
    // The turned red square is centred on (130, 130). This point is 26 units left of the centre,
    // still inside it, but outside the green square that starts at x = 110.
    expectNear(at(104, 130), {255, 0, 0}, 0, "red edge");
    // 15 units right and up of the centre is inside the green square but outside the blue diamond,
    // whose corners reach only about 14.1 units from the centre.
    expectNear(at(145, 145), {0, 255, 0}, 0, "green over red");
    expectNear(at(130, 130), {0, 0, 255}, 0, "blue over green");
    expectNear(at(230, 130), {255, 0, 0}, 0, "second red");
    red->release();
    green->release();
    blue->release();
}

TEST_F(SdlRendererTest, ColoursModulateAndBlendWithStraightAlpha) {
    Texture* white = makeSolid(8, 8, {255, 255, 255, 255});
    Texture* halfRed = makeSolid(8, 8, {255, 0, 0, 128});
    // A clear colour other than black shows how much of the background survives each blend.
    renderer->setClearColor(0, 0, 255);
    renderer->beginFrame(canvas);
    // tint through the blit path and through geometry
    renderer->drawQuad(white, rectQuad(0, 0, 40, 40, {255, 128, 0, 255}), BlendMode::Alpha,
                       nullptr);
    renderer->drawQuad(white, rotatedQuad(100, 0, 40, 40, 30, {255, 128, 0, 255}), BlendMode::Alpha,
                       nullptr);
    // straight alpha over the blue clear colour, then vertex alpha
    renderer->drawQuad(halfRed, rectQuad(0, 100, 40, 40), BlendMode::Alpha, nullptr);
    // Opacity comes from the vertex colour alone here, since the texture is opaque. The half-red
    // quad above gets it from the texels instead.
    renderer->drawQuad(white, rectQuad(100, 100, 40, 40, {255, 255, 255, 64}), BlendMode::Alpha,
                       nullptr);
    // additive
    renderer->drawQuad(halfRed, rectQuad(0, 200, 40, 40), BlendMode::Additive, nullptr);
    // the blit's tint must not leak into later geometry with the same texture
    renderer->drawQuad(white, rotatedQuad(200, 200, 40, 40, 30), BlendMode::Alpha, nullptr);
    // The five quads before the last and the last itself do not overlap, so each sample shows one
    // blend over plain blue.
    renderer->endFrame();
    auto s = frame();
    auto at = [&](float x, float y) {
        Vec2 p = renderer->pixelsFromCanvas({x, y});
        return pixelAt(s.get(), static_cast<int>(p.x), static_cast<int>(p.y));
    };
    // Expected values follow from source * alpha + background * (1 - alpha). Half red over blue
    // gives 255 * 128 / 255 = 128 red and 127 blue; alpha 64 white gives 64 red and green and 64 +
    // 191 = 255 blue. Additive keeps the full background, so blue stays 255. The tolerances leave
    // room for rounding.
    expectNear(at(20, 20), {255, 128, 0}, 1, "tinted blit");
    expectNear(at(120, 20), {255, 128, 0}, 2, "tinted geometry");
    expectNear(at(20, 120), {128, 0, 127}, 2, "half red over blue");
    expectNear(at(120, 120), {64, 64, 255}, 2, "quarter white over blue");
    expectNear(at(20, 220), {128, 0, 255}, 2, "additive half red");
    expectNear(at(220, 220), {255, 255, 255}, 1, "untinted geometry after tinted blit");
    white->release();
    halfRed->release();
}

TEST_F(SdlRendererTest, MirroredQuadShowsTheTextureFlipped) {
    Texture* t = makeTexture(16, 16, {255, 0, 0, 255}, {0, 0, 255, 255});
    Quad q = rectQuad(100, 100, 64, 64);
    // The swap exchanges left and right in both the bottom and the top pair; changing only one
    // pair would twist the picture instead of mirroring it.
    std::swap(q[0].u, q[1].u);
    std::swap(q[2].u, q[3].u);
    renderer->beginFrame(canvas);
    renderer->drawQuad(t, q, BlendMode::Alpha, nullptr);
    // The same texture unmirrored serves as a control: it shows that red really is the left half.
    renderer->drawQuad(t, rectQuad(200, 100, 64, 64), BlendMode::Alpha, nullptr);
    renderer->endFrame();
    auto s = frame();
    auto at = [&](float x, float y) {
        Vec2 p = renderer->pixelsFromCanvas({x, y});
        return pixelAt(s.get(), static_cast<int>(p.x), static_cast<int>(p.y));
    };
    // The quad spans x = 100 to 164 with the colours meeting at 132, so 110 and 155 are well clear
    // of the seam.
    expectNear(at(110, 130), {0, 0, 255}, 0, "mirrored: left shows the right half");
    expectNear(at(155, 130), {255, 0, 0}, 0, "mirrored: right shows the left half");
    expectNear(at(210, 130), {255, 0, 0}, 0, "plain: left is left");
    t->release();
}

// The upload counter tells whether a frame sent pixels to SDL again, and uploadedTextures tells
// how many uploads the renderer still holds.
TEST_F(SdlRendererTest, TexturesUploadOnceAndAgainAfterInvalidationOrNewPixels) {
    Texture* t = makeSolid(8, 8, {255, 0, 0, 255});
    // Draws the texture once as a blit and once as geometry, so a first result of 1 also shows
    // that both paths share one upload.
    auto draw = [&] {
        renderer->beginFrame(canvas);
        renderer->drawQuad(t, rectQuad(0, 0, 50, 50), BlendMode::Alpha, nullptr);
        renderer->drawQuad(t, rotatedQuad(100, 0, 50, 50, 10), BlendMode::Alpha, nullptr);
        renderer->endFrame();
        return renderer->lastFrameStats().uploads;
    };
    EXPECT_EQ(draw(), 1);
    EXPECT_EQ(draw(), 0);
    EXPECT_EQ(renderer->uploadedTextures(), 1u);

    renderer->invalidateTextures();  // lost context
    EXPECT_EQ(renderer->uploadedTextures(), 0u);
    // The texture's own handle has to be cleared too, otherwise it would still point at an upload
    // that no longer exists.
    EXPECT_EQ(t->backendHandle, nullptr);
    EXPECT_EQ(draw(), 1);

    // the texture cache reloads the file after a lost context: new pixels, new generation
    std::vector<std::uint8_t> green(8 * 8 * 4);
    // The vector starts as zeros, so setting the green and alpha bytes is enough for opaque green.
    for (std::size_t i = 0; i < green.size(); i += 4) {
        green[i + 1] = 255;
        green[i + 3] = 255;
    }
    // The texture still has a valid upload at this point, so the next draw must notice the changed
    // pixels rather than just a missing handle.
    t->replacePixels(8, 8, green);
    EXPECT_EQ(draw(), 1);
    auto s = frame();
    Vec2 p = renderer->pixelsFromCanvas({25, 25});
    expectNear(pixelAt(s.get(), static_cast<int>(p.x), static_cast<int>(p.y)), {0, 255, 0}, 0,
               "reloaded pixels");

    t->release();  // dying texture frees its upload
    EXPECT_EQ(renderer->uploadedTextures(), 0u);
}

// A texture carries a single backendHandle, so drawing it on another renderer has to move the
// upload and not add a second one.
TEST_F(SdlRendererTest, TextureMovesBetweenRenderersAndOutlivesThem) {
    Texture* t = makeSolid(8, 8, {255, 0, 0, 255});
    {
        auto other = SdlRenderer::createOffscreen(64, 64);
        other->beginFrame({64, 64});
        other->drawQuad(t, rectQuad(0, 0, 10, 10), BlendMode::Alpha, nullptr);
        other->endFrame();
        EXPECT_EQ(other->uploadedTextures(), 1u);
        // Drawing here takes the texture over while the other renderer is still alive, and that
        // renderer must drop its upload at once.
        renderer->beginFrame(canvas);
        renderer->drawQuad(t, rectQuad(0, 0, 10, 10), BlendMode::Alpha, nullptr);
        renderer->endFrame();
        EXPECT_EQ(other->uploadedTextures(), 0u);
        EXPECT_EQ(renderer->uploadedTextures(), 1u);
    }
    // The renderer goes first and must clear the handle in the surviving texture, because the
    // release below would otherwise reach back into a destroyed object.
    renderer.reset();
    EXPECT_EQ(t->backendHandle, nullptr);
    t->release();  // must not touch the dead renderer
}

TEST_F(SdlRendererTest, EmptyAndInvisibleQuadsDrawNothing) {
    Texture* empty = new Texture("missing.png", 0, 0, {});
    Texture* t = makeSolid(8, 8, {255, 0, 0, 255});
    renderer->beginFrame(canvas);
    renderer->drawQuad(empty, rectQuad(0, 0, 50, 50), BlendMode::Alpha, nullptr);
    renderer->drawQuad(t, rectQuad(0, 0, 50, 50, {255, 255, 255, 0}), BlendMode::Alpha, nullptr);
    renderer->endFrame();
    const auto& st = renderer->lastFrameStats();
    EXPECT_EQ(st.quads, 2);
    EXPECT_EQ(st.blits + st.fills + st.transformed + st.uploads, 0);
    auto s = frame();
    expectNear(pixelAt(s.get(), 30, 770), {0, 0, 0}, 0, "nothing drawn");
    empty->release();
    t->release();
}

TEST_F(SdlRendererTest, PicturesTurnedByQuartersShowTurned) {
    // Turned by a half or a quarter, a picture's corners lie on an upright rectangle: it must
    // still be drawn turned, not taken for an upright (or mirrored) picture.
    Texture* t = makeTexture(16, 16, {255, 0, 0, 255}, {0, 255, 0, 255});
    std::vector<std::uint8_t> px(16 * 16 * 4);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // quadrants: top left red, top right green, bottom left blue, bottom right white
            const std::uint8_t r = y < 8 ? (x < 8 ? 255 : 0) : (x < 8 ? 0 : 255);
            const std::uint8_t g = y < 8 ? (x < 8 ? 0 : 255) : (x < 8 ? 0 : 255);
            const std::uint8_t b = y < 8 ? 0 : 255;
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * 16 + x) * 4];
            p[0] = r;
            p[1] = g;
            p[2] = b;
            p[3] = 255;
        }
    }
    t->replacePixels(16, 16, px);
    const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};
    struct Case {
        float degrees;  // clockwise
        Rgb topLeft, topRight, bottomLeft, bottomRight;
    };
    for (const Case& c : {Case{90, blue, red, white, green}, Case{180, white, blue, green, red},
                          Case{270, green, white, red, blue}}) {
        SCOPED_TRACE(c.degrees);
        for (int frameNo = 0; frameNo < 3; ++frameNo) {
            renderer->beginFrame(canvas);
            renderer->drawQuad(t, rotatedQuad(100, 100, 60, 60, c.degrees), BlendMode::Alpha,
                               nullptr);
            renderer->endFrame();
        }
        EXPECT_EQ(renderer->lastFrameStats().transformed, 1);
        auto s = frame();
        auto at = [&](float x, float y) {
            const Vec2 p = renderer->pixelsFromCanvas({x, y});
            return pixelAt(s.get(), static_cast<int>(p.x), static_cast<int>(p.y));
        };
        expectNear(at(110, 150), c.topLeft, 0, "top left");
        expectNear(at(150, 150), c.topRight, 0, "top right");
        expectNear(at(110, 110), c.bottomLeft, 0, "bottom left");
        expectNear(at(150, 110), c.bottomRight, 0, "bottom right");
    }
    t->release();
}

TEST(SdlRendererClear, FramesStartClearEvenAfterAFullScreenOpaquePicture) {
    // A frame whose first picture is opaque and covers the whole output skips the clear;
    // any other frame, and the bars beside a canvas, are cleared.
    struct Case {
        int w, h;
        Vec2 bare;  // an output pixel the next frame leaves undrawn
    };
    for (const Case& c : {Case{480, 800, {240, 400}}, Case{800, 800, {80, 400}}}) {
        SCOPED_TRACE(c.w);
        auto r = SdlRenderer::createOffscreen(c.w, c.h);
        r->setClearColor(0, 255, 0);
        Texture* bg = makeSolid(64, 64, {0, 0, 255, 255});
        const Size canvas{320, 533.3333f};
        for (int frameNo = 0; frameNo < 4; ++frameNo) {
            r->beginFrame(canvas);
            r->drawQuad(bg, rectQuad(0, 0, 320, 533.3333f), BlendMode::Alpha, &canvas);
            r->endFrame();
        }
        auto covered = r->capture({});
        expectNear(pixelAt(covered.get(), c.w / 2, 400), {0, 0, 255}, 0, "the picture");
        EXPECT_GT(r->lastFrameStats().scaledCopies, 0) << "drawn from its copy";
        if (c.w == c.h) {
            expectNear(pixelAt(covered.get(), static_cast<int>(c.bare.x), 400), {0, 255, 0}, 0,
                       "the bar beside it");
        }
        r->beginFrame(canvas);
        r->drawQuad(nullptr, rectQuad(0, 0, 10, 10, {255, 0, 0, 255}), BlendMode::Alpha, nullptr);
        r->endFrame();
        auto next = r->capture({});
        expectNear(pixelAt(next.get(), static_cast<int>(c.bare.x), static_cast<int>(c.bare.y)),
                   {0, 255, 0}, 0, "cleared");
        bg->release();
    }
}

// The scale is 800 / 533.33 = 1.5, the canvas becomes 480 pixels wide, and (800 - 480) / 2 = 160
// pixels remain on each side.
TEST(SdlRendererLetterbox, ResizedOutputKeepsProportionsAndClipsToTheCanvas) {
    // A square output for a 320x533 canvas: scale 1.5 from the height, bars left and right.
    auto r = SdlRenderer::createOffscreen(800, 800);
    const Size canvas{320.0f, 533.3333f};
    r->beginFrame(canvas);
    // a picture overhanging the canvas on the left (full-screen backgrounds do)
    r->drawQuad(nullptr, rectQuad(-50, 0, 100, 100, {255, 0, 0, 255}), BlendMode::Alpha, nullptr);
    r->endFrame();
    auto s = r->capture({});
    expectNear(pixelAt(s.get(), 165, 795), {255, 0, 0}, 0, "inside the canvas");
    // Pixel 150 is canvas x = -6.7, which the quad covers from -50 to 50, so only clipping to the
    // canvas keeps it black.
    expectNear(pixelAt(s.get(), 150, 795), {0, 0, 0}, 0, "bar stays clear");
    // Pixel (160, 800) is the bottom-left corner of the canvas and not of the output, so the
    // conversion must subtract the bar.
    const Vec2 c = r->canvasFromPixels(160, 800);
    EXPECT_NEAR(c.x, 0.0f, 1e-3f);
    EXPECT_NEAR(c.y, 0.0f, 1e-2f);
}

TEST(SdlRendererScreenshot, PngHoldsTheFrameAndIsTheSameBytesEveryTime) {
    const auto dir = std::filesystem::temp_directory_path() / "ft_sdl_screenshot";
    std::filesystem::create_directories(dir);
    // Builds a new renderer and a new texture for every file, so equal bytes cannot come from
    // state kept between the two runs.
    auto render = [&](const std::filesystem::path& file) {
        // 240 / 320 and 400 / 533.33 are both 0.75, so this smaller output has no bars either.
        auto r = SdlRenderer::createOffscreen(240, 400);
        Texture* t = makeTexture(16, 16, {255, 0, 0, 255}, {0, 255, 0, 128});
        r->beginFrame({320, 533.3333f});
        r->drawQuad(t, rotatedQuad(50, 50, 100, 100, 33), BlendMode::Alpha, nullptr);
        r->drawQuad(t, rectQuad(200, 300, 64, 64), BlendMode::Alpha, nullptr);
        r->endFrame();
        EXPECT_TRUE(r->saveScreenshot(file, {}));
        t->release();
    };
    render(dir / "a.png");
    render(dir / "b.png");
    auto bytes = [](const std::filesystem::path& f) {
        std::ifstream in(f, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Two missing or empty files would also compare equal, so the first one is checked for
    // content.
    EXPECT_FALSE(bytes(dir / "a.png").empty());
    EXPECT_EQ(bytes(dir / "a.png"), bytes(dir / "b.png"));

    SdlSurfacePtr loaded(IMG_Load((dir / "a.png").string().c_str()));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->w, 240);
    EXPECT_EQ(loaded->h, 400);
    // pixelAt reads three bytes a pixel, but the format that IMG_Load returns depends on the file,
    // so the picture is converted first.
    SdlSurfacePtr rgb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGB24, 0));
    // canvas (210, 330) -> pixels (157.5, 152.5) with scale 0.75: the blit's red half
    expectNear(pixelAt(rgb.get(), 157, 152), {255, 0, 0}, 0, "saved pixels");
    // The parent directory does not exist; the failure has to come back as false.
    EXPECT_FALSE(SdlRenderer::createOffscreen(8, 8)->saveScreenshot(dir / "no/such/dir.png", {}));
}

TEST_F(SdlRendererTest, SoftwareBlitsAtAStableSizeUseAPrescaledCopy) {
    // 16x16 texels shown 24x24 pixels at scale 1.5: SDL would stretch (and allocate) on
    // every blit, so a picture that keeps its size is blitted from a pre-scaled copy.
    Texture* t = makeSolid(16, 16, {255, 0, 0, 255});
    const int node = 0;  // the quads' source: one node throughout
    auto frameWith = [&](float size, SDL_Color tint = {255, 255, 255, 255}) {
        renderer->beginFrame(canvas);
        renderer->drawQuad(t, rectQuad(20, 20, size, size, tint), BlendMode::Alpha, &node);
        renderer->endFrame();
        return renderer->lastFrameStats();
    };
    EXPECT_EQ(frameWith(16).stretched, 1) << "the first frame stretches, as SDL would";
    EXPECT_EQ(frameWith(16).copiesMade, 1) << "the size held: a copy";
    EXPECT_EQ(frameWith(16).scaledCopies, 1);
    // a translucent blit is the same copy at a lower opacity
    EXPECT_EQ(frameWith(16, {255, 255, 255, 128}).copiesMade, 0);
    EXPECT_EQ(renderer->scaledCopies(), 1u);
    EXPECT_EQ(renderer->scaledCopyBytes(), 24u * 24 * 4);
    auto at = [&](float x, float y) {
        auto s = frame();
        Vec2 p = renderer->pixelsFromCanvas({x, y});
        return pixelAt(s.get(), static_cast<int>(p.x), static_cast<int>(p.y));
    };
    expectNear(at(28, 28), {128, 0, 0}, 2, "half-alpha red from the copy");

    // new pixels (a reload) must not show the old copy
    std::vector<std::uint8_t> green(16 * 16 * 4);
    for (std::size_t i = 0; i < green.size(); i += 4) green[i + 1] = green[i + 3] = 255;
    t->replacePixels(16, 16, green);
    frameWith(16);
    expectNear(at(28, 28), {0, 255, 0}, 0, "reloaded pixels");
    frameWith(16);
    expectNear(at(28, 28), {0, 255, 0}, 0, "reloaded pixels from a new copy");

    // a size that changes every frame is stretched through the scratch, never copied,
    // and shows the same pixels
    for (int i = 0; i < 5; ++i) {
        const SdlFrameStats st = frameWith(20.0f + static_cast<float>(i) * 2);
        EXPECT_EQ(st.copiesMade, 0);
        EXPECT_EQ(st.stretched, 1);
        expectNear(at(30, 30), {0, 255, 0}, 0, "stretched");
    }
    // once it holds still it gets a copy after all
    int made = 0;
    for (int i = 0; i < 4; ++i) made += frameWith(33).copiesMade;
    EXPECT_EQ(made, 1);
    // unused copies go after a while
    for (int i = 0; i < 700; ++i) frameWith(5.0f + static_cast<float>(i));
    EXPECT_EQ(renderer->scaledCopies(), 0u);
    t->release();
}

TEST_F(SdlRendererTest, CopiesStayWithinTheirBudgetDroppingTheLeastRecentlyUsed) {
    // Full-screen pictures at ever new sizes, each held for two frames, so each gets a
    // copy: the budget holds and the oldest copies make room.
    std::vector<Texture*> pictures;
    for (int i = 0; i < 64; ++i) pictures.push_back(makeSolid(64, 64, {0, 0, 255, 255}));
    std::vector<int> nodes(200);
    std::size_t most = 0;
    for (int i = 0; i < 400; ++i) {  // each size held for two frames
        renderer->beginFrame(canvas);
        renderer->drawQuad(pictures[static_cast<std::size_t>(i / 2 % 64)],
                           rectQuad(0, 0, 300.0f - static_cast<float>(i / 2), 500),
                           BlendMode::Alpha, &nodes[static_cast<std::size_t>(i / 2)]);
        renderer->endFrame();
        most = std::max(most, renderer->scaledCopyBytes());
        ASSERT_LE(renderer->scaledCopyBytes(), renderer->scaledCopyBudget());
    }
    EXPECT_GT(most, renderer->scaledCopyBudget() / 2) << "the budget was put to the test";
    EXPECT_EQ(renderer->lastFrameStats().scaledCopies, 1) << "the newest picture has its copy";
    auto s = frame();
    expectNear(pixelAt(s.get(), 100, 400), {0, 0, 255}, 0, "the newest picture still shows");
    for (Texture* t : pictures) t->release();
}

TEST(SdlRendererAllocations, SteadyFramesAllocateNothing) {
    // Once every picture has shown (some first mid-scene, turned, or at a new size held
    // from then on), frames of pictures scaled at a held size, at a size changing every
    // frame, tinted, translucent, additive, overhanging the output and cut to the canvas by
    // bars, a bar filling up (a picture cut at a fraction of a texel), a pulse coming round
    // again, turned pictures, fills and nodes scaled to nothing make no heap allocation.
    if (!HeapCount::available()) GTEST_SKIP() << "the sanitizer owns the allocator";
    for (const auto& [w, h] : {std::pair{480, 800}, {768, 1024}, {1920, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        auto renderer = SdlRenderer::createOffscreen(w, h);
        ASSERT_TRUE(renderer);
        const Size canvas{320.0f, 320.0f * static_cast<float>(h) / static_cast<float>(w)};
        Texture* bg = makeTexture(320, 480, {10, 200, 30, 255}, {200, 10, 30, 255});
        Texture* sprite = makeTexture(40, 30, {255, 255, 0, 200}, {0, 255, 255, 255});
        Texture* bar = makeSolid(224, 9, {250, 120, 0, 255});
        Texture* badge = makeTexture(50, 50, {255, 0, 255, 255}, {0, 0, 0, 0});
        // The cache looks a picture's double-density copy up when it makes the picture;
        // this one is made here, with none.
        badge->detailLookedUp = true;
        Texture* sheet = makeTexture(64, 32, {0, 128, 255, 255}, {255, 128, 0, 160});
        sheet->detailLookedUp = true;
        const int nodes[24] = {};
        auto draw = [&](int frameNo) {
            renderer->beginFrame(canvas);
            // 1.11 times the canvas height, centred: overhangs both sides
            renderer->drawQuad(bg, rectQuad(-17.8f, -26.7f, 355.6f, 533.3f + 53.3f),
                               BlendMode::Alpha, &nodes[0]);
            renderer->drawQuad(sprite, rectQuad(30, 40, 61, 45), BlendMode::Alpha, &nodes[1]);
            renderer->drawQuad(sprite, rectQuad(100, 40, 61, 45, {255, 128, 128, 255}),
                               BlendMode::Alpha, &nodes[2]);
            renderer->drawQuad(sprite, rectQuad(170, 40, 61, 45, {255, 255, 255, 100}),
                               BlendMode::Additive, &nodes[3]);
            const float grow = 20.0f + static_cast<float>(frameNo);
            renderer->drawQuad(sprite, rectQuad(60, 200, grow * 1.3f, grow, {255, 255, 255, 180}),
                               BlendMode::Alpha, &nodes[4]);
            renderer->drawQuad(bg, rectQuad(-40, 300, 400, 50 + grow), BlendMode::Alpha, &nodes[5]);
            const float pulse = 30.0f + static_cast<float>(frameNo % 10);
            renderer->drawQuad(sprite, rectQuad(200, 300, pulse, pulse), BlendMode::Alpha,
                               &nodes[6]);
            // a bar filling by a 25th a frame: its right edge cuts a texel
            const float fill = 0.04f * static_cast<float>(frameNo % 25 + 1);
            Quad filled = rectQuad(48, 359, 224 * fill, 9);
            filled[1].u = filled[3].u = fill;
            renderer->drawQuad(bar, filled, BlendMode::Alpha, &nodes[7]);
            renderer->drawQuad(sprite, rotatedQuad(250, 150, 40, 30, 10.0f * frameNo),
                               BlendMode::Alpha, &nodes[8]);
            renderer->drawQuad(sprite, rectQuad(275, 45, 0, 0), BlendMode::Alpha, &nodes[9]);
            renderer->drawQuad(nullptr, rectQuad(0, 0, 80, 20, {0, 0, 0, 255}), BlendMode::Alpha,
                               nullptr);
            renderer->drawQuad(nullptr, rectQuad(0, 20, 80, 20, {0, 0, 0, 120}), BlendMode::Alpha,
                               nullptr);
            if (frameNo >= 40) {
                renderer->drawQuad(badge, rectQuad(120, 420, 52, 39), BlendMode::Alpha, &nodes[10]);
            }
            const float grown = frameNo < 50 ? 70.0f : 90.0f;
            renderer->drawQuad(sprite, rectQuad(10, 440, grown, grown * 0.7f), BlendMode::Alpha,
                               &nodes[11]);
            if (frameNo >= 60) {
                // Blit states no earlier frame used, first shown mid-scene: plain, tinted,
                // translucent and both, blended and added, an opaque picture tinted, and
                // one of them changing size every frame (drawn through the scratch).
                const SDL_Color states[] = {{255, 255, 255, 255},
                                            {200, 255, 255, 255},
                                            {255, 255, 255, 90},
                                            {180, 200, 255, 140}};
                for (int i = 0; i < 8; ++i) {
                    renderer->drawQuad(
                        badge,
                        rectQuad(10.0f + 40.0f * static_cast<float>(i % 4),
                                 470.0f + 25.0f * static_cast<float>(i / 4), 30, 20, states[i % 4]),
                        i < 4 ? BlendMode::Alpha : BlendMode::Additive, &nodes[12 + i]);
                }
                renderer->drawQuad(bar, rectQuad(180, 20, 60, 5, {128, 128, 255, 255}),
                                   BlendMode::Alpha, &nodes[20]);
                const float wider = static_cast<float>(frameNo - 50);
                renderer->drawQuad(sprite, rectQuad(180, 470, wider, 15, {90, 255, 90, 160}),
                                   BlendMode::Additive, &nodes[21]);
                // pictures first turned mid-scene: one shown before, and the right half of
                // one never shown (a frame of a sheet), added
                renderer->drawQuad(badge, rotatedQuad(60, 100, 50, 50, 3.0f * frameNo),
                                   BlendMode::Alpha, &nodes[22]);
                Quad frame = rotatedQuad(200, 100, 40, 40, -5.0f * frameNo, {255, 200, 200, 200});
                frame[0].u = frame[2].u = 0.5f;
                renderer->drawQuad(sheet, frame, BlendMode::Additive, &nodes[23]);
            }
            renderer->endFrame();
            return renderer->lastFrameStats().copiesMade;
        };
        // The first round shows every picture, size and blit state once, making the copies.
        int copiesMade = 0;
        for (int i = 0; i < 150; ++i) copiesMade += draw(i);
        EXPECT_GE(copiesMade, 4) << "held sizes and turned pictures have copies";
        long long allocations = 0;
        {
            HeapCount count;
            for (int i = 150; i < 210; ++i) draw(i);
            allocations = count.allocations();
        }
        EXPECT_EQ(allocations, 0);
        EXPECT_GT(renderer->lastFrameStats().stretched, 0) << "the growing pictures";
        EXPECT_GT(renderer->lastFrameStats().scaledCopies, 0);
        bg->release();
        sheet->release();
        sprite->release();
        bar->release();
        badge->release();
    }
}

TEST(SdlRendererSeams, PicturesMeetingEdgeToEdgeLeaveNoPixelUncovered) {
    // 768x1024 pixels: scale 2.4, so edges at 107 and 213 canvas units fall on 256.8 and
    // 511.2 pixels, between whole pixels.
    auto renderer = SdlRenderer::createOffscreen(768, 1024);
    ASSERT_TRUE(renderer);
    const Size canvas{320.0f, 320.0f * 1024.0f / 768.0f};
    Texture* t = makeSolid(8, 8, {255, 0, 0, 255});
    // The casts give both list entries the same type, which the braced list needs. The null entry
    // repeats the check for plain fills, which take a different path from pictures.
    for (const Texture* texture :
         {static_cast<const Texture*>(t), static_cast<const Texture*>(nullptr)}) {
        SCOPED_TRACE(texture ? "pictures" : "fills");
        for (int frameNo = 0; frameNo < 2; ++frameNo) {  // the second may blit from copies
            renderer->beginFrame(canvas);
            for (const auto& [x0, x1] :
                 {std::pair{0.0f, 107.0f}, {107.0f, 213.0f}, {213.0f, 320.0f}}) {
                // Neighbours are given the same edge value, such as 107. Both must round it to the
                // same pixel column, or a gap would appear between them.
                renderer->drawQuad(texture,
                                   rectQuad(x0, 0, x1 - x0, canvas.height, {255, 0, 0, 255}),
                                   BlendMode::Alpha, nullptr);
            }
            renderer->endFrame();
        }
        auto s = renderer->capture({});
        ASSERT_TRUE(s);
        int uncovered = 0;
        // Walks one whole row. The quads are opaque red, so a doubly covered pixel still reads
        // 255, and any other value means the background shows through.
        for (int x = 0; x < 768; ++x) uncovered += pixelAt(s.get(), x, 500).r != 255;
        EXPECT_EQ(uncovered, 0);
    }
    t->release();
}

namespace {

void writePng(const std::filesystem::path& file, int w, int h, SDL_Color c) {
    std::filesystem::create_directories(file.parent_path());
    ft_test::writeSolidPng(file, w, h, {c.r, c.g, c.b, c.a});
}

}  // namespace

TEST(SdlRendererDetail, BigScreensDrawTheTabletCopyInThePicturesPlace) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / "ft_detail_pack";
    // Clears anything an earlier run left behind, since a stray picture in the pack could change
    // which copy is found.
    fs::remove_all(root);
    const SDL_Color red{255, 0, 0, 255};
    const SDL_Color blue{0, 0, 255, 255};
    // Colour tells the source apart: the ordinary pictures are red and the tablet ones blue, so
    // one pixel shows which was drawn.
    writePng(root / "iphone/FTGames/T/a.png", 2, 2, red);
    writePng(root / "ipad/FTGames/T/a.png", 4, 4, blue);  // the tablet copy, twice the size
    writePng(root / "iphone/FTGames/T/b.png", 2, 2, red);
    writePng(root / "ipad/FTGames/T/b.png", 3, 3, blue);  // not twice the size: not used
    writePng(root / "c.png", 2, 2, red);                  // no copy at all
    writePng(root / "ipad/d.png", 4, 4, blue);            // a root picture's copy
    writePng(root / "d.png", 2, 2, red);
    auto& files = FileUtils::shared();
    // The file utilities and the texture cache are shared by the whole process, so the old root is
    // remembered and put back at the end for the tests that follow.
    const fs::path before = files.resourceRoot();
    files.setResourceRoot(root);
    auto& cache = TextureCache::shared();
    Texture* pictures[] = {cache.addImage("iphone/FTGames/T/a.png"),
                           cache.addImage("iphone/FTGames/T/b.png"), cache.addImage("c.png"),
                           cache.addImage("d.png")};
    for (Texture* t : pictures) ASSERT_TRUE(t);

    struct Case {
        int w, h;        // output pixels for a 320-unit-wide canvas
        Rgb a, b, c, d;  // what each picture shows
    };
    // 480 / 320 gives 1.5 pixels a unit and the phone pictures suffice; 640 / 320 gives 2 and the
    // tablet copy is used where it is exactly twice the size, as for a and d.
    const Case cases[] = {
        {480, 720, {255, 0, 0}, {255, 0, 0}, {255, 0, 0}, {255, 0, 0}},  // 1.5 px a unit
        {640, 960, {0, 0, 255}, {255, 0, 0}, {255, 0, 0}, {0, 0, 255}},  // 2 px a unit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        // The same four textures go to a new renderer in each case, so the choice of copy must
        // follow the current scale and not the one used before.
        auto r = SdlRenderer::createOffscreen(c.w, c.h);
        const float scale = static_cast<float>(c.w) / 320.0f;
        r->beginFrame({320.0f, static_cast<float>(c.h) / scale});
        for (int i = 0; i < 4; ++i) {
            // The pictures stand 50 units apart and are 40 wide, so they do not touch; the samples
            // below at 30 + 50 * i are their centres.
            r->drawQuad(pictures[i], rectQuad(10.0f + 50.0f * static_cast<float>(i), 10, 40, 40),
                        BlendMode::Alpha, nullptr);
        }
        r->endFrame();
        auto s = r->capture({});
        ASSERT_TRUE(s);
        const Rgb want[] = {c.a, c.b, c.c, c.d};
        for (int i = 0; i < 4; ++i) {
            const Vec2 p = r->pixelsFromCanvas({30.0f + 50.0f * static_cast<float>(i), 30});
            expectNear(pixelAt(s.get(), static_cast<int>(p.x), static_cast<int>(p.y)), want[i], 0,
                       "picture");
        }
    }
    EXPECT_EQ(pictures[0]->pixelsWide(), 2) << "the game still sees the phone picture";
    EXPECT_TRUE(files.missingFiles().empty()) << "a picture without a copy is not missing";
    // The cached pictures come from the temporary pack, so they are dropped before the old root
    // returns and its files are deleted.
    cache.removeAllTextures();
    files.setResourceRoot(before);
    fs::remove_all(root);
}

// A copy made again in the same place mid-frame (a second node showing all of a picture the
// first shows only part of) must not change what the first one drew from the copy before.
TEST(SdlRendererWindow, ACopyMadeAgainMidFrameLeavesTheFramesEarlierBlitsAsTheyWere) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no dummy video driver";
    SDL_Window* window = SDL_CreateWindow("t", 0, 0, 320, 480, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        auto renderer = SdlRenderer::createForWindow(window, false);
        ASSERT_TRUE(renderer);
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer->sdlRenderer(), &info);
        if (std::string(info.name) != "software") GTEST_SKIP() << info.name;
        // Every texel differs, so a copy read at another offset shows.
        std::vector<std::uint8_t> px(40 * 40 * 4);
        for (int i = 0; i < 40 * 40; ++i) {
            px[static_cast<std::size_t>(i) * 4] = static_cast<std::uint8_t>(i % 40 * 6);
            px[static_cast<std::size_t>(i) * 4 + 1] = static_cast<std::uint8_t>(i / 40 * 6);
            px[static_cast<std::size_t>(i) * 4 + 3] = 255;
        }
        Texture* t = new Texture("pattern.png", 40, 40, std::move(px));
        const int partly = 0;
        const int whole = 0;
        auto frame = [&](bool withWhole) {
            renderer->beginFrame({320, 480});
            renderer->drawQuad(t, rectQuad(-30, 100, 90, 90), BlendMode::Alpha, &partly);
            if (withWhole) {
                renderer->drawQuad(t, rectQuad(150, 100, 90, 90), BlendMode::Alpha, &whole);
            }
            renderer->endFrame();
        };
        for (int i = 0; i < 4; ++i) frame(false);  // a copy of the part on the window
        const SdlSurfacePtr remade = renderer->capture([&] { frame(true); });
        const SdlSurfacePtr after = renderer->capture([&] { frame(true); });
        ASSERT_TRUE(remade && after);
        int differing = 0;
        for (int y = 300; y < 380; ++y) {
            for (int x = 0; x < 60; ++x) {
                const Rgb a = pixelAt(remade.get(), x, y);
                const Rgb b = pixelAt(after.get(), x, y);
                differing += a.r != b.r || a.g != b.g || a.b != b.b;
            }
        }
        EXPECT_EQ(differing, 0) << "the partly shown picture in the frame its copy was made again";
        // Shown in the window, one texture upload a frame: steady frames allocate nothing.
        if (HeapCount::available()) {
            for (int i = 0; i < 3; ++i) frame(true);
            HeapCount count;
            for (int i = 0; i < 20; ++i) frame(true);
            EXPECT_EQ(count.allocations(), 0) << "frames shown in the window";
        }
        t->release();
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "");
}
