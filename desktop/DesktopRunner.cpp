#include "desktop/DesktopRunner.hpp"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <thread>

#include "desktop/DataFolderLock.hpp"
#include "desktop/NodeInspector.hpp"
#include "desktop/OptionParser.hpp"
#include "desktop/ProgressFolder.hpp"
#include "desktop/ResourceCheck.hpp"
#include "desktop/ScriptParser.hpp"
#include "desktop/StateDump.hpp"
#include "desktop/TextWrap.hpp"
#include "engine/assets/FileUtils.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/core/AutoreleasePool.hpp"
#include "engine/core/Director.hpp"
#include "engine/core/FrameCounter.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Platform.hpp"
#include "engine/core/PortraitFrame.hpp"
#include "engine/platform/sdl/SdlAudioBackend.hpp"
#include "engine/platform/sdl/SdlPlatform.hpp"
#include "engine/platform/sdl/StopSignals.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/storage/KeyValueStore.hpp"

#ifndef FT_RESOURCES_DIR
#define FT_RESOURCES_DIR ""
#endif
#ifndef FT_INSTALLED_RESOURCES
#define FT_INSTALLED_RESOURCES ""
#endif

namespace {

using Kind = ScriptCommand::Kind;

// The installed pack is found from where the program is, not from the install prefix it was
// built for: the same build then plays from a staged package tree, a prefix moved as a
// whole, or the build tree (where that path leads nowhere and the source tree's pack is
// used).
std::filesystem::path defaultResources() {
    std::error_code ec;
    if (char* base = SDL_GetBasePath()) {
        const std::filesystem::path program(base);
        SDL_free(base);
        for (const std::filesystem::path& candidate :
             {program / "resources", program / FT_INSTALLED_RESOURCES}) {
            if (candidate != program && std::filesystem::is_directory(candidate, ec)) {
                return candidate.lexically_normal();
            }
        }
    }
    return FT_RESOURCES_DIR;
}

// Both iPhone kinds share one platform code. The return after the switch covers a value outside
// the enum.
int platformCode(EmulatedDevice d) {
    switch (d) {
        case EmulatedDevice::Android:
            return engine::kTargetAndroid;
        case EmulatedDevice::IPhone:
        case EmulatedDevice::IPhoneRetina:
            return engine::kTargetIphone;
    }
    return engine::kTargetAndroid;
}

}  // namespace

int DesktopRunner::main(int argc, char** argv, GameHooks hooks) {
    const std::string program =
        argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "fitness-trail";
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    auto parsed = OptionParser::parse(args);
    if (!parsed.ok()) {
        std::fprintf(stderr, "%s: %s\n%s", program.c_str(), parsed.error.c_str(),
                     OptionParser::usage(program).c_str());
        return kExitUsage;
    }
    if (parsed.options.help) {
        std::fputs(OptionParser::usage(program).c_str(), stdout);
        return kExitOk;
    }
    std::vector<ScriptCommand> script;
    if (parsed.options.script && *parsed.options.script != kStreamedScript) {
        // The whole script is checked before anything runs.
        auto s = ScriptParser::parseFile(*parsed.options.script);
        if (!s.ok()) {
            std::fprintf(stderr, "%s: %s\n", program.c_str(),
                         s.message(parsed.options.script->string()).c_str());
            return kExitUsage;
        }
        script = std::move(s.commands);
    }
    engine::KeypointRecording keypoints;
    if (parsed.options.keypointsFile) {
        std::string error;
        if (!engine::KeypointRecording::load(parsed.options.keypointsFile->string(), keypoints,
                                             error)) {
            std::fprintf(stderr, "%s: %s: %s\n", program.c_str(),
                         parsed.options.keypointsFile->string().c_str(), error.c_str());
            return kExitUsage;
        }
    }
    DesktopRunner runner(std::move(parsed.options), std::move(script), std::move(hooks));
    if (!keypoints.frames.empty()) runner.m_keypoints.start(std::move(keypoints), 0);
    return runner.run();
}

// m_scriptName is the prefix of error messages such as "stdin:4: ...". In streaming mode m_script
// starts out empty and fills while the game runs.
DesktopRunner::DesktopRunner(RunnerOptions options, std::vector<ScriptCommand> script,
                             GameHooks hooks)
    : m_options(std::move(options)), m_script(std::move(script)), m_hooks(std::move(hooks)) {
    m_scriptName = m_options.script ? m_options.script->string() : "script";
    m_streaming = m_options.script && *m_options.script == kStreamedScript;
    if (m_streaming) m_scriptName = "stdin";
}

DesktopRunner::~DesktopRunner() { tearDown(); }

