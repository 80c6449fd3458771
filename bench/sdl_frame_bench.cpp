// The SDL backend's frame cost against the bare compositor doing the same pixel work (its
// own calls on pictures prepared once), measured interleaved in one process
// (each iteration runs one engine frame and one bare frame), and heap allocations per frame
// of the full engine frame.
//
//   sdl_frame_bench                      Google Benchmark figures
//   valgrind --tool=callgrind --collect-atstart=no sdl_frame_bench --callgrind
//                                        instruction counts per phase (one dump each)

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <malloc.h>
#if FT_HAVE_CALLGRIND
#include <valgrind/callgrind.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "engine/actions/FadeTo.hpp"
#include "engine/actions/MoveBy.hpp"
#include "engine/actions/RepeatForever.hpp"
#include "engine/actions/RotateBy.hpp"
#include "engine/actions/Sequence.hpp"
#include "engine/assets/Texture.hpp"
#include "engine/core/Director.hpp"
#include "engine/platform/sdl/Compositor.hpp"
#include "engine/platform/sdl/SdlRenderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"

// ---- allocation counting: every operator new overload and the malloc family -----------

namespace {
// Sets an engine scene and a bare compositor to draw the same sprites and compares their time, and
// counts the heap calls of a fuller scene. The replaced allocation functions serve the whole
// process but count just while this flag is set. A Bench sets up the director singleton, captures
// one frame's quads through a Tap and turns them into input for the bare loops, so one Bench must
// be gone before the next is built. Google Benchmark or the callgrind mode then drives the engine
// and bare steps. The flag and counters are constant-initialised, so allocations made before main
// can already read them.
std::atomic<bool> g_counting{false};
std::atomic<long long> g_news{0};
// Counts calls into the C allocator. The operators here get their memory from it, so a counted new
// raises this as well as g_news, and the two must not be added together.
std::atomic<long long> g_mallocs{0};

// Backs the plain forms of operator new. Relaxed order is enough because the counter guards no
// other data.
void* counted(std::size_t n) {
    if (g_counting.load(std::memory_order_relaxed)) g_news.fetch_add(1, std::memory_order_relaxed);
    // A request for zero bytes becomes one byte, since operator new must return a non-null pointer
    // while malloc(0) may return null.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* countedAligned(std::size_t n, std::align_val_t a) {
    if (g_counting.load(std::memory_order_relaxed)) g_news.fetch_add(1, std::memory_order_relaxed);
    // The size is rounded up to a multiple of the alignment, as aligned_alloc has traditionally
    // required: 100 bytes at alignment 64 give (100 + 63) / 64 * 64 = 128.
    if (void* p =
            std::aligned_alloc(static_cast<std::size_t>(a), (n + static_cast<std::size_t>(a) - 1) /
                                                                static_cast<std::size_t>(a) *
                                                                static_cast<std::size_t>(a))) {
        return p;
    }
    throw std::bad_alloc();
}
}  // namespace

// Replacing the global operators catches allocations from the libraries in the process too, not
// just those written here.
void* operator new(std::size_t n) { return counted(n); }
void* operator new[](std::size_t n) { return counted(n); }
// The helper reports failure by throwing, and an exception leaving a noexcept function would end
// the program, so it is turned into the null result that nothrow callers test for.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return counted(n);
    } catch (...) {
        return nullptr;
    }
}
// Forwards to the single-object form instead of counting here, so that one request is counted
// once.
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void* operator new(std::size_t n, std::align_val_t a) { return countedAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return countedAligned(n, a); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return countedAligned(n, a);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t& t) noexcept {
    return operator new(n, a, t);
}
// The delete forms can share one free because both allocation helpers take their memory from the
// malloc family, aligned blocks included. Changing where either helper gets memory means changing
// these as well.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

// glibc lets a program interpose the C allocator; the real one stays reachable.
extern "C" {
// The wrappers below must call these names. Calling malloc from inside malloc would recurse
// without end.
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);

