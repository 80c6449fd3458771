#include "shell/startup/AppDelegate.hpp"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/assets/FileUtils.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/core/Director.hpp"
#include "flow/FT_StationRegistry.hpp"
#include "flow/StartScene.hpp"
#include "shell/bridge/PXAD.hpp"

namespace {

// Lives to the end of the process once made.
std::unique_ptr<AppDelegate>& instanceSlot() {
    static std::unique_ptr<AppDelegate> app;
    return app;
}

constexpr const char* kBackgroundMusic = "game.mp3";
// The flow's own effects: the buttons and the countdown.
constexpr const char* kFlowEffects[] = {"sub_button.wav", "main_button.wav", "go.mp3", "ready.mp3"};
// The order in which the launch preloads the effects it knows; the stations' rows say which
// effects exist. An effect missing here is preloaded after these.
constexpr std::string_view kPreloadOrder[] = {
    "sub_button.wav", "main_button.wav", "danche1.mp3", "danche2.mp3", "danche3.mp3",
    "bengchuang.mp3", "zhuangqiang.mp3", "go.mp3",      "ready.mp3",   "fall.mp3",
    "shadai.mp3",     "impact.mp3",      "jump.mp3",
};
constexpr float kMusicVolume = 0.8f;

/// Every effect the game plays, once each, so that the first use plays without a load delay.
std::vector<const char*> effectsToPreload() {
    std::vector<const char*> effects;
    const auto add = [&](const char* effect) {
        const auto same = [&](const char* e) { return std::string_view(e) == effect; };
        if (std::none_of(effects.begin(), effects.end(), same)) effects.push_back(effect);
    };
    for (const char* effect : kFlowEffects) add(effect);
    for (const FT_StationDef* row : FT_StationRegistry::all()) {
        for (const char* effect : row->effects) add(effect);
    }
    const auto rank = [](const char* effect) {
        return std::find(std::begin(kPreloadOrder), std::end(kPreloadOrder), effect) -
               std::begin(kPreloadOrder);
    };
    std::stable_sort(effects.begin(), effects.end(),
                     [&](const char* a, const char* b) { return rank(a) < rank(b); });
    return effects;
}

}  // namespace

bool AppDelegate::createAndRun() {
    auto& slot = instanceSlot();
    if (!slot) slot = std::make_unique<AppDelegate>();
    if (!slot->initInstance()) return false;
    return slot->applicationDidFinishLaunching();
}

AppDelegate* AppDelegate::sharedApplication() { return instanceSlot().get(); }

float AppDelegate::designHeightFor(float widthPx, float heightPx) {
    return kDesignWidth * heightPx / widthPx;
}

bool AppDelegate::applicationDidFinishLaunching() {
    PXAD::loadAD();
    engine::FileUtils::shared().setPopupNotify(false);

    engine::Director* director = engine::Director::getInstance();
    // The engine draws in two dimensions only, so attaching the view is all the projection
    // needs, and it has no frame-statistics display to switch off.
    director->attachView();

    // The window still has the surface's pixel size here.
    const engine::Size frame = director->getFrameSize();
    director->setDesignResolutionSize(kDesignWidth, designHeightFor(frame.width, frame.height),
                                      engine::ResolutionPolicy::NoBorder);
    director->setAnimationInterval(1.0 / 60.0);

    engine::AudioEngine& audio = engine::AudioEngine::shared();
    audio.preloadBackgroundMusic(kBackgroundMusic);
    for (const char* effect : effectsToPreload()) audio.preloadEffect(effect);
    audio.playBackgroundMusic(kBackgroundMusic, true);
    audio.setBackgroundMusicVolume(kMusicVolume);

    director->runWithScene(StartScene::scene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    engine::AudioEngine::shared().pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    engine::AudioEngine::shared().resumeBackgroundMusic();
}