bool DesktopRunner::tellInWindow(const std::string& message, bool error) {
    if (m_options.headless) return false;
    // Works before and after the video subsystem starts; without a display it just fails.
    // X11's box does not wrap: one long line would run off the screen.
    const std::string text = wrapped(message, kMessageBoxColumns);
    return engine::StopSignals::showSimpleMessageBox(
        error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_WARNING, "Fitness Trail", text.c_str(),
        m_platform && m_platform->window() ? m_platform->window()->sdlWindow() : nullptr);
}

bool DesktopRunner::setUp() {
    // A window's run ends on SIGTERM, SIGINT or SIGHUP as when the window is closed, even with a
    // message box up. A headless run keeps the default: it may be waiting on its script's
    // input, and it ends at once.
    if (!m_options.headless) engine::StopSignals::install();
    std::error_code ec;
    const auto resources = m_options.resources ? *m_options.resources : defaultResources();
    if (auto problem = ResourceCheck::problem(resources, m_hooks.resourceMarker)) {
        std::string message = *problem;
        message[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(message[0])));
        message +=
            "; the game cannot start without its pictures and sounds (--resources DIR "
            "names the folder).";
        std::fprintf(stderr, "fitness-trail: %s\n", message.c_str());
        tellInWindow(message, true);
        m_exitCode = kExitUsage;
        return false;
    }
    engine::FileUtils::shared().setResourceRoot(resources);
    const std::filesystem::path dataDir =
        m_options.dataDir ? *m_options.dataDir : ProgressFolder::defaultFolder();
    std::filesystem::create_directories(dataDir, ec);
    // A second copy refuses rather than play without saving: a child who plays a whole
    // session in the second window, told once in words it may not read, would lose it, and
    // the first window still holds the progress.
    m_folderLock = std::make_unique<DataFolderLock>(dataDir);
    if (m_folderLock->heldElsewhere()) {
        const long pid = m_folderLock->holder();
        const std::string message =
            "Fitness Trail is already running on the progress folder " + dataDir.string() +
            (pid > 0 ? " (process " + std::to_string(pid) + ")" : std::string()) +
            ". Close that copy first: two copies would each save over the other's progress. "
            "(--data-dir DIR picks another folder.)";
        std::fprintf(stderr, "fitness-trail: %s\n", message.c_str());
        tellInWindow(message, true);
        m_exitCode = kExitFolderInUse;
        return false;
    }
    if (!m_options.dataDir) {
        const std::string moved = ProgressFolder::adoptOldStore(dataDir);
        if (!moved.empty()) engine::log("%s", moved.c_str());
    }
    engine::KeyValueStore::setSharedDirectory(dataDir);
    engine::KeyValueStore::setLogsMemoryOnly(false);
    engine::setTargetPlatform(platformCode(m_options.device));
    if (m_options.seed && m_hooks.seed) m_hooks.seed(*m_options.seed);

    engine::SdlPlatform::Config config;
    config.headless = m_options.headless;
    config.widthPx = m_options.widthPx;
    config.heightPx = m_options.heightPx;
    config.fullscreen = m_options.fullscreen;
    // A headless run that draws only for its screenshots decodes only what they show.
    config.decodeAhead = !m_options.headless || m_options.drawEveryFrame;
    if (!m_hooks.pictureManifest.empty()) {
        config.pictureManifest = (resources / m_hooks.pictureManifest).string();
    }
    if (!m_hooks.windowIcon.empty()) config.iconFile = (resources / m_hooks.windowIcon).string();
    std::string error;
    m_platform = engine::SdlPlatform::create(config, m_sink, &error);
    if (!m_platform) {
        std::fprintf(stderr, "fitness-trail: %s\n", error.c_str());
        return false;
    }
    m_platform->setCallbacks({[this] { enteredBackground(); }, [this] { enteringForeground(); },
                              [this] { surfaceRecreated(); }});

    auto& audio = engine::AudioEngine::shared();
    if (m_options.mute) {
        audio.setMuted(true);  // calls are still logged; no device is opened
    } else {
        audio.setBackend(std::make_unique<engine::SdlAudioBackend>(
            m_options.headless ? engine::SdlAudioBackend::Device::Dummy
                               : engine::SdlAudioBackend::Device::Default));
    }
    engine::Director::getInstance()->setRenderer(&m_platform->renderer());
    if (m_hooks.installHost) {
        m_hooks.installHost(
            m_options.headless, [this] { m_quit = true; },
            [this](std::unique_ptr<ModalDialog> dialog) { openDialog(std::move(dialog)); });
    }
    startGame();
    return true;
}