// Runs inside the allocator itself, so it must not allocate, directly or through a library call
// such as printf.
static inline void countMalloc() {
    if (g_counting.load(std::memory_order_relaxed))
        g_mallocs.fetch_add(1, std::memory_order_relaxed);
}
void* malloc(std::size_t n) {
    countMalloc();
    return __libc_malloc(n);
}
// One call counts once, whatever the number of elements.
void* calloc(std::size_t a, std::size_t b) {
    countMalloc();
    return __libc_calloc(a, b);
}
// Counts the call even when the block shrinks or grows in place, so the figure is allocator calls
// and not new blocks.
void* realloc(void* p, std::size_t n) {
    countMalloc();
    return __libc_realloc(p, n);
}
void* memalign(std::size_t a, std::size_t n) {
    countMalloc();
    return __libc_memalign(a, n);
}
// The aligned requests all end in __libc_memalign. The aligned operator new arrives here through
// std::aligned_alloc.
void* aligned_alloc(std::size_t a, std::size_t n) {
    countMalloc();
    return __libc_memalign(a, n);
}
// Unlike the other wrappers it hands the block back through out and reports failure in its return
// value, as POSIX lays down.
int posix_memalign(void** out, std::size_t a, std::size_t n) {
    countMalloc();
    *out = __libc_memalign(a, n);
    return *out ? 0 : ENOMEM;
}
}

// ---- scenes ------------------------------------------------------------------------------

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 800;
// The canvas has the output's proportions: 320 * 800 / 480 = 533.33 units high. One scale, 480 /
// 320 = 1.5 pixels a unit, therefore serves both axes.
constexpr float kCanvasH = 320.0f * kHeight / kWidth;
constexpr float kScale = static_cast<float>(kWidth) / 320.0f;
// 48 texels * 1.5 = 72 pixels. It must follow kScale and the texture size, because the upright
// bare loop copies blocks of exactly this size.
constexpr int kScaled = 72;  // the 48-texel test picture on the output

// Builds an RGBA picture with a red ramp across and a green ramp down. The caller owns the
// returned reference and must release it.
engine::Texture* makeTexture(int w, int h) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 255 / w);
            p[1] = static_cast<std::uint8_t>(y * 255 / h);
            p[2] = 128;
            p[3] = (x + y) % 7 == 0 ? 128 : 255;  // some translucency, as real art has
        }
    }
    return new engine::Texture("bench.png", w, h, std::move(px));
}

/// Records the quads of one frame while passing them on, so the bare loops can replay them.
class Tap final : public engine::Renderer {
public:
    // Keeps a reference, not ownership: the inner renderer must outlive the Tap.
    explicit Tap(engine::Renderer& inner) : m_inner(inner) {}
    void beginFrame(engine::Size c) override {
        // Starting afresh here means the list holds just the latest frame, however many are drawn.
        quads.clear();
        m_inner.beginFrame(c);
    }
    void drawQuad(const engine::Texture* t, const engine::Quad& q, engine::BlendMode b,
                  const void* s) override {
        // The corners alone are kept. The replay can do without the texture and blend mode because
        // the scene uses one texture and the bare loops pass Alpha themselves.
        quads.push_back(q);
        m_inner.drawQuad(t, q, b, s);
    }
    void endFrame() override { m_inner.endFrame(); }
    std::vector<engine::Quad> quads;

private:
    engine::Renderer& m_inner;
};

