#include "shell/startup/GameStartup.hpp"

#include "engine/assets/TextureCache.hpp"
#include "engine/core/Director.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Renderer.hpp"
#include "shell/startup/AppDelegate.hpp"
#include "shell/startup/HeadlessRenderer.hpp"

namespace {

HeadlessRenderer& headlessRenderer() {
    static HeadlessRenderer renderer;
    return renderer;
}

}  // namespace

void ft_startGame(int widthPx, int heightPx) {
    engine::Director* director = engine::Director::getInstance();
    if (director->hasView()) {
        // The graphics context was lost and the surface re-created; the game lives on.
        engine::TextureCache::shared().reloadAllTextures();
        if (engine::Renderer* renderer = director->renderer()) renderer->invalidateTextures();
        return;
    }
    if (widthPx <= 0 || heightPx <= 0) {
        // A canvas from a zero-sized surface would be infinite or NaN in every layout.
        engine::log("surface of %dx%d pixels; starting on 320x480", widthPx, heightPx);
        widthPx = 320;
        heightPx = 480;
    }
    director->setFrameSize({static_cast<float>(widthPx), static_cast<float>(heightPx)});
    if (director->renderer() == nullptr) director->setRenderer(&headlessRenderer());
    AppDelegate::createAndRun();
}

void ft_enterBackground() {
    if (AppDelegate* app = AppDelegate::sharedApplication()) app->applicationDidEnterBackground();
}

void ft_enterForeground() {
    if (AppDelegate* app = AppDelegate::sharedApplication()) {
        app->applicationWillEnterForeground();
    }
}
