// The SDL backend's frame cost against bare SDL doing the same pixel work, measured
// interleaved in one process (each iteration runs one engine frame and one bare frame),
// and heap allocations per frame of the full engine + SDL frame.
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
#include "engine/platform/sdl/SdlRenderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"

// ---- allocation counting: every operator new overload and the malloc family -----------

namespace {
// Times engine frames drawn through SdlRenderer against plain SDL calls that replay the same
// quads, and separately counts allocations per frame. Bench builds the scene, captures one frame
// through Tap and converts it into the vertices and rectangles that the bare frames draw.
// interleaved times both sides under Google Benchmark, while measured brackets them for callgrind.
// The director is a singleton shared by the benchmarks, so each one resets it on entry and
// detaches its renderer on exit. This flag gates both counters and is on only during the measured
// frames of AllocationsPerFrame, for whichever thread allocates.
std::atomic<bool> g_counting{false};
std::atomic<long long> g_news{0};
// Also includes allocations made through operator new, since counted and countedAligned take their
// memory from the interposed functions below. The two figures overlap and must not be added up.
std::atomic<long long> g_mallocs{0};

// Asks for at least one byte, because malloc(0) may return null and would then be mistaken for a
// failure.
void* counted(std::size_t n) {
    if (g_counting.load(std::memory_order_relaxed)) g_news.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Rounds the size up to a multiple of the alignment, as aligned_alloc traditionally requires: 100
// bytes at alignment 64 become (100 + 63) / 64 * 64 = 128.
void* countedAligned(std::size_t n, std::align_val_t a) {
    if (g_counting.load(std::memory_order_relaxed)) g_news.fetch_add(1, std::memory_order_relaxed);
    if (void* p =
            std::aligned_alloc(static_cast<std::size_t>(a), (n + static_cast<std::size_t>(a) - 1) /
                                                                static_cast<std::size_t>(a) *
                                                                static_cast<std::size_t>(a))) {
        return p;
    }
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return counted(n); }
void* operator new[](std::size_t n) { return counted(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    // The nothrow form must report failure as null, so the bad_alloc thrown by the shared helper
    // is caught here.
    try {
        return counted(n);
    } catch (...) {
        return nullptr;
    }
}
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
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// Aligned blocks can go to plain free too, because glibc's free accepts memory from aligned_alloc
// as well as from malloc.
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

// glibc lets a program interpose the C allocator; the real one stays reachable.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);

// Called from within the allocator, so it must not allocate. With the flag off the cost is one
// relaxed load.
static inline void countMalloc() {
    if (g_counting.load(std::memory_order_relaxed))
        g_mallocs.fetch_add(1, std::memory_order_relaxed);
}
void* malloc(std::size_t n) {
    countMalloc();
    return __libc_malloc(n);
}
void* calloc(std::size_t a, std::size_t b) {
    countMalloc();
    return __libc_calloc(a, b);
}
void* realloc(void* p, std::size_t n) {
    countMalloc();
    return __libc_realloc(p, n);
}
void* memalign(std::size_t a, std::size_t n) {
    countMalloc();
    return __libc_memalign(a, n);
}
void* aligned_alloc(std::size_t a, std::size_t n) {
    countMalloc();
    return __libc_memalign(a, n);
}
int posix_memalign(void** out, std::size_t a, std::size_t n) {
    countMalloc();
    *out = __libc_memalign(a, n);
    // The error is the return value, as posix_memalign does not report through a null result
    // alone.
    return *out ? 0 : ENOMEM;
}
}

// ---- scenes ------------------------------------------------------------------------------

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 800;
// The canvas is 320 units wide with the height following the window's shape: 320 * 800 / 480 =
// 533.33 units. One unit is then 1.5 output pixels in both directions.
constexpr float kCanvasH = 320.0f * kHeight / kWidth;
constexpr float kScale = static_cast<float>(kWidth) / 320.0f;
// 48 * kScale = 72; it must change together with the picture's size or the output width, or the
// bare copies stop being 1:1.
constexpr int kScaled = 72;  // the 48-texel test picture on the output

// Builds a w by h RGBA picture with a colour gradient. The caller holds the reference from new and
// must release it.
engine::Texture* makeTexture(int w, int h) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Four bytes per pixel, rows from y = 0: in a 48-wide picture, x = 2 and y = 1 start
            // at byte (48 + 2) * 4 = 200.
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
    explicit Tap(engine::Renderer& inner) : m_inner(inner) {}
    void beginFrame(engine::Size c) override {
        // Clearing per frame leaves just the latest frame's quads, however many frames are drawn
        // through the tap.
        quads.clear();
        m_inner.beginFrame(c);
    }
    void drawQuad(const engine::Texture* t, const engine::Quad& q, engine::BlendMode b,
                  const void* s) override {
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
    // The frame size and the design resolution are set before the scene is built and run, since
    // the captured quads are converted with constants derived from those same sizes.
    Bench(int count, bool rotated) {
        renderer = engine::SdlRenderer::createOffscreen(kWidth, kHeight);
        auto* director = engine::Director::getInstance();
        engine::Director::reset();
        director->setFrameSize({kWidth, kHeight});
        director->attachView();
        director->setDesignResolutionSize(320, kCanvasH, engine::ResolutionPolicy::NoBorder);
        director->setRenderer(renderer.get());
        texture = makeTexture(48, 48);
        engine::Scene* scene = engine::Scene::create();
        for (int i = 0; i < count; ++i) {
            engine::Sprite* s = engine::Sprite::createWithTexture(texture);
            // Multiplying by 37 and 53 scatters the sprites, yet gives the same layout on each
            // run. For i = 10, x = 20 + 370 % 280 = 110 and y = 20 + 530 % 490 = 60.
            s->setPosition(20.0f + static_cast<float>((i * 37) % 280),
                           20.0f + static_cast<float>((i * 53) % 490));
            // Rotated sprites make half a turn per second, while the bare side keeps replaying the
            // captured angles. The others run moves of zero length: the actions still cost their
            // time each frame, but the sprites stay where the captured rectangles are.
            if (rotated) {
                s->setRotation(static_cast<float>(i % 90) + 5.0f);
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
        // The tap is in place for a single draw and the real renderer is put back straight away,
        // because the tap is a local that ends with this constructor.
        director->setRenderer(&tap);
        director->drawScene();
        director->setRenderer(renderer.get());
        for (const engine::Quad& q : tap.quads) {
            // Taken before the quad's vertices are appended, so it is the index of the first of
            // them.
            const int base = static_cast<int>(vertices.size());
            // Engine y grows upwards and SDL's downwards, hence the subtraction from the canvas
            // height. A vertex at (100, 500) lands at 100 * 1.5 = 150 and (533.33 - 500) * 1.5 =
            // 50.
            for (const engine::Vertex& v : q) {
                vertices.push_back(
                    {{v.x * kScale, (kCanvasH - v.y) * kScale}, {v.r, v.g, v.b, v.a}, {v.u, v.v}});
            }
            // Two triangles that share the edge between corners 1 and 2. The second quad has base
            // 4 and gives 4, 5, 6, 6, 5, 7.
            for (int k : {0, 1, 2, 2, 1, 3}) indices.push_back(base + k);
            // whole-pixel edges, as the engine rounds them
            const float left = std::round(q[0].x * kScale);
            // The rectangle takes its left and bottom from corner 0, its right from corner 1 and
            // its top from corner 2. That describes the sprite only when it is not rotated, and
            // only the unrotated runs draw from rects.
            const float right = std::round(q[1].x * kScale);
            const float top = std::round((kCanvasH - q[2].y) * kScale);
            const float bottom = std::round((kCanvasH - q[0].y) * kScale);
            rects.push_back({left, top, right - left, bottom - top});
        }
        // Borrowed from the engine's renderer, so both sides of the comparison draw to the same
        // off-screen target with the same SDL backend.
        sdl = renderer->sdlRenderer();
        bare = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 48, 48);
        std::vector<std::uint8_t> argb(texture->pixels().size());
        // The engine's pixels are in R, G, B, A byte order while the bare textures are ARGB8888.
        // Converting here, once, keeps the format change out of the timed frames.
        SDL_ConvertPixels(48, 48, SDL_PIXELFORMAT_RGBA32, texture->pixels().data(), 48 * 4,
                          SDL_PIXELFORMAT_ARGB8888, argb.data(), 48 * 4);
        SDL_UpdateTexture(bare, nullptr, argb.data(), 48 * 4);
        SDL_SetTextureBlendMode(bare, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(bare, SDL_ScaleModeLinear);
        // The same work as the engine's unrotated frame: the picture pre-scaled once to
        // its size on the output, then blitted 1:1.
        SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(argb.data(), 48, 48, 32, 48 * 4,
                                                               SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* to =
            SDL_CreateRGBSurfaceWithFormat(0, kScaled, kScaled, 32, SDL_PIXELFORMAT_ARGB8888);
        // Stretches 48 by 48 pixels to 72 by 72 with linear filtering. Both surfaces have the same
        // format, which this SDL function requires.
        SDL_SoftStretchLinear(from, nullptr, to, nullptr);
        barePrescaled = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                          kScaled, kScaled);
        SDL_UpdateTexture(barePrescaled, nullptr, to->pixels, to->pitch);
        SDL_SetTextureBlendMode(barePrescaled, SDL_BLENDMODE_BLEND);
        // This surface only refers to the memory of argb, so freeing it leaves the vector alone;
        // argb had to stay alive until here.
        SDL_FreeSurface(from);
        SDL_FreeSurface(to);
    }
    // The order matters: the two SDL textures belong to the SDL renderer and must go while it
    // still exists. The director is then reset and detached, so it holds no pointer to the
    // renderer that is destroyed last.
    ~Bench() {
        SDL_DestroyTexture(bare);
        SDL_DestroyTexture(barePrescaled);
        engine::Director::reset();
        engine::Director::getInstance()->setRenderer(nullptr);
        texture->release();
        renderer.reset();
    }

    void engineFrame() { engine::Director::getInstance()->mainLoop(); }
    void clear() {
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
    }
    // Draws the whole captured frame in one geometry call, the least number of calls SDL can be
    // given for it.
    void bareGeometryFrame() {
        clear();
        SDL_RenderGeometry(sdl, bare, vertices.data(), static_cast<int>(vertices.size()),
                           indices.data(), static_cast<int>(indices.size()));
        // SDL may queue render commands and run them later. The flush makes the work happen inside
        // the timed step.
        SDL_RenderFlush(sdl);
    }
    void bareCopyFrame() {
        clear();
        // The full pre-scaled picture; its 72 pixels meet rectangles of 48 * 1.5 = 72, so no
        // scaling is left to do.
        const SDL_Rect src{0, 0, kScaled, kScaled};
        for (const SDL_FRect& r : rects) SDL_RenderCopyF(sdl, barePrescaled, &src, &r);
        SDL_RenderFlush(sdl);
    }

    std::unique_ptr<engine::SdlRenderer> renderer;
    SDL_Renderer* sdl = nullptr;
    engine::Texture* texture = nullptr;
    SDL_Texture* bare = nullptr;
    SDL_Texture* barePrescaled = nullptr;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<SDL_FRect> rects;
};

using Clock = std::chrono::steady_clock;

// Runs each step once per iteration and keeps a separate total for each. The time column of Google
// Benchmark therefore covers both together, and the counters carry the comparison.
template <class A, class B>
void interleaved(benchmark::State& state, A engineStep, B bareStep) {
    Clock::duration engineTime{};
    Clock::duration bareTime{};
    bool engineFirst = true;
    for (auto _ : state) {
        // alternate which runs first so cache warmth favours neither
        for (int k = 0; k < 2; ++k) {
            const auto t0 = Clock::now();
            // True for the engine's turn. With engineFirst set, k = 0 runs the engine and k = 1
            // the bare step; with it clear, k = 0 runs the bare step and k = 1 the engine.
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
    // 1.2 means that the engine frame took 20 percent longer than the bare one.
    state.counters["ratio"] = e / b;
}

void RotatedEngineOverBareGeometry(benchmark::State& state) {
    // Built before the timing loop, so loading the scene and preparing the bare data are not
    // measured.
    Bench b(static_cast<int>(state.range(0)), true);
    interleaved(
        state, [&] { b.engineFrame(); }, [&] { b.bareGeometryFrame(); });
}
BENCHMARK(RotatedEngineOverBareGeometry)->Arg(50)->Arg(1000)->Unit(benchmark::kMicrosecond);

void UnrotatedEngineOverRenderCopy(benchmark::State& state) {
    Bench b(static_cast<int>(state.range(0)), false);
    interleaved(
        state, [&] { b.engineFrame(); }, [&] { b.bareCopyFrame(); });
}
BENCHMARK(UnrotatedEngineOverRenderCopy)
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);

/// A digit label: one sprite per digit over a strip of ten glyphs, re-pointed at the
/// glyphs of a new value every frame, as the game's number labels are.
class DigitLabel final : public engine::Node {
public:
    static DigitLabel* create(engine::Texture* digits, int places) {
        auto* l = new DigitLabel();
        for (int i = 0; i < places; ++i) {
            engine::Sprite* s = engine::Sprite::createWithTexture(digits);
            s->setTextureRect({0, 0, 16, 24});
            s->setPosition(16.0f * static_cast<float>(i), 0);
            l->addChild(s);
            // Plain pointers to the children, in order from the leftmost digit, so that show
            // reaches them without searching.
            l->m_digits.push_back(s);
        }
        l->autorelease();
        return l;
    }
    // Fills the digits from the right and pads with zeros: 42 in six places shows 000042, with the
    // 2 taken from x = 32 of the strip and the 4 from x = 64. Digits beyond the number of places
    // are dropped.
    void show(unsigned value) {
        for (auto it = m_digits.rbegin(); it != m_digits.rend(); ++it) {
            (*it)->setTextureRect({16.0f * static_cast<float>(value % 10), 0, 16, 24});
            value /= 10;
        }
    }

private:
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
    // Ten glyphs of 16 by 24 texels side by side, matching the rectangles that DigitLabel cuts
    // out.
    engine::Texture* digits = makeTexture(160, 24);
    engine::Scene* scene = engine::Scene::create();
    for (int i = 0; i < 100; ++i) {
        engine::Sprite* s = engine::Sprite::createWithTexture(art);
        s->setPosition(20.0f + static_cast<float>((i * 37) % 280),
                       20.0f + static_cast<float>((i * 53) % 490));
        // The index modulo 3 splits the 100 sprites into 34 that rotate, 33 that move back and
        // forth and 33 that fade, so several kinds of action are at work in each frame.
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
        // The value rises with each label, so the four show different numbers: 7, 14, 21 and 28 in
        // the first frame, and 28 more in each frame after that.
        for (DigitLabel* l : labels) l->show(value += 7);
        director->mainLoop();
    };
    for (int i = 0; i < 100; ++i) frame();  // frames 0..99 warm up

    long long news = 0, mallocs = 0, sdlAllocs = 0, frames = 0;
    for (auto _ : state) {
        // SDL reports the allocations still outstanding, so the difference is a net figure: a
        // block both taken and freed within these frames does not show up in it.
        const int sdlBefore = SDL_GetNumAllocations();
        // The totals are zeroed before counting is switched on, and it is switched off again
        // before they are read, so just the 1000 frames lie in between.
        g_news = 0;
        g_mallocs = 0;
        g_counting = true;
        for (int i = 0; i < 1000; ++i) frame();  // frames 100..1099
        g_counting = false;
        news += g_news;
        mallocs += g_mallocs;
        sdlAllocs += SDL_GetNumAllocations() - sdlBefore;
        frames += 1000;
    }
    state.counters["new_per_frame"] = static_cast<double>(news) / static_cast<double>(frames);
    state.counters["malloc_per_frame"] = static_cast<double>(mallocs) / static_cast<double>(frames);
    state.counters["sdl_alloc_delta_per_frame"] =
        static_cast<double>(sdlAllocs) / static_cast<double>(frames);
    engine::Director::reset();
    // The renderer is destroyed when this function returns, after the director has let go of it
    // and both textures have been released.
    director->setRenderer(nullptr);
    art->release();
    digits->release();
}
BENCHMARK(AllocationsPerFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- callgrind mode ----------------------------------------------------------------------

#if FT_HAVE_CALLGRIND
template <class F>
__attribute__((noinline)) void measured(const char* label, int frames, F step) {
    // Relies on collection being off at the start, as --collect-atstart=no arranges: the first
    // toggle switches it on and the second off. Zeroing first keeps the previous phase out of this
    // dump, which carries the label.
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
    for (int i = 0; i < frames; ++i) step();
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT(label);
}

// Dumps an engine phase and a bare phase for each scene size. A dump covers kFrames frames, so
// divide its counts by 20 for one frame.
int callgrindMode() {
    constexpr int kFrames = 20;
    for (int count : {50, 1000}) {
        // Lives inside the loop body so that it is torn down before the next one takes over the
        // shared director.
        Bench b(count, true);
        char label[64];
        std::snprintf(label, sizeof label, "rotated-%d-engine", count);
        measured(label, kFrames, [&] { b.engineFrame(); });
        std::snprintf(label, sizeof label, "rotated-%d-bare", count);
        measured(label, kFrames, [&] { b.bareGeometryFrame(); });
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
// Stands in when the valgrind header was absent at build time; the non-zero result lets a calling
// script notice.
int callgrindMode() {
    std::fprintf(stderr, "built without valgrind/callgrind.h: no --callgrind mode\n");
    return 2;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    // Handled before Google Benchmark sees the arguments, and recognised only in first place. The
    // usual main macro would leave no room for this mode.
    if (argc > 1 && std::strcmp(argv[1], "--callgrind") == 0) return callgrindMode();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
