#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/DataFolderLock.hpp"
#include "desktop/DialogInputSink.hpp"
#include "desktop/GameHooks.hpp"
#include "desktop/KeypointFeed.hpp"
#include "desktop/ModalDialog.hpp"
#include "desktop/RunnerOptions.hpp"
#include "desktop/ScriptCommand.hpp"
#include "engine/platform/sdl/SdlInput.hpp"

namespace engine {
class SdlPlatform;
}

/// The desktop runner: sets the engine up on SDL, starts the game through its hooks and
/// drives the frame loop with a fixed 1/60 s step, headless as fast as possible or in a
/// window paced to real time, feeding it the script's commands at their frames.
class DesktopRunner {
public:
    /// Exit codes of the process.
    static constexpr int kExitOk = 0;
    static constexpr int kExitFailure = 1;      // could not start, or a script command failed
    static constexpr int kExitUsage = 2;        // bad option or bad script; nothing ran
    static constexpr int kExitFolderInUse = 3;  // another copy runs on the data folder
    /// `--script -` and `dump -`: standard input and output instead of files.
    static constexpr const char* kStreamedScript = "-";

    /// The whole program: options, script, run. Messages go to stdout/stderr.
    static int main(int argc, char** argv, GameHooks hooks);

    DesktopRunner(RunnerOptions options, std::vector<ScriptCommand> script, GameHooks hooks);
    ~DesktopRunner();
    DesktopRunner(const DesktopRunner&) = delete;
    DesktopRunner& operator=(const DesktopRunner&) = delete;

    /// Runs until --frames, quit, the end of a headless script or the window closing.
    int run();
    /// Frames run so far.
    [[nodiscard]] std::uint64_t frame() const { return m_frame; }

private:
    bool setUp();
    void tearDown();
    /// One frame: pending tap releases, the frame's commands, events, tilt, mainLoop.
    /// False when the run ends before the frame runs.
    bool runFrame(bool draw);
    /// Opens a host dialog over the running scene (a second one while one is open is
    /// dropped: the first still waits for its answer).
    void openDialog(std::unique_ptr<ModalDialog> dialog);
    /// A frame while a dialog is open: the scene and the dialog are drawn, the game waits.
    void holdFrame();
    bool execute(const ScriptCommand& c);
    bool fail(const ScriptCommand& c, const std::string& why);
    /// A message box over the window (none when headless); false when none was shown.
    bool tellInWindow(const std::string& message, bool error);
    void tapAt(engine::Vec2 p);
    void enteredBackground();
    void enteringForeground();
    void surfaceRecreated();
    void startGame();
    [[nodiscard]] bool headlessScriptDone() const;
    /// With the script on standard input: once the known commands are used up, reads
    /// lines until one is for a later frame, running those for this frame as they come.
    /// So a program on the other end can read a dump and then say what to do next.
    bool pullStreamedCommands();

    RunnerOptions m_options;
    std::vector<ScriptCommand> m_script;
    std::size_t m_next = 0;
    GameHooks m_hooks;
    DialogInputSink m_sink;
    /// The host's dialog while one is open: the game's frames are held meanwhile.
    std::unique_ptr<ModalDialog> m_dialog;
    std::unique_ptr<DataFolderLock> m_folderLock;  // held for the whole run
    std::unique_ptr<engine::SdlPlatform> m_platform;
    std::uint64_t m_frame = 0;
    std::vector<engine::Vec2> m_pendingUps;
    std::optional<engine::Tilt> m_scriptTilt;
    KeypointFeed m_keypoints;
    // A headless script that presses arrows gets the keys' tilt every frame from then on,
    // as a window does.
    bool m_keysTilt = false;
    bool m_quit = false;
    int m_exitCode = kExitOk;
    std::string m_scriptName;
    bool m_streaming = false;  // --script -: standard input is still open
    int m_streamedLines = 0;
    std::optional<std::uint64_t> m_lastStreamedFrame;  // the frame of the newest line read
};