/// One engine scene of `count` sprites on an off-screen SDL renderer, plus what bare SDL
/// needs to draw the same frame: the texture uploaded by hand and the frame's quads as
/// SDL vertices and as rectangles.
struct Bench {
    // Sets up the director, runs the scene for a few frames, captures one and derives the bare
    // loops' data from it. Both kinds of bare data are built whichever way rotated is set.
    Bench(int count, bool rotated) {
        renderer = engine::SdlRenderer::createOffscreen(kWidth, kHeight);
        auto* director = engine::Director::getInstance();
        engine::Director::reset();
        director->setFrameSize({kWidth, kHeight});
        director->attachView();
        // The design size has the same shape as the frame, so filling the frame without a border
        // crops nothing and the scale is 1.5 both ways.
        director->setDesignResolutionSize(320, kCanvasH, engine::ResolutionPolicy::NoBorder);
        director->setRenderer(renderer.get());
        texture = makeTexture(48, 48);
        engine::Scene* scene = engine::Scene::create();
        for (int i = 0; i < count; ++i) {
            engine::Sprite* s = engine::Sprite::createWithTexture(texture);
            // The multipliers scatter the sprites in a repeatable way, with x from 20 to 299 and y
            // from 20 to 509. Sprite 10 gets x = 20 + 370 % 280 = 110 and y = 20 + 530 % 490 = 60.
            s->setPosition(20.0f + static_cast<float>((i * 37) % 280),
                           20.0f + static_cast<float>((i * 53) % 490));
            if (rotated) {
                s->setRotation(static_cast<float>(i % 90) + 5.0f);
                // The engine's sprites go on turning while the bare loop repeats the angles of the
                // captured frame. The number of quads stays the same, but the angles do not match
                // frame by frame.
                s->runAction(engine::RepeatForever::create(engine::RotateBy::create(2.0f, 360.0f)));
            } else {
                // whole-unit steps keep the sprites on the exact axis-aligned path
                s->runAction(engine::RepeatForever::create(
                    engine::Sequence::create(engine::MoveBy::create(0.5f, {0.0f, 0.0f}),
                                             engine::MoveBy::create(0.5f, {0.0f, 0.0f}))));
            }
            scene->addChild(s);
        }
        director->runWithScene(scene);
        for (int i = 0; i < 3; ++i) director->mainLoop();  // scene entered, texture uploaded

        // capture one frame's quads
        Tap tap(*renderer);
        director->setRenderer(&tap);
        director->drawScene();
        // The real renderer goes back before tap leaves scope, otherwise the director would keep a
        // pointer to a dead object.
        director->setRenderer(renderer.get());
        for (const engine::Quad& q : tap.quads) {
            // whole-pixel edges, as the engine rounds them
            const float left = std::round(q[0].x * kScale);
            const float right = std::round(q[1].x * kScale);
            // Scene y runs upwards and output y downwards, so the upper corner q[2] gives the top.
            // A quad from -4 to 44 on both axes gives left -6, right 66, top 734 and bottom 806,
            // which is 72 pixels square.
            const float top = std::round((kCanvasH - q[2].y) * kScale);
            const float bottom = std::round((kCanvasH - q[0].y) * kScale);
            rects.push_back({left, top, right - left, bottom - top});
        }
        // The bare loops: the compositor's own calls onto a frame of their own, from the
        // picture premultiplied once (with a transparent border for turned quads) and, for
        // upright quads, pre-scaled once to its size on the output.
        const std::uint8_t white[3] = {255, 255, 255};
        engine::StretchAxis xs, ys;
        // Room for the 48 x 48 picture with one transparent pixel on every side.
        bordered.assign(50 * 50, 0);
        // Offset 51 is row 1, column 1 of a 50-wide array, which leaves the border pixels at zero.
        engine::Compositor::stretch(texture->pixels().data(), 48 * 4, {0, 0, 48, 48}, 48, 48,
                                    {0, 0, 48, 48}, false, false, white, bordered.data() + 51, 50,
                                    xs, ys);
        prescaled.resize(static_cast<std::size_t>(kScaled) * kScaled);
        engine::Compositor::stretch(texture->pixels().data(), 48 * 4, {0, 0, 48, 48}, kScaled,
                                    kScaled, {0, 0, kScaled, kScaled}, false, false, white,
                                    prescaled.data(), kScaled, xs, ys);
        // Pixman uses the vector's memory without copying it, so prescaled must not be resized or
        // freed while this image exists. The stride is in bytes, hence the 4.
        prescaledImage.reset(pixman_image_create_bits(PIXMAN_a8r8g8b8, kScaled, kScaled,
                                                      prescaled.data(), kScaled * 4));
        for (const engine::Quad& q : tap.quads) turns.push_back(turnOf(q));
    }
    // The director lets go of the scene and of its renderer pointer first. The texture reference
    // from makeTexture is dropped next, and the renderer is destroyed last, when nothing here
    // points to it.
    ~Bench() {
        engine::Director::reset();
        engine::Director::getInstance()->setRenderer(nullptr);
        texture->release();
        renderer.reset();
    }

