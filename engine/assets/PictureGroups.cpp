/*
 * Turns the manifest's text into sorted vectors that the lookups search by halving. One pass over
 * the lines collects pictures and their group tags; sorting then numbers the groups and cuts the
 * pictures into folder ranges. Names, group names and folder paths are views into m_text, so they
 * hold only until the next load, parse or clear.
 */
#include "engine/assets/PictureGroups.hpp"

#include <algorithm>
#include <charconv>
#include <fstream>

namespace engine {

namespace {

// Counting '\r' as space lets a manifest with CRLF line ends parse; otherwise "64x32\r" would fail
// the size check in parse.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

/// The next space-separated word of `rest`, taken off its front.
std::string_view nextWord(std::string_view& rest) {
    std::size_t start = 0;
    while (start < rest.size() && isSpace(rest[start])) ++start;
    std::size_t end = start;
    while (end < rest.size() && !isSpace(rest[end])) ++end;
    // Empty when only spaces were left, which callers take as the end of the line.
    const std::string_view word = rest.substr(start, end - start);
    rest.remove_prefix(end);
    return word;
}

}  // namespace

void PictureGroups::load(const std::filesystem::path& manifest) {
    // Cleared before the file is opened, so a failed read leaves no groups rather than the last
    // manifest's.
    clear();
    std::ifstream in(manifest, std::ios::binary | std::ios::ate);
    if (!in) return;
    // Opened at its end, the file gives its size through tellg; a failed tellg gives -1, raised
    // here to 0.
    std::string text(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
    in.seekg(0);
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) return;
    parse(std::move(text));
}

void PictureGroups::clear() {
    m_byName.clear();
    m_byGroup.clear();
    m_pictures.clear();
    m_folders.clear();
    m_text.reset();
}

namespace {
std::string_view folderPart(std::string_view name) {
    const auto slash = name.rfind('/');
    return slash == std::string_view::npos ? std::string_view{} : name.substr(0, slash + 1);
}
}  // namespace

void PictureGroups::parse(std::string manifest) {
    clear();
    // On the heap because a short string may keep its characters inside the object, and moving it
    // would leave the views dangling.
    m_text = std::make_unique<std::string>(std::move(manifest));
    // (group, picture) as written, then numbered by group.
    struct Tagged {
        std::string_view group;
        Member member;
        // The member's size takes no part here or in ==, so a picture tagged twice into one group
        // stays once.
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
        // A last line without '\n' runs to the end of the text.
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
        // The height must use up the rest of the word: "64x32" passes, "64x32px" drops the line.
        if (wide.ec != std::errc() || high.ec != std::errc() ||
            high.ptr != size.data() + size.size() || member.width <= 0 || member.height <= 0) {
            continue;
        }
        m_pictures.push_back(member);
        for (std::string_view tag = nextWord(line); !tag.empty(); tag = nextWord(line)) {
            for (std::string_view key : {"same=", "digits="}) {
                // A key with nothing after it is ignored. The key itself is cut off, so "same=ok"
                // and "digits=ok" name one group.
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
        // Sorted groups "a", "a", "b" become 0, 0, 1, which leaves m_byGroup in the order
        // equal_range needs.
        if (i > 0 && tagged[i].group != tagged[i - 1].group) ++group;
        m_byGroup.emplace_back(group, tagged[i].member);
        m_byName.emplace_back(tagged[i].member.name, group);
    }
    std::sort(m_byName.begin(), m_byName.end());

    // Sorting by name alone would put "a/c/d.png" between "a/b.png" and "a/e.png" and split the
    // folder "a/" in two.
    auto byFolder = [](const Member& a, const Member& b) {
        const std::string_view fa = folderPart(a.name), fb = folderPart(b.name);
        return fa != fb ? fa < fb : a.name < b.name;
    };
    // A picture listed twice keeps its first line's size.
    std::stable_sort(m_pictures.begin(), m_pictures.end(), byFolder);
    m_pictures.erase(std::unique(m_pictures.begin(), m_pictures.end(),
                                 [](const Member& a, const Member& b) { return a.name == b.name; }),
                     m_pictures.end());
    // Ranges are half open: "a/x.png", "a/y.png", "b/z.png" give "a/" 0 to 2 and "b/" 2 to 3.
    for (std::uint32_t i = 0; i < m_pictures.size(); ++i) {
        const std::string_view folder = folderPart(m_pictures[i].name);
        if (m_folders.empty() || m_folders.back().path != folder) {
            m_folders.push_back({folder, i, i});
        }
        m_folders.back().end = i + 1;
    }
}

std::optional<std::uint32_t> PictureGroups::folderOf(std::string_view name) const {
    const std::string_view folder = folderPart(name);
    const auto it =
        std::lower_bound(m_folders.begin(), m_folders.end(), folder,
                         [](const Folder& f, std::string_view p) { return f.path < p; });
    // lower_bound stops at the next folder when this one is not listed, hence the comparison.
    if (it == m_folders.end() || it->path != folder) return std::nullopt;
    return static_cast<std::uint32_t>(it - m_folders.begin());
}

std::vector<PictureGroups::Member> PictureGroups::siblingsOf(std::string_view name) const {
    std::vector<Member> out;
    forEachSibling(name, [&](const Member& member) { out.push_back(member); });
    return out;
}

}  // namespace engine
