// Update and submit of a scene of animated sprites through the engine, with heap
// allocations per frame counted on the benchmark's thread.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/actions/MoveBy.hpp"
#include "engine/actions/RepeatForever.hpp"
#include "engine/actions/RotateBy.hpp"
#include "engine/actions/ScaleTo.hpp"
#include "engine/actions/Sequence.hpp"
#include "engine/assets/Texture.hpp"
#include "engine/core/Director.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "support/HeapCount.hpp"

namespace {

// Counts what would be drawn without drawing, so the figure is the engine's own cost.
class CountingRenderer : public engine::Renderer {
public:
    // Starting again at zero each frame makes quads the figure of the latest frame, not a running
    // total.
    void beginFrame(engine::Size) override { quads = 0; }
    void drawQuad(const engine::Texture*, const engine::Quad& q, engine::BlendMode,
                  const void*) override {
        ++quads;
        // Makes the compiler treat the vertex as used, so the work of computing it is not
        // optimised away.
        benchmark::DoNotOptimize(q[0].x);
    }
    void endFrame() override {}
    long quads = 0;
};

void EngineFrame(benchmark::State& state) {
    const int sprites = static_cast<int>(state.range(0));
    auto* director = engine::Director::getInstance();
    engine::Director::reset();
    director->setFrameSize({480, 800});
    director->setDesignResolutionSize(320, 533.333f, engine::ResolutionPolicy::NoBorder);
    CountingRenderer renderer;
    director->setRenderer(&renderer);
    std::vector<std::uint8_t> pixels(32 * 32 * 4, 255);
    auto* texture = new engine::Texture("bench.png", 32, 32, pixels);
    auto* scene = engine::Scene::create();
    for (int i = 0; i < sprites; ++i) {
        auto* s = engine::Sprite::createWithTexture(texture);
        // A grid of 20 columns, 16 units apart: sprite 45 stands at column 5, row 2, which is (80,
        // 32).
        s->setPosition(static_cast<float>(i % 20) * 16, static_cast<float>(i / 20) * 16);
        // The two moves cancel out, so sprites stay near their places however many frames the
        // benchmark runs.
        s->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::MoveBy::create(0.5f, {10, 0}), engine::MoveBy::create(0.5f, {-10, 0}))));
        s->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 90)));
        // Three z-orders in turn, so insertion order and drawing order differ.
        scene->addChild(s, i % 3);
    }
    director->runWithScene(scene);
    for (int i = 0; i < 100; ++i) director->mainLoop();  // warm-up: caches and pools grown
    // Created after the warm-up, so that growth during the first frames stays out of the figure.
    const HeapCount heap;
    long long frames = 0;
    for (auto _ : state) {
        director->mainLoop();
        ++frames;
    }
    const long long allocs = heap.allocations();
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / frames : 0;
    // Rate plus invert gives time divided by frames times sprites, in seconds: 0.1 s for 1000
    // frames of 200 sprites is 5e-7, shown as 500n.
    state.counters["ns_per_sprite"] =
        benchmark::Counter(static_cast<double>(frames) * sprites,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["quads"] = static_cast<double>(renderer.quads);
    engine::Director::reset();
    // The renderer is a local object, so the director must let go of it before this function
    // returns.
    director->setRenderer(nullptr);
    texture->release();
}

}  // namespace

BENCHMARK(EngineFrame)
    ->Arg(200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
