/*
 * Turns resource names into paths under one root, and remembers which missing names were logged.
 */
#include "engine/assets/FileUtils.hpp"

#include "engine/core/Log.hpp"

namespace engine {

FileUtils& FileUtils::shared() {
    static FileUtils f;
    return f;
}

void FileUtils::setResourceRoot(const std::filesystem::path& root) { m_root = root; }

std::filesystem::path FileUtils::fullPathForFilename(const std::string& name) const {
    std::filesystem::path p(name);
    if (p.is_absolute()) return p;
    for (const auto& part : p) {
        // Compares whole path components, so "a/../b" is refused but "a..b.png" is not.
        if (part == "..") return {};
    }
    return m_root / p;
}

bool FileUtils::exists(const std::string& name) const {
    auto p = fullPathForFilename(name);
    // With an error code, a file system error yields false instead of an exception.
    std::error_code ec;
    return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

void FileUtils::reportMissing(const std::string& name) {
    if (m_missing.insert(name).second) {
        log("missing resource: %s", name.c_str());
    }
}

}  // namespace engine