void DesktopRunner::tearDown() {
    if (!m_platform) return;
    // A run stopped before its first frame ended (a bad first line) still holds what the
    // start-up made and handed to the pool.
    engine::AutoreleasePool::current().drain();
    engine::Director::getInstance()->setRenderer(nullptr);
    // The audio front outlives us; its SDL_mixer backend must not outlive SDL.
    engine::AudioEngine::shared().setBackend(std::make_unique<engine::SilentAudioBackend>());
    engine::KeyValueStore::shared().flush();
    m_platform.reset();
}

// A hook replaces the default handling completely, so it must stop animation and music itself if
// that is wanted. enteringForeground() follows the same rule.
void DesktopRunner::enteredBackground() {
    if (m_hooks.enteredBackground) {
        m_hooks.enteredBackground();
        return;
    }
    engine::Director::getInstance()->stopAnimation();
    engine::AudioEngine::shared().pauseBackgroundMusic();
}

void DesktopRunner::enteringForeground() {
    if (m_hooks.enteringForeground) {
        m_hooks.enteringForeground();
        return;
    }
    engine::Director::getInstance()->startAnimation();
    engine::AudioEngine::shared().resumeBackgroundMusic();
}

void DesktopRunner::surfaceRecreated() {
    // The start-up entry sees the view already attached and only reloads graphics state.
    startGame();
}

void DesktopRunner::startGame() {
    // A landscape window shows the upright game with bars beside it, as full screen does.
    const engine::Size frame = engine::portraitFrameFor(
        {static_cast<float>(m_options.widthPx), static_cast<float>(m_options.heightPx)});
    if (m_hooks.start) m_hooks.start(static_cast<int>(frame.width), static_cast<int>(frame.height));
}

// Ends the run with kExitFailure and returns false, so that execute() and pullStreamedCommands()
// can report and stop in one statement.
bool DesktopRunner::fail(const ScriptCommand& c, const std::string& why) {
    std::fprintf(stderr, "fitness-trail: %s:%d: %s\n", m_scriptName.c_str(), c.line, why.c_str());
    m_exitCode = kExitFailure;
    m_quit = true;
    return false;
}

// Sends the press now and leaves the release to the start of the next runFrame(), so that the game
// runs a frame with the finger down.
void DesktopRunner::tapAt(engine::Vec2 p) {
    m_sink.touch(engine::TouchPhase::Began, 0, p);
    m_pendingUps.push_back(p);
}

bool DesktopRunner::execute(const ScriptCommand& c) {
    using engine::TouchPhase;
    switch (c.kind) {
        case Kind::Tap:
            tapAt({c.x, c.y});
            return true;
        case Kind::Down:
            m_sink.touch(TouchPhase::Began, 0, {c.x, c.y});
            return true;
        case Kind::Move:
            m_sink.touch(TouchPhase::Moved, 0, {c.x, c.y});
            return true;
        case Kind::Up:
            m_sink.touch(TouchPhase::Ended, 0, {c.x, c.y});
            return true;
        case Kind::KeyBack:
            m_sink.keyBack();
            return true;
        case Kind::KeyMenu:
            m_sink.keyMenu();
            return true;
        case Kind::KeyEnter:
            m_sink.dialogKey(engine::DialogKey::Accept);
            return true;
        case Kind::KeyTab:
            m_sink.dialogKey(engine::DialogKey::Next);
            return true;
        case Kind::Tilt:
            m_scriptTilt = engine::Tilt{c.x, c.y, c.z};
            return true;
        case Kind::Press:
        case Kind::Release:
            m_scriptTilt.reset();
            m_keysTilt = true;
            m_platform->input().setArrow(static_cast<engine::SdlInput::Arrow>(c.index),
                                         c.kind == Kind::Press);
            return true;
        case Kind::Background:
            enteredBackground();
            return true;
        case Kind::Foreground:
            enteringForeground();
            return true;
        case Kind::SurfaceLost:
            m_platform->recreateSurface();
            return true;
        case Kind::TapImage: {
            // An open dialog takes every touch: its pictures are the ones to find.
            const engine::Node* root =
                m_dialog ? m_dialog->node() : engine::Director::getInstance()->getRunningScene();
            const engine::Node* n =
                root ? NodeInspector::findShownImage(*root, c.text, c.index) : nullptr;
            if (!n) {
                return fail(c, "tap-image " + ScriptParser::shown(c.text) + " " +
                                   std::to_string(c.index) + ": no such image is shown");
            }
            const engine::Rect box = n->boundingBoxInWorld();
            tapAt({box.origin.x + box.size.width * 0.5f, box.origin.y + box.size.height * 0.5f});
            return true;
        }
        case Kind::Screenshot:
            // A headless run draws nothing by itself: the picture of the frame just run is
            // drawn now, from the same scene graph the frame left behind.
            if (m_platform->isHeadless() && !m_options.drawEveryFrame) {
                engine::Director::getInstance()->drawScene();
            }
            if (!m_platform->renderer().saveScreenshot(
                    c.text, [] { engine::Director::getInstance()->drawScene(); })) {
                return fail(c, "cannot write the screenshot " + ScriptParser::shown(c.text));
            }
            return true;
        case Kind::Dump: {
            const bool toStdout = c.text == kStreamedScript;
            StateDump::Inputs in;
            in.frame = m_frame;
            in.logsSince = c.logsSince;
            in.windowWidthPx = m_platform->renderer().outputWidth();
            in.windowHeightPx = m_platform->renderer().outputHeight();
            if (auto* w = m_platform->window()) w->size(in.windowWidthPx, in.windowHeightPx);
            if (m_hooks.hostLog) in.host = m_hooks.hostLog(c.logsSince);
            auto dump = StateDump::build(in);
            dump["engineFrame"] = engine::Director::getInstance()->getTotalFrames();
            dump["dialogOpen"] = m_dialog != nullptr;
            if (toStdout) {
                // One line per dump, so a reader on a pipe knows where each one ends.
                const std::string line =
                    dump.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
                if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size() ||
                    std::fflush(stdout) != 0) {
                    return fail(c, "cannot write the dump to standard output");
                }
                return true;
            }
            if (!StateDump::write(dump, c.text)) {
                return fail(c, "cannot write the dump " + ScriptParser::shown(c.text));
            }
            return true;
        }
        case Kind::Keypoints: {
            engine::KeypointRecording r;
            std::string error;
            if (!engine::KeypointRecording::load(c.text, r, error)) {
                return fail(c, "keypoints " + c.text + ": " + error);
            }
            m_keypoints.start(std::move(r), m_frame);
            return true;
        }
        case Kind::Quit:
            m_quit = true;
            return false;
    }
    return true;
}

