#include "desktop/ProgressFolder.hpp"

#include <SDL.h>

#include <cstdlib>

namespace {

// The earlier default named the product twice (organisation and application).
constexpr const char* kOldSubfolder = "FitnessTrail";

}  // namespace

std::filesystem::path ProgressFolder::defaultFolder() {
#if defined(__unix__) && !defined(__APPLE__) && !defined(__ANDROID__)
    // The XDG rules take a data home that is empty or not absolute as unset. SDL would put
    // the progress in the root directory for an empty one, and under wherever the game was
    // started for a relative one.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] != '/') {
        unsetenv("XDG_DATA_HOME");
    }
#endif
    // An empty organisation leaves the application's folder directly in the data directory.
    if (char* pref = SDL_GetPrefPath("", "FitnessTrail")) {
        std::filesystem::path p(pref);
        SDL_free(pref);
        return p;
    }
    return std::filesystem::current_path();
}

std::string ProgressFolder::adoptOldStore(const std::filesystem::path& folder) {
    std::error_code ec;
    const std::filesystem::path old = folder / kOldSubfolder;
    const std::filesystem::path from = old / kStoreFile;
    const std::filesystem::path to = folder / kStoreFile;
    if (!std::filesystem::is_regular_file(from, ec)) return {};
    if (std::filesystem::exists(to, ec)) {
        return "saved progress found in both " + to.string() + " and " + from.string() +
               "; using the first";
    }
    // The journal first: a store moved without it would lose the roll-back of a torn commit.
    const std::filesystem::path journal = old / (std::string(kStoreFile) + "-journal");
    const std::filesystem::path movedJournal = folder / journal.filename();
    const bool withJournal = std::filesystem::exists(journal, ec);
    if (withJournal) {
        std::filesystem::rename(journal, movedJournal, ec);
        if (ec) return "cannot move " + journal.string() + " (" + ec.message() + "); left it there";
    }
    std::filesystem::rename(from, to, ec);
    if (ec) {
        const std::string why = ec.message();
        if (withJournal) std::filesystem::rename(movedJournal, journal, ec);
        return "cannot move " + from.string() + " (" + why + "); left it there";
    }
    std::filesystem::remove(old, ec);  // only when nothing else is in it
    return "moved the saved progress from " + from.string() + " to " + to.string();
}
