#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace engine {

/// Resolves resource names (as the game writes them, e.g. "iphone/FTGames/UICommon/go.png")
/// under one resource root. Names are relative and may not climb out of the root.
/// Frame-loop thread.
class FileUtils {
public:
    static FileUtils& shared();

    void setResourceRoot(const std::filesystem::path& root);
    [[nodiscard]] const std::filesystem::path& resourceRoot() const { return m_root; }

    /// Full path of a resource name; an absolute name is returned unchanged. Names that
    /// would leave the root ("..") resolve to an empty path.
    [[nodiscard]] std::filesystem::path fullPathForFilename(const std::string& name) const;
    [[nodiscard]] bool exists(const std::string& name) const;

    /// The pop-up notice for missing files (the game switches it off; we only log).
    void setPopupNotify(bool on) { m_popupNotify = on; }
    [[nodiscard]] bool popupNotify() const { return m_popupNotify; }

    /// Logs "missing resource: NAME" once per name; later reports of it stay quiet.
    void reportMissing(const std::string& name);
    [[nodiscard]] const std::set<std::string>& missingFiles() const { return m_missing; }

private:
    std::filesystem::path m_root = "resources";
    bool m_popupNotify = true;
    std::set<std::string> m_missing;
};

}  // namespace engine