// Lets a headless run without a frame limit end by itself. Waiting for m_pendingUps gives a final
// tap its release: a lone tap on frame 3 makes frame 4 run too. While streaming, the end of input
// has to come first.
bool DesktopRunner::headlessScriptDone() const {
    return m_options.headless && !m_options.frames && !m_streaming && m_next >= m_script.size() &&
           m_pendingUps.empty();
}

bool DesktopRunner::pullStreamedCommands() {
    std::string line;
    // Lines are read until one lies ahead of the frame about to run. A drag's later steps
    // wait in the queue meanwhile, so lines still come in for the frames it spans.
    while (m_streaming && (!m_lastStreamedFrame || *m_lastStreamedFrame <= m_frame)) {
        line.clear();
        int ch = 0;
        // One byte past the bound is enough to know the line is too long; the rest is
        // never read, as the run stops.
        while (line.size() <= ScriptParser::kMaxLineBytes && (ch = std::fgetc(stdin)) != EOF &&
               ch != '\n') {
            line.push_back(static_cast<char>(ch));
        }
        if (ch == EOF && line.empty()) {
            m_streaming = false;
            break;
        }
        ++m_streamedLines;
        auto parsed = line.size() > ScriptParser::kMaxLineBytes
                          ? ScriptParser::Result{{}, 1, ScriptParser::lineTooLong()}
                          : ScriptParser::parse(line);
        if (!parsed.ok()) {
            std::fprintf(stderr, "fitness-trail: stdin:%d: %s\n", m_streamedLines,
                         parsed.error.c_str());
            m_exitCode = kExitUsage;
            m_quit = true;
            return false;
        }
        if (parsed.commands.empty()) continue;  // a blank line or a comment
        // A line's first command is on its own frame; a drag's steps follow it.
        ScriptCommand& first = parsed.commands.front();
        first.line = m_streamedLines;
        if (first.frame < m_frame || (m_lastStreamedFrame && first.frame < *m_lastStreamedFrame)) {
            return fail(first, "frame " + std::to_string(first.frame) + " has already begun");
        }
        m_lastStreamedFrame = first.frame;
        for (ScriptCommand& c : parsed.commands) {
            c.line = m_streamedLines;
            // After whatever is already queued for the same frame.
            const auto at = std::upper_bound(
                m_script.begin() + static_cast<std::ptrdiff_t>(m_next), m_script.end(), c.frame,
                [](std::uint64_t f, const ScriptCommand& queued) { return f < queued.frame; });
            m_script.insert(at, std::move(c));
        }
        // Commands for this frame run at once.
        while (m_next < m_script.size() && m_script[m_next].frame == m_frame) {
            if (!execute(m_script[m_next++])) return false;
        }
    }
    return true;
}

