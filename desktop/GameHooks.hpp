#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "desktop/ModalDialog.hpp"

/// How the runner reaches whatever it runs: the game library in `fitness-trail`, a small
/// test scene in the test build. Every hook but `start` may be empty.
struct GameHooks {
    /// The start-up entry, with the surface size in pixels. Called once at start and again
    /// whenever the surface is re-created (the entry tells the two apart).
    std::function<void(int widthPx, int heightPx)> start;
    /// Lifecycle; empty ones fall back to stopping/starting the frame loop and pausing/
    /// resuming the music.
    std::function<void()> enteredBackground;
    std::function<void()> enteringForeground;
    /// --seed: seeds the game's random source before start.
    std::function<void(std::uint64_t seed)> seed;
    /// Fills the host-method table before start; `headless` runs answer dialogs
    /// themselves. `requestQuit` ends the run cleanly after the current frame;
    /// `openDialog` shows a dialog of the host's in the window, holding the game until it
    /// is answered (the runner owns it from then on).
    std::function<void(bool headless, std::function<void()> requestQuit,
                       std::function<void(std::unique_ptr<ModalDialog>)> openDialog)>
        installHost;
    /// A file every resources folder of this game has; a folder without it is refused at
    /// start. Empty: any folder with something in it will do.
    std::string resourceMarker;
    /// The resources folder's manifest of pictures, whose groups are decoded together
    /// in runs that draw (engine::PictureGroups). Empty: none.
    std::string pictureManifest;
    /// The window's icon, a picture in the resources folder (none when empty).
    std::string windowIcon;
    /// The host-call log for the state dump (a JSON array): the entries made from script
    /// frame `logsSince` on.
    std::function<nlohmann::json(std::uint64_t logsSince)> hostLog;
    /// Just before the engine runs a frame (its input queued, its script commands done),
    /// with the number of frames run so far. Benchmarks start their frame clock here.
    std::function<void(std::uint64_t framesRun)> frameBegin;
    /// After every frame (drawn and presented), with the number of frames run; returning
    /// false ends the run. Benchmarks time the first frame with it.
    std::function<bool(std::uint64_t framesRun)> frameDone;
};
