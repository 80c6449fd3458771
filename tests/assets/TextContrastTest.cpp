// Every text the generator draws into the pack reaches 4.5:1 against what is right around
// its letters in its own picture: its outline, or the picture's pixels under it. Texts over
// see-through pixels meet the scene instead; tests/e2e/text_contrast/ judges those in the
// real scenes' screenshots.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TextReport.hpp"

namespace {

TEST(PackText, EveryTextReadsAgainstItsOutlineOrThePixelsUnderIt) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("ft-text-report-" + std::to_string(::getpid()) + ".tsv");
    const auto entries = test::text::generateReport(FT_ASSETGEN, file);
    std::filesystem::remove(file);
    ASSERT_GT(entries.size(), 100u) << "the generator wrote no report";
    std::string unreadable;
    int overScene = 0;
    for (const auto& e : entries) {
        if (!e.readableInItsPicture() && !e.overTheScene()) unreadable += e.describe() + "\n";
        // Over the scene, only an outline makes it readable whatever the scene holds.
        if (e.overTheScene() && !e.outlineCarriesIt()) unreadable += e.describe() + "\n";
        overScene += e.overTheScene();
    }
    EXPECT_TRUE(unreadable.empty()) << unreadable;
    EXPECT_GT(overScene, 50) << "the digit sets stand over the scene";
}

}  // namespace
