#include "engine/assets/PictureGroups.hpp"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <type_traits>

namespace engine {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

/// The next space-separated word of `rest`, taken off its front.
std::string_view nextWord(std::string_view& rest) {
    std::size_t start = 0;
    while (start < rest.size() && isSpace(rest[start])) ++start;
    std::size_t end = start;
    while (end < rest.size() && !isSpace(rest[end])) ++end;
    const std::string_view word = rest.substr(start, end - start);
    rest.remove_prefix(end);
    return word;
}

}  // namespace

void PictureGroups::load(const std::filesystem::path& manifest) {
    clear();
    std::ifstream in(manifest, std::ios::binary | std::ios::ate);
    if (!in) return;
    std::string text(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
    in.seekg(0);
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) return;
    parse(std::move(text));
}

void PictureGroups::clear() {
    m_byName.clear();
    m_byGroup.clear();
    m_text.reset();
}

void PictureGroups::parse(std::string manifest) {
    clear();
    m_text = std::make_unique<std::string>(std::move(manifest));
    // (group, picture) as written, then numbered by group.
    struct Tagged {
        std::string_view group;
        Member member;
        bool operator<(const Tagged& o) const {
            return group != o.group ? group < o.group : member.name < o.member.name;
        }
        bool operator==(const Tagged& o) const {
            return group == o.group && member.name == o.member.name;
        }
    };
    std::vector<Tagged> tagged;
    std::string_view text = *m_text;
    while (!text.empty()) {
        const auto eol = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, eol);
        text.remove_prefix(std::min(eol + 1, text.size()));
        if (line.empty() || line.front() == '#') continue;
        const std::string_view path = nextWord(line);
        if (nextWord(line) != "png") continue;
        Member member{path};
        const std::string_view size = nextWord(line);
        const auto x = size.find('x');
        if (x == std::string_view::npos) continue;
        const auto wide = std::from_chars(size.data(), size.data() + x, member.width);
        const auto high =
            std::from_chars(size.data() + x + 1, size.data() + size.size(), member.height);
        if (wide.ec != std::errc() || high.ec != std::errc() ||
            high.ptr != size.data() + size.size() || member.width <= 0 || member.height <= 0) {
            continue;
        }
        for (std::string_view tag = nextWord(line); !tag.empty(); tag = nextWord(line)) {
            for (std::string_view key : {"same=", "digits="}) {
                if (tag.size() > key.size() && tag.substr(0, key.size()) == key) {
                    tagged.push_back({tag.substr(key.size()), member});
                }
            }
        }
    }
    std::sort(tagged.begin(), tagged.end());
    tagged.erase(std::unique(tagged.begin(), tagged.end()), tagged.end());
    std::uint32_t group = 0;
    for (std::size_t i = 0; i < tagged.size(); ++i) {
        if (i > 0 && tagged[i].group != tagged[i - 1].group) ++group;
        m_byGroup.emplace_back(group, tagged[i].member);
        m_byName.emplace_back(tagged[i].member.name, group);
    }
    std::sort(m_byName.begin(), m_byName.end());
}

std::vector<PictureGroups::Member> PictureGroups::siblingsOf(std::string_view name) const {
    std::vector<Member> out;
    auto [first, last] =
        std::equal_range(m_byName.begin(), m_byName.end(), name, [](const auto& a, const auto& b) {
            if constexpr (std::is_same_v<std::decay_t<decltype(a)>, std::string_view>) {
                return a < b.first;
            } else {
                return a.first < b;
            }
        });
    for (auto it = first; it != last; ++it) {
        const std::uint32_t group = it->second;
        auto members = std::equal_range(
            m_byGroup.begin(), m_byGroup.end(), group, [](const auto& a, const auto& b) {
                if constexpr (std::is_same_v<std::decay_t<decltype(a)>, std::uint32_t>) {
                    return a < b.first;
                } else {
                    return a.first < b;
                }
            });
        for (auto m = members.first; m != members.second; ++m) {
            const Member& member = m->second;
            if (member.name != name && std::find(out.begin(), out.end(), member) == out.end()) {
                out.push_back(member);
            }
        }
    }
    return out;
}

}  // namespace engine
