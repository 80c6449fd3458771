// Which pictures of the pack are made together: the groups of its manifest.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/PictureGroups.hpp"

namespace {

std::vector<std::string> sorted(const std::vector<engine::PictureGroups::Member>& members) {
    std::vector<std::string> out;
    for (const auto& m : members) out.emplace_back(m.name);
    std::sort(out.begin(), out.end());
    return out;
}

TEST(PictureGroups, PicturesSharingAGroupOfTheManifestAreSiblings) {
    engine::PictureGroups groups;
    groups.parse(
        "# Columns: PATH TYPE SIZE [same=GROUP] [digits=GROUP]\n"
        "n_0.png png 16x20 same=root:n digits=root:n\n"
        "n_1.png png 16x20 same=root:n digits=root:n\r\n"
        "n_2.png png 16x20 digits=root:n\n"
        "\n"
        "ipad/n_0.png png 32x40 digits=ipadroot:n\n"
        "ipad/n_1.png png 32x40 digits=ipadroot:n\n"
        "b1.png png 150x60 same=root:b\n"
        "b2.png png 150x60 same=root:b shade=dark\n"
        "b2.png png 150x60 same=root:c\n"
        "c.png png 10x10 same=root:c\n"
        "alone.png png 4x4\n"
        "nosize.png png 16 same=root:b\n"
        "empty.png png 0x5 same=root:b\n"
        "sheet.plist#f.png frame 10x10 same=root:b\n"
        "jump.mp3 mp3 effect same=root:b\n"
        "broken line\n");
    struct Case {
        const char* name;
        std::vector<std::string> siblings;
    };
    const Case cases[] = {
        {"n_0.png", {"n_1.png", "n_2.png"}},  // two tags naming one group: no doubles
        {"n_2.png", {"n_0.png", "n_1.png"}},
        {"ipad/n_1.png", {"ipad/n_0.png"}},  // the tablet set is a group of its own
        {"b2.png", {"b1.png", "c.png"}},     // in two groups: both; unknown tags skipped
        {"b1.png", {"b2.png"}},  // frames, sounds and lines without a size are not pictures
        {"alone.png", {}},
        {"absent.png", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(sorted(groups.siblingsOf(c.name)), c.siblings) << c.name;
    const auto n = groups.siblingsOf("n_0.png");
    ASSERT_FALSE(n.empty());
    EXPECT_EQ(n[0].width, 16);
    EXPECT_EQ(n[0].height, 20) << "with the manifest's size";
}

TEST(PictureGroups, AMissingManifestGivesNoGroups) {
    engine::PictureGroups groups;
    groups.parse("a.png png 1x1 same=g\nb.png png 1x1 same=g\n");
    ASSERT_FALSE(groups.empty());
    groups.load("/nonexistent/manifest.txt");
    EXPECT_TRUE(groups.empty());
    EXPECT_TRUE(groups.siblingsOf("a.png").empty());
}

}  // namespace
