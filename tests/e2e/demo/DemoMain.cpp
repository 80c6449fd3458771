// The runner with the demo scene instead of the game: the runner's end-to-end tests use it.
#include "DemoLayer.hpp"
#include "desktop/DesktopRunner.hpp"
#include "engine/assets/TextureCache.hpp"
#include "engine/core/Director.hpp"
#include "engine/scene/Scene.hpp"

namespace {

void startDemo(int widthPx, int heightPx) {
    auto* director = engine::Director::getInstance();
    if (director->hasView()) {
        // A re-created surface: the scene stays, the pictures come back.
        engine::TextureCache::shared().reloadAllTextures();
        return;
    }
    director->setFrameSize({static_cast<float>(widthPx), static_cast<float>(heightPx)});
    director->attachView();
    director->setDesignResolutionSize(320.0f, 320.0f * static_cast<float>(heightPx) / widthPx,
                                      engine::ResolutionPolicy::NoBorder);
    director->setAnimationInterval(1.0 / 60.0);
    director->runWithScene(DemoLayer::scene());
}

}  // namespace

int main(int argc, char** argv) {
    GameHooks hooks;
    hooks.start = startDemo;
    return DesktopRunner::main(argc, argv, std::move(hooks));
}