    /// A quad's output box and the map from its pixels to the bordered picture's.
    struct Turn {
        // Two rows of three: x' = m[0]*x + m[1]*y + m[2], and the same for y' with the last three
        // entries.
        double toPicture[6];
        engine::PixelRect box;
    };
    // Finds the affine map that takes the quad's two edges from corner 0, in output pixels, to the
    // matching edges in texels. Corner 3 is not needed for the map, just for the box.
    static Turn turnOf(const engine::Quad& q) {
        auto px = [](const engine::Vertex& v) {
            return std::pair<double, double>{v.x * kScale, (kCanvasH - v.y) * kScale};
        };
        const auto [x0, y0] = px(q[0]);
        const auto [x1, y1] = px(q[1]);
        const auto [x2, y2] = px(q[2]);
        const auto [x3, y3] = px(q[3]);
        const double ax = x1 - x0, ay = y1 - y0, bx = x2 - x0, by = y2 - y0;
        // Twice the area of the triangle formed by corners 0, 1 and 2, with a sign. The quad must
        // have some area, because the map divides by this.
        const double det = ax * by - ay * bx;
        const double fx1 = (q[1].u - q[0].u) * 48.0, fy1 = (q[1].v - q[0].v) * 48.0;
        const double fx2 = (q[2].u - q[0].u) * 48.0, fy2 = (q[2].v - q[0].v) * 48.0;
        // For an upright 72-pixel quad showing the whole texture, a = (72, 0), b = (0, -72) and
        // det = -5184. With fx1 = 48 and fx2 = 0, m00 = 48 * -72 / -5184 = 0.667 texels a pixel,
        // the inverse of the 1.5 scale.
        const double m00 = (fx1 * by - fx2 * ay) / det, m01 = (-fx1 * bx + fx2 * ax) / det;
        const double m10 = (fy1 * by - fy2 * ay) / det, m11 = (-fy1 * bx + fy2 * ax) / det;
        // The offsets are chosen so that corner 0 lands on its own texel. The + 1 steps over the
        // transparent border of the bordered picture.
        Turn t{{m00, m01, q[0].u * 48.0 + 1 - m00 * x0 - m01 * y0, m10, m11,
                q[0].v * 48.0 + 1 - m10 * x0 - m11 * y0},
               {}};
        const double lx = std::min({x0, x1, x2, x3}), hx = std::max({x0, x1, x2, x3});
        const double ly = std::min({y0, y1, y2, y3}), hy = std::max({y0, y1, y2, y3});
        // Floor and ceil widen the box to take in partly covered pixels: 10.3 to 20.6 becomes x =
        // 10, w = 21 - 10 = 11.
        t.box.x = static_cast<int>(std::floor(lx));
        t.box.y = static_cast<int>(std::floor(ly));
        t.box.w = static_cast<int>(std::ceil(hx)) - t.box.x;
        t.box.h = static_cast<int>(std::ceil(hy)) - t.box.y;
        return t;
    }

    // A whole main loop, so the actions are timed along with the drawing.
    void engineFrame() { engine::Director::getInstance()->mainLoop(); }
    void bareTurnedFrame() {
        bare.begin({0, 0, kWidth, kHeight}, 0);
        for (const Turn& t : turns) {
            // The stride is 50 pixels, and the 48-square picture sits at (1, 1) inside it, which
            // agrees with the + 1 in turnOf.
            bare.blitTurned(bordered.data(), 50, {0, 0, 50, 50}, {1, 1, 48, 48}, t.toPicture, t.box,
                            255, engine::BlendMode::Alpha);
        }
        bare.finish();
    }
    void bareCopyFrame() {
        bare.begin({0, 0, kWidth, kHeight}, 0);
        // Only the position is read from the rectangle. The casts lose nothing because the edges
        // were rounded in the constructor, and the size is that of the prescaled picture.
        for (const SDL_FRect& r : rects) {
            bare.blit(prescaledImage.image, 0, 0,
                      {static_cast<int>(r.x), static_cast<int>(r.y), kScaled, kScaled}, 255,
                      engine::BlendMode::Alpha, false);
        }
        bare.finish();
    }

    std::unique_ptr<engine::SdlRenderer> renderer;
    engine::Texture* texture = nullptr;
    engine::Compositor bare{kWidth, kHeight};
    std::vector<std::uint32_t> bordered, prescaled;
    // Declared after prescaled and so destroyed before it, which keeps the pixels alive as long as
    // the image that uses them.
    engine::PixmanImage prescaledImage;
    std::vector<Turn> turns;
    std::vector<SDL_FRect> rects;
};

using Clock = std::chrono::steady_clock;

