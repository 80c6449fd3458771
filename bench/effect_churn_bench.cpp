// The cost of what a tap makes and drops: every frame a short effect is started (a sprite
// with its picture name, a sequence of a spawn of a move and a fade, a call-back that
// removes it) and the one started a dozen frames before ends and is destroyed. Heap
// allocations per frame are counted on the benchmark's thread.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/actions/CallFunc.hpp"
#include "engine/actions/FadeTo.hpp"
#include "engine/actions/MoveBy.hpp"
#include "engine/actions/Sequence.hpp"
#include "engine/actions/Spawn.hpp"
#include "engine/assets/Texture.hpp"
#include "engine/core/Director.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "support/HeapCount.hpp"

namespace {

class EffectLayer : public engine::Layer {
public:
    void finished(engine::Node* effect) { effect->removeFromParent(); }
};

void TapEffects(benchmark::State& state) {
    auto* director = engine::Director::getInstance();
    engine::Director::reset();
    director->setFrameSize({480, 800});
    director->setDesignResolutionSize(320, 533.333f, engine::ResolutionPolicy::NoBorder);
    director->setRenderer(nullptr);
    std::vector<std::uint8_t> pixels(32 * 32 * 4, 255);
    // A name longer than a string's own buffer, as the game's picture paths are.
    auto* texture = new engine::Texture("iphone/FTGames/RidingBike/plus_one.png", 32, 32, pixels);
    auto* scene = engine::Scene::create();
    auto* layer = new EffectLayer();
    layer->init();
    scene->addChild(layer);
    layer->release();
    director->runWithScene(scene);
    auto tap = [&] {
        auto* effect = engine::Sprite::createWithTexture(texture);
        layer->addChild(effect);
        effect->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::MoveBy::create(0.2f, {0, 20}),
                                  engine::FadeOut::create(0.2f)),
            engine::CallFuncN::create(layer, callfuncN_selector(EffectLayer::finished))));
    };
    for (int i = 0; i < 100; ++i) {  // warm-up: the lists and pools at their steady size
        tap();
        director->mainLoop();
    }
    const HeapCount heap;
    long long frames = 0;
    for (auto _ : state) {
        tap();
        director->mainLoop();
        ++frames;
    }
    const long long allocs = heap.allocations();
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / frames : 0;
    state.counters["effects"] = static_cast<double>(layer->getChildrenCount());
    engine::Director::reset();
    texture->release();
}

}  // namespace

BENCHMARK(TapEffects)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
