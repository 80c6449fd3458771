#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The pack's pictures that are shown in place of one another, from its manifest
/// ("PATH png WxH [same=GROUP] [digits=GROUP]"): the glyphs of one digit label, the
/// states of one button, the poses of one figure. When one of them is first wanted the
/// rest usually follow within seconds, mid-scene, so the texture cache makes them
/// together. Lines it does not understand are skipped; no manifest, no groups.
class PictureGroups {
public:
    /// Reads `manifest`; an unreadable file gives no groups.
    void load(const std::filesystem::path& manifest);
    /// Reads the manifest's text.
    void parse(std::string_view text);
    void clear();

    /// Every other picture sharing a group with `name` (none when it is in no group).
    [[nodiscard]] std::vector<std::string_view> siblingsOf(std::string_view name) const;
    [[nodiscard]] bool empty() const { return m_groupsOf.empty(); }

private:
    std::map<std::string, std::vector<std::size_t>, std::less<>> m_groupsOf;
    std::vector<std::vector<std::string>> m_members;
};

}  // namespace engine
