#pragma once

#include <functional>
#include <string>

namespace engine {

/// A folder of the page's in-memory file system that survives a reload: it is mounted on
/// the browser's IndexedDB (IDBFS), filled from it once before anything opens a file in
/// it, and copied back after every commit of the key-value store and whenever the page is
/// hidden (a tab closed or switched away from may never run code again).
///
/// Copies run one at a time; asking while one runs queues exactly one more, so the last
/// commit always reaches IndexedDB.
class WebStorage {
public:
    /// Mounts `folder` and starts filling it; `ready` runs on the frame-loop thread when
    /// the folder holds what was saved before (or is empty on a first visit, or when the
    /// browser refuses IndexedDB: the game then plays without lasting progress).
    static void mount(const std::string& folder, std::function<void()> ready);
    /// Copies the folder to IndexedDB (see above). No effect before mount().
    static void save();
    /// Copies still pending or running.
    [[nodiscard]] static bool isSaving();
    /// True when the browser held saved progress that could not be read (its damaged
    /// entries are kept aside in IndexedDB and the game starts without them): the page says
    /// so once. Valid once `ready` has run.
    [[nodiscard]] static bool savedProgressUnreadable();
};

}  // namespace engine
