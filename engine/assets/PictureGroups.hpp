#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

/// The pack's pictures that are wanted together, from its manifest ("PATH png WxH
/// [same=GROUP] [digits=GROUP]"): the pictures shown in place of one another (the glyphs
/// of one digit label, the states of one button, the poses of one figure), and the
/// pictures of one folder (a station's, the common one), which one scene shows. When one
/// of them is first wanted the rest usually follow within seconds, mid-scene, so the
/// texture cache makes them together. Lines it does not understand are skipped; no
/// manifest, no groups.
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
    /// Calls `visit(const Member&)` for each of siblingsOf(name), without allocating.
    template <typename Visit>
    void forEachSibling(std::string_view name, Visit&& visit) const;

    /// The folder `name` is in ("a/b/" for "a/b/c.png", "" for "c.png"), numbered from 0
    /// to folderCount() - 1; nothing when the manifest lists no picture there.
    [[nodiscard]] std::optional<std::uint32_t> folderOf(std::string_view name) const;
    [[nodiscard]] std::size_t folderCount() const { return m_folders.size(); }
    /// Calls `visit(const Member&)` for every picture the manifest lists in `folder` itself
    /// (not in its subfolders), by name.
    template <typename Visit>
    void forEachInFolder(std::uint32_t folder, Visit&& visit) const;

    [[nodiscard]] bool empty() const { return m_pictures.empty(); }

private:
    struct Folder {
        std::string_view path;
        std::uint32_t first = 0;  // its pictures in m_pictures
        std::uint32_t end = 0;
    };
    struct GroupOrder {
        bool operator()(const std::pair<std::uint32_t, Member>& a, std::uint32_t b) const {
            return a.first < b;
        }
        bool operator()(std::uint32_t a, const std::pair<std::uint32_t, Member>& b) const {
            return a < b.first;
        }
    };

    // Views into the text, which stays put however the groups are moved.
    std::unique_ptr<std::string> m_text;
    std::vector<std::pair<std::string_view, std::uint32_t>> m_byName;  // sorted
    std::vector<std::pair<std::uint32_t, Member>> m_byGroup;           // sorted by group
    std::vector<Member> m_pictures;  // every picture, by folder then name
    std::vector<Folder> m_folders;   // sorted by path
};

template <typename Visit>
void PictureGroups::forEachSibling(std::string_view name, Visit&& visit) const {
    auto first = std::lower_bound(m_byName.begin(), m_byName.end(), name,
                                  [](const auto& a, std::string_view b) { return a.first < b; });
    for (auto it = first; it != m_byName.end() && it->first == name; ++it) {
        const auto members =
            std::equal_range(m_byGroup.begin(), m_byGroup.end(), it->second, GroupOrder{});
        for (auto m = members.first; m != members.second; ++m) {
            const Member& member = m->second;
            if (member.name == name) continue;
            // In an earlier group of `name` too: visited already.
            bool seen = false;
            for (auto before = first; before != it && !seen; ++before) {
                const auto earlier = std::equal_range(m_byGroup.begin(), m_byGroup.end(),
                                                      before->second, GroupOrder{});
                seen = std::any_of(earlier.first, earlier.second,
                                   [&](const auto& e) { return e.second.name == member.name; });
            }
            if (!seen) visit(member);
        }
    }
}

template <typename Visit>
void PictureGroups::forEachInFolder(std::uint32_t folder, Visit&& visit) const {
    if (folder >= m_folders.size()) return;
    const Folder& f = m_folders[folder];
    for (std::uint32_t i = f.first; i < f.end; ++i) visit(m_pictures[i]);
}

}  // namespace engine
