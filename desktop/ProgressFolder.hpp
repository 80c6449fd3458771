#pragma once

#include <filesystem>
#include <string>

/// Where the desktop keeps the saved progress by default: "FitnessTrail" in the user's data
/// directory. Earlier builds used "FitnessTrail/FitnessTrail" in it; a store found there
/// is moved up once, so nobody loses their progress.
class ProgressFolder {
public:
    static constexpr const char* kStoreFile = "store.sqlite";

    /// The default folder (created), or the current directory when the system has none.
    [[nodiscard]] static std::filesystem::path defaultFolder();
    /// Moves "store.sqlite" (and the journal SQLite may have left beside it) from the old
    /// place under `folder` into `folder`, unless `folder` has a store already. Returns a
    /// line for the log saying what was moved, or empty when nothing was to move.
    static std::string adoptOldStore(const std::filesystem::path& folder);
};
