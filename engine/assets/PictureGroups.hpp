#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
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
    void parse(std::string text);
    void clear();

    struct Member {
        std::string_view name;
        int width = 0;  // as the manifest has it; the file's header decides
        int height = 0;
        bool operator==(const Member&) const = default;
    };
    /// Every other picture sharing a group with `name` (none when it is in no group).
    [[nodiscard]] std::vector<Member> siblingsOf(std::string_view name) const;
    [[nodiscard]] bool empty() const { return m_byName.empty(); }

private:
    // Views into the text, which stays put however the groups are moved.
    std::unique_ptr<std::string> m_text;
    std::vector<std::pair<std::string_view, std::uint32_t>> m_byName;  // sorted
    std::vector<std::pair<std::uint32_t, Member>> m_byGroup;           // sorted by group
};

}  // namespace engine