// Times the two steps separately within each iteration and reports mean microseconds and their
// ratio as counters. The time Google Benchmark itself prints covers both steps together.
template <class A, class B>
void interleaved(benchmark::State& state, A engineStep, B bareStep) {
    Clock::duration engineTime{};
    Clock::duration bareTime{};
    bool engineFirst = true;
    for (auto _ : state) {
        // alternate which runs first so cache warmth favours neither
        for (int k = 0; k < 2; ++k) {
            const auto t0 = Clock::now();
            // With engineFirst true, k = 0 runs the engine and k = 1 the bare step. With it false
            // the comparison swaps them, so each step still runs once an iteration.
            if (engineFirst == (k == 0)) {
                engineStep();
                engineTime += Clock::now() - t0;
            } else {
                bareStep();
                bareTime += Clock::now() - t0;
            }
        }
        engineFirst = !engineFirst;
    }
    const double n = static_cast<double>(state.iterations());
    const double e = std::chrono::duration<double, std::micro>(engineTime).count() / n;
    const double b = std::chrono::duration<double, std::micro>(bareTime).count() / n;
    state.counters["engine_us"] = e;
    state.counters["bare_us"] = b;
    // A ratio of 2 means that an engine frame takes twice as long as the bare one.
    state.counters["ratio"] = e / b;
}

