#include "engine/assets/PictureGroups.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

/// The next space-separated word of `rest`, taken off its front.
std::string_view nextWord(std::string_view& rest) {
    const auto start = rest.find_first_not_of(" \t\r");
    if (start == std::string_view::npos) {
        rest = {};
        return {};
    }
    rest.remove_prefix(start);
    const auto end = std::min(rest.find_first_of(" \t\r"), rest.size());
    const std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    return word;
}

}  // namespace

void PictureGroups::load(const std::filesystem::path& manifest) {
    clear();
    std::ifstream in(manifest, std::ios::binary);
    if (!in) return;
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    parse(text);
}

void PictureGroups::clear() {
    m_groupsOf.clear();
    m_members.clear();
}

void PictureGroups::parse(std::string_view text) {
    std::map<std::string, std::size_t, std::less<>> groupIndex;
    while (!text.empty()) {
        const auto eol = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, eol);
        text.remove_prefix(std::min(eol + 1, text.size()));
        if (line.empty() || line.front() == '#') continue;
        const std::string_view path = nextWord(line);
        if (nextWord(line) != "png") continue;
        nextWord(line);  // the size: the file's header is what counts
        for (std::string_view tag = nextWord(line); !tag.empty(); tag = nextWord(line)) {
            std::string_view group;
            for (std::string_view key : {"same=", "digits="}) {
                if (tag.substr(0, key.size()) == key) group = tag.substr(key.size());
            }
            if (group.empty()) continue;
            auto it = groupIndex.find(group);
            if (it == groupIndex.end()) {
                it = groupIndex.emplace(std::string(group), m_members.size()).first;
                m_members.emplace_back();
            }
            auto& members = m_members[it->second];
            if (std::find(members.begin(), members.end(), path) != members.end()) continue;
            members.emplace_back(path);
            auto& groups = m_groupsOf[std::string(path)];
            groups.push_back(it->second);
        }
    }
}

std::vector<std::string_view> PictureGroups::siblingsOf(std::string_view name) const {
    std::vector<std::string_view> out;
    const auto it = m_groupsOf.find(name);
    if (it == m_groupsOf.end()) return out;
    for (std::size_t g : it->second) {
        for (const std::string& member : m_members[g]) {
            if (member != name && std::find(out.begin(), out.end(), member) == out.end()) {
                out.push_back(member);
            }
        }
    }
    return out;
}

}  // namespace engine
