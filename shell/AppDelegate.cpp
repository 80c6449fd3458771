/*
 * Starts the game and carries it through background and foreground. createAndRun makes the one
 * delegate, initialises it and launches: view, projection and design size are set up before the
 * audio is preloaded, and the start scene runs last. After that the two lifecycle handlers stop
 * and restart the animation and the music as a pair.
 */
#include "shell/AppDelegate.hpp"

#include <memory>

#include "engine/assets/FileUtils.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/core/Director.hpp"
#include "flow/StartScene.hpp"
#include "shell/PXAD.hpp"

namespace {

// Lives to the end of the process once made.
std::unique_ptr<AppDelegate>& instanceSlot() {
    static std::unique_ptr<AppDelegate> app;
    return app;
}

constexpr const char* kBackgroundMusic = "game.mp3";
// Every effect the game plays, so that the first use plays without a load delay.
constexpr const char* kEffects[] = {
    "sub_button.wav", "main_button.wav", "danche1.mp3", "danche2.mp3", "danche3.mp3",
    "bengchuang.mp3", "zhuangqiang.mp3", "go.mp3",      "ready.mp3",   "fall.mp3",
    "shadai.mp3",     "impact.mp3",      "jump.mp3",
};
constexpr float kMusicVolume = 0.8f;

}  // namespace

bool AppDelegate::createAndRun() {
    auto& slot = instanceSlot();
    // A repeated call reuses the delegate, but initInstance and the launch steps run again.
    if (!slot) slot = std::make_unique<AppDelegate>();
    if (!slot->initInstance()) return false;
    return slot->applicationDidFinishLaunching();
}

// Null until createAndRun has made the instance; the slot keeps ownership.
AppDelegate* AppDelegate::sharedApplication() { return instanceSlot().get(); }

float AppDelegate::designHeightFor(float widthPx, float heightPx) {
    // Keeps the surface's proportions: 1080 by 1920 pixels gives kDesignWidth * 16 / 9. widthPx
    // must not be zero.
    return kDesignWidth * heightPx / widthPx;
}

bool AppDelegate::applicationDidFinishLaunching() {
    PXAD::loadAD();
    engine::FileUtils::shared().setPopupNotify(false);

    engine::Director* director = engine::Director::getInstance();
    director->attachView();
    director->setProjection2D();

    // The window still has the surface's pixel size here.
    const engine::Size frame = director->getFrameSize();
    // The design size has the frame's own proportions, so both axes scale by the same factor.
    director->setDesignResolutionSize(kDesignWidth, designHeightFor(frame.width, frame.height),
                                      engine::ResolutionPolicy::NoBorder);
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60.0);

    engine::AudioEngine& audio = engine::AudioEngine::shared();
    audio.preloadBackgroundMusic(kBackgroundMusic);
    for (const char* effect : kEffects) audio.preloadEffect(effect);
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