void RotatedEngineOverBareCompositor(benchmark::State& state) {
    // The scene is built before the timed loop starts, so its setup stays out of the figures.
    Bench b(static_cast<int>(state.range(0)), true);
    interleaved(
        state, [&] { b.engineFrame(); }, [&] { b.bareTurnedFrame(); });
}
// Each size runs five times and just the aggregates, such as mean and median, are printed.
BENCHMARK(RotatedEngineOverBareCompositor)
    ->Arg(50)
    ->Arg(1000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

void UnrotatedEngineOverBareCompositor(benchmark::State& state) {
    Bench b(static_cast<int>(state.range(0)), false);
    interleaved(
        state, [&] { b.engineFrame(); }, [&] { b.bareCopyFrame(); });
}
BENCHMARK(UnrotatedEngineOverBareCompositor)
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

/// A digit label: one sprite per digit over a strip of ten glyphs, re-pointed at the
/// glyphs of a new value every frame, as the game's number labels are.
class DigitLabel final : public engine::Node {
public:
    // Expects a strip of ten glyphs, each 16 x 24, in the order 0 to 9. The label is returned
    // autoreleased, so the caller must add it to a parent to keep it.
    static DigitLabel* create(engine::Texture* digits, int places) {
        auto* l = new DigitLabel();
        for (int i = 0; i < places; ++i) {
            engine::Sprite* s = engine::Sprite::createWithTexture(digits);
            s->setTextureRect({0, 0, 16, 24});
            s->setPosition(16.0f * static_cast<float>(i), 0);
            l->addChild(s);
            l->m_digits.push_back(s);
        }
        l->autorelease();
        return l;
    }
    // Fills the places from the right, with leading zeros. With six places 1234 shows as 001234,
    // and 1234567 loses its first digit and shows as 234567.
    void show(unsigned value) {
        for (auto it = m_digits.rbegin(); it != m_digits.rend(); ++it) {
            (*it)->setTextureRect({16.0f * static_cast<float>(value % 10), 0, 16, 24});
            value /= 10;
        }
    }

private:
    // Borrowed pointers, leftmost digit first. The sprites are the label's children and must
    // remain so for as long as show is called.
    std::vector<engine::Sprite*> m_digits;
};

void AllocationsPerFrame(benchmark::State& state) {
    auto renderer = engine::SdlRenderer::createOffscreen(kWidth, kHeight);
    auto* director = engine::Director::getInstance();
    engine::Director::reset();
    director->setFrameSize({kWidth, kHeight});
    director->attachView();
    director->setDesignResolutionSize(320, kCanvasH, engine::ResolutionPolicy::NoBorder);
    director->setRenderer(renderer.get());
    engine::Texture* art = makeTexture(48, 48);
    // 160 x 24 is ten glyph cells of 16 x 24, the layout DigitLabel cuts up.
    engine::Texture* digits = makeTexture(160, 24);
    engine::Scene* scene = engine::Scene::create();
    for (int i = 0; i < 100; ++i) {
        engine::Sprite* s = engine::Sprite::createWithTexture(art);
        s->setPosition(20.0f + static_cast<float>((i * 37) % 280),
                       20.0f + static_cast<float>((i * 53) % 490));
        // The sprites are shared out by i % 3 between turning, moving and fading, 34, 33 and 33 of
        // them, so one frame exercises the three kinds of action.
        if (i % 3 == 0)
            s->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 90.0f)));
        if (i % 3 == 1) {
            s->runAction(engine::RepeatForever::create(
                engine::Sequence::create(engine::MoveBy::create(0.3f, {10.0f, 5.0f}),
                                         engine::MoveBy::create(0.3f, {-10.0f, -5.0f}))));
        }
        if (i % 3 == 2) {
            s->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::FadeTo::create(0.2f, 60), engine::FadeTo::create(0.2f, 255))));
        }
        scene->addChild(s);
    }
    std::vector<DigitLabel*> labels;
    for (int i = 0; i < 4; ++i) {
        DigitLabel* l = DigitLabel::create(digits, 6);
        l->setPosition(10, 400.0f + 30.0f * static_cast<float>(i));
        scene->addChild(l);
        labels.push_back(l);
    }
    director->runWithScene(scene);
    unsigned value = 0;
    auto frame = [&] {
        // One value runs through the four labels, so they differ from each other and every label
        // changes by 28 a frame. After 1100 frames it is 30800, still within six digits.
        for (DigitLabel* l : labels) l->show(value += 7);
        director->mainLoop();
    };
    // Counting is still off, so one-time allocations in these frames do not reach the figures.
    for (int i = 0; i < 100; ++i) frame();  // frames 0..99 warm up

    long long news = 0, mallocs = 0, sdlAllocs = 0, frames = 0;
    for (auto _ : state) {
        const int sdlBefore = SDL_GetNumAllocations();
        g_news = 0;
        g_mallocs = 0;
        // Switched on after the counters are cleared and off before they are read, so the
        // bookkeeping around the frames is left out.
        g_counting = true;
        for (int i = 0; i < 1000; ++i) frame();  // frames 100..1099
        g_counting = false;
        news += g_news;
        mallocs += g_mallocs;
        // SDL reports the allocations outstanding at the moment, not a running total. A block
        // taken and freed within the window cancels out, so this shows growth and not the number
        // of calls.
        sdlAllocs += SDL_GetNumAllocations() - sdlBefore;
        frames += 1000;
    }
    state.counters["new_per_frame"] = static_cast<double>(news) / static_cast<double>(frames);
    state.counters["malloc_per_frame"] = static_cast<double>(mallocs) / static_cast<double>(frames);
    state.counters["sdl_alloc_delta_per_frame"] =
        static_cast<double>(sdlAllocs) / static_cast<double>(frames);
    // The local renderer is destroyed when the function returns, so the director must drop its
    // pointer before that.
    engine::Director::reset();
    director->setRenderer(nullptr);
    art->release();
    digits->release();
}
BENCHMARK(AllocationsPerFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- callgrind mode ----------------------------------------------------------------------

#if FT_HAVE_CALLGRIND
template <class F>
__attribute__((noinline)) void measured(const char* label, int frames, F step) {
    // Clears what earlier phases left, so that the dump holds this phase alone.
    CALLGRIND_ZERO_STATS;
    // This flips the state instead of setting it. Collection must be off at the start, as
    // --collect-atstart=no makes it, or the steps would be the part left out.
    CALLGRIND_TOGGLE_COLLECT;
    for (int i = 0; i < frames; ++i) step();
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT(label);
}

int callgrindMode() {
    // A dump covers this many frames, so divide its counts by 20 for one frame.
    constexpr int kFrames = 20;
    for (int count : {50, 1000}) {
        // Lives for one pass of the loop, so the director is torn down before the next size is set
        // up. Building it happens outside the collected region.
        Bench b(count, true);
        char label[64];
        std::snprintf(label, sizeof label, "rotated-%d-engine", count);
        measured(label, kFrames, [&] { b.engineFrame(); });
        std::snprintf(label, sizeof label, "rotated-%d-bare", count);
        measured(label, kFrames, [&] { b.bareTurnedFrame(); });
    }
    for (int count : {50, 1000}) {
        Bench b(count, false);
        char label[64];
        std::snprintf(label, sizeof label, "unrotated-%d-engine", count);
        measured(label, kFrames, [&] { b.engineFrame(); });
        std::snprintf(label, sizeof label, "unrotated-%d-bare", count);
        measured(label, kFrames, [&] { b.bareCopyFrame(); });
    }
    return 0;
}
#else
// Keeps main the same in both builds. The 2 becomes the process's exit status, so a script can
// tell that nothing was measured.
int callgrindMode() {
    std::fprintf(stderr, "built without valgrind/callgrind.h: no --callgrind mode\n");
    return 2;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    // Recognised just as the first argument, and handled before Google Benchmark reads the command
    // line.
    if (argc > 1 && std::strcmp(argv[1], "--callgrind") == 0) return callgrindMode();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
