/*
 * Runs the checks from general to specific, so the first failure gives the most basic reason.
 */
#include "desktop/ResourceCheck.hpp"

std::optional<std::string> ResourceCheck::problem(const std::filesystem::path& folder,
                                                  const std::string& marker) {
    // The error_code overloads report failures here instead of throwing.
    std::error_code ec;
    const std::string name = "the resources folder " + folder.string();
    if (!std::filesystem::exists(folder, ec)) return name + " does not exist";
    if (!std::filesystem::is_directory(folder, ec)) return name + " is not a folder";
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) return name + " cannot be read (" + ec.message() + ")";
    // A default-constructed iterator is the end, so equality means no entries.
    if (it == std::filesystem::directory_iterator()) return name + " is empty";
    if (!marker.empty() && !std::filesystem::is_regular_file(folder / marker, ec)) {
        return name + " is not the game's: it has no " + marker;
    }
    return std::nullopt;
}