bool DesktopRunner::runFrame(bool draw) {
    if (m_options.frames && m_frame >= *m_options.frames) return false;
    for (const engine::Vec2& p : m_pendingUps) m_sink.touch(engine::TouchPhase::Ended, 0, p);
    m_pendingUps.clear();
    engine::setDriverFrame(m_frame);
    while (m_next < m_script.size() && m_script[m_next].frame == m_frame) {
        if (!execute(m_script[m_next++])) return false;
    }
    if (!pullStreamedCommands()) return false;
    if (!m_platform->pumpEvents() || m_quit) return false;
    if (m_dialog && m_dialog->finished()) {
        engine::Director::getInstance()->setOverlay(nullptr);
        m_sink.setDialog(nullptr);
        m_dialog.reset();
    }
    if (m_dialog) {
        holdFrame();
        return !m_quit;
    }

    auto* director = engine::Director::getInstance();
    const double timestamp = static_cast<double>(m_frame) * director->getAnimationInterval();
    if (m_scriptTilt) {
        m_sink.acceleration(m_scriptTilt->x, m_scriptTilt->y, m_scriptTilt->z, timestamp);
    } else if (!m_platform->isHeadless() || m_keysTilt) {
        m_platform->input().deliverTilt(timestamp);
    }
    m_keypoints.deliver(m_frame, director->getAnimationInterval());
    engine::Renderer* renderer = director->renderer();
    if (!draw) director->setRenderer(nullptr);
    if (m_hooks.frameBegin) m_hooks.frameBegin(m_frame);
    director->mainLoop();
    if (!draw) director->setRenderer(renderer);
    ++m_frame;
    if (m_hooks.frameDone && !m_hooks.frameDone(m_frame)) m_quit = true;
    if (m_frame == 1) {
        // After the first frame is shown.
        m_platform->startGameControllers();
        if (!engine::KeyValueStore::shared().isPersistent()) {
            // The store leaves telling it to us: one message in the terminal, the same in a
            // box over the window.
            const engine::KeyValueStore& store = engine::KeyValueStore::shared();
            const std::string message =
                "Progress cannot be saved in " + engine::KeyValueStore::sharedDirectory().string() +
                " (" + store.memoryOnlyReason() +
                "), so it will not be kept after the game closes. --data-dir DIR picks another "
                "folder.";
            engine::log("%s", message.c_str());
            tellInWindow(message, false);
        }
    }
    return !m_quit;
}

void DesktopRunner::openDialog(std::unique_ptr<ModalDialog> dialog) {
    if (m_dialog || !dialog) return;
    // What the game's handlers still hold of a touch ends here, as when a system box takes
    // the pointer away.
    m_platform->input().cancelTouches();
    m_dialog = std::move(dialog);
    m_sink.setDialog(m_dialog.get());
    engine::Director::getInstance()->setOverlay(m_dialog->node());
}

void DesktopRunner::holdFrame() {
    engine::Director::getInstance()->drawScene();
    ++m_frame;
    if (m_hooks.frameDone && !m_hooks.frameDone(m_frame)) m_quit = true;
}

// A failed setUp() may not have set a code, so kExitFailure stands in for kExitOk.
int DesktopRunner::run() {
    if (!setUp()) {
        tearDown();
        return m_exitCode != kExitOk ? m_exitCode : kExitFailure;
    }
    if (m_options.headless) {
        // Drawing is most of a frame's cost and no game logic reads it back.
        const bool draw = m_options.drawEveryFrame;
        while (!headlessScriptDone() && runFrame(draw)) {
        }
    } else {
        using Clock = std::chrono::steady_clock;
        const auto step = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(engine::Director::getInstance()->getAnimationInterval()));
        auto due = Clock::now();
        bool running = true;
        while (running) {
            running = runFrame(true);
            // due is when the next frame should start. It advances by whole steps instead of being
            // reset to now, so small sleep errors do not add up.
            due += step;
            auto now = Clock::now();
            // Fell behind (a slow frame): catch up a few steps without drawing, then let
            // the rest go rather than spiral.
            for (int k = 0; running && k < 3 && now >= due + step; ++k) {
                running = runFrame(false);
                due += step;
                now = Clock::now();
            }
            // Still a full step late after the catch-up: the remaining delay is dropped and the
            // schedule restarts from now.
            if (now >= due + step) due = now;
            if (now < due) std::this_thread::sleep_until(due);
        }
    }
    tearDown();
    return m_exitCode;
}
