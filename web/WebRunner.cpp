#include "web/WebRunner.hpp"

#include "desktop/NodeInspector.hpp"
#include "engine/assets/FileUtils.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/core/Director.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Platform.hpp"
#include "engine/platform/sdl/SdlAudioBackend.hpp"
#include "engine/platform/web/WebPlatform.hpp"
#include "engine/platform/web/WebStorage.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/storage/KeyValueStore.hpp"
#include "shell/startup/GameStartup.hpp"
#include "web/PageCalls.hpp"
#include "web/WebHost.hpp"

namespace {

// Where the page's file system holds the pack (see web/CMakeLists.txt) and the progress.
constexpr const char* kResources = "/resources";
constexpr const char* kProgress = "/progress";

std::unique_ptr<WebRunner>& slot() {
    static std::unique_ptr<WebRunner> runner;
    return runner;
}

}  // namespace

WebRunner* WebRunner::instance() { return slot().get(); }

void WebRunner::main() {
    engine::FileUtils::shared().setResourceRoot(kResources);
    // The phone pictures: the page is a phone's or a small tablet's screen at most.
    engine::setTargetPlatform(engine::kTargetAndroid);
    engine::WebStorage::mount(kProgress, [] {
        slot() = std::make_unique<WebRunner>();
        if (!slot()->start()) {
            slot().reset();
            ft_page_failed();
        }
    });
}

WebRunner::WebRunner() = default;

WebRunner::~WebRunner() {
    engine::Director::getInstance()->setRenderer(nullptr);
    engine::AudioEngine::shared().setBackend(std::make_unique<engine::SilentAudioBackend>());
}

bool WebRunner::start() {
    engine::KeyValueStore::setSharedDirectory(kProgress);
    std::string error;
    m_platform = engine::WebPlatform::create(m_sink, &error);
    if (!m_platform) {
        engine::log("fitness-trail: %s", error.c_str());
        return false;
    }
    m_platform->sdl().setCallbacks({[this] { enteredBackground(); },
                                    [this] { enteringForeground(); },
                                    [this] { surfaceRecreated(); }});
    // The browser keeps the sound suspended until the first tap or key, then SDL resumes it.
    // The music is decoded once at the start: decoded as it played, it took the page's one
    // thread for a share of every frame.
    engine::AudioEngine::shared().setBackend(std::make_unique<engine::SdlAudioBackend>(
        engine::SdlAudioBackend::Device::Default, engine::SdlAudioBackend::Music::Decoded));
    auto* director = engine::Director::getInstance();
    director->setRenderer(&m_platform->sdl().renderer());
    WebHost::install();
    m_frameSize = m_platform->gameFrameSize();
    ft_startGame(static_cast<int>(m_frameSize.width), static_cast<int>(m_frameSize.height));
    m_platform->run([this](bool draw) { step(draw); }, director->getAnimationInterval());
    ft_page_started();
    if (engine::WebStorage::savedProgressUnreadable()) ft_page_progress_unreadable();
    return true;
}

void WebRunner::step(bool draw) {
    if (m_quit) return;
    if (!m_platform->sdl().pumpEvents()) return;
    auto* director = engine::Director::getInstance();
    const double timestamp = static_cast<double>(m_frames) * director->getAnimationInterval();
    // A device's own tilt wins; without a sensor the arrow keys tilt, as on the desktop.
    m_lastTilt = m_platform->tilt().latest().value_or(m_platform->sdl().input().tilt());
    m_sink.acceleration(m_lastTilt.x, m_lastTilt.y, m_lastTilt.z, timestamp);
    engine::Renderer* renderer = director->renderer();
    if (!draw) director->setRenderer(nullptr);
    director->mainLoop();
    if (!draw) director->setRenderer(renderer);
    ++m_frames;
    if (draw && !m_watched.empty() && m_watchedFrame < 0) {
        // Panels arrive as the scene's own children: the scene is searched only when they
        // change, so watching does not weigh on the frames it measures.
        const engine::Scene* scene = director->getRunningScene();
        const int children = scene ? scene->getChildrenCount() : -1;
        if (scene != m_watchedScene || children != m_watchedChildren) {
            m_watchedScene = scene;
            m_watchedChildren = children;
            if (scene && NodeInspector::findShownImage(*scene, m_watched, 1)) {
                m_watchedFrame = static_cast<int>(m_platform->frameLog().size());
            }
        }
    }
}

void WebRunner::watchImage(std::string name) {
    m_watched = std::move(name);
    m_watchedFrame = -1;
    m_watchedScene = nullptr;
}

void WebRunner::back() {
    if (!m_quit) m_sink.keyBack();
}

void WebRunner::quit() {
    if (m_quit) return;
    m_quit = true;
    engine::KeyValueStore::shared().flush();
    engine::WebStorage::save();
    engine::AudioEngine::shared().stopBackgroundMusic();
    engine::AudioEngine::shared().stopAllEffects();
    m_platform->stop();
}

void WebRunner::enteredBackground() {
    ft_enterBackground();
    // A hidden page may be closed without another chance to run.
    engine::KeyValueStore::shared().flush();
    engine::WebStorage::save();
}

void WebRunner::enteringForeground() { ft_enterForeground(); }

void WebRunner::surfaceRecreated() {
    // The start-up entry sees the view already attached and only reloads graphics state.
    ft_startGame(static_cast<int>(m_frameSize.width), static_cast<int>(m_frameSize.height));
}

engine::Vec2 WebRunner::pageFromCanvas(engine::Vec2 canvas) const {
    engine::SdlPlatform& sdl = m_platform->sdl();
    const engine::Vec2 px = sdl.renderer().pixelsFromCanvas(canvas);
    int w = 0;
    int h = 0;
    if (sdl.window()) sdl.window()->size(w, h);
    const int outW = sdl.renderer().outputWidth();
    const int outH = sdl.renderer().outputHeight();
    if (w <= 0 || h <= 0 || outW <= 0 || outH <= 0) return px;
    return {px.x * static_cast<float>(w) / static_cast<float>(outW),
            px.y * static_cast<float>(h) / static_cast<float>(outH)};
}
