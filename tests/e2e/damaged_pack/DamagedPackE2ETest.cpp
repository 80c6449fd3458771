// The real game run from a copy of the pack with one picture damaged: a broken or missing
// sprite sheet, or a sheet picture that does not decode, must leave the round playable.
// The round runs with an empty sprite where the picture should be and still scores.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>

#include "tests/e2e/ScriptedRound.hpp"
#include "tests/support/PngFile.hpp"

namespace fs = std::filesystem;
using namespace test::e2e;

namespace {

// Frames of the rope round's script: play starts on 302 and the rope reaches the man's
// feet on 375; a jump tapped on 365 has him in the air over it.
constexpr const char* kScript = R"(40 tap-image start1.png
90 tap-image anniu2.png
150 tap-image next1.png
365 tap-image jump1.png
389 screenshot play.png
390 dump play.json
391 quit
)";

struct Damage {
    const char* name;
    std::function<void(const fs::path& pack)> apply;
    const char* size = nullptr;  // the runner's default window when null
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class DamagedPack : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedPack, TheRopeRoundStillStartsAndScores) {
    const fs::path dir = fs::path(FT_ROUND_RUN_DIR) / GetParam().name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(FT_RESOURCES_DIR, dir / "pack", fs::copy_options::recursive);
    GetParam().apply(dir / "pack");

    std::ofstream(dir / "s.txt") << kScript;
    ASSERT_EQ(runScript(dir, {.script = "s.txt", .size = GetParam().size, .resources = "pack"}), 0)
        << (dir / "err.txt");
    EXPECT_TRUE(fs::exists(dir / "play.png")) << "the round was drawn";

    const json d = readDump(dir, "play.json");
    ASSERT_FALSE(d.empty()) << (dir / "err.txt");
    ASSERT_FALSE(d["scenes"].empty());
    EXPECT_NE(d["scenes"].back().dump().find("FT_RopeSkippingScene"), std::string::npos)
        << d["scenes"].dump();
    EXPECT_EQ(digits(d["tree"], "scoreNum_"), "1") << "the timed jump over the pass scores";
}

void overwrite(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The window where the phone set's 240x360 frames are drawn one texel to a pixel: a frame
// outside its picture made the software renderer read past the picture there.
constexpr const char* kUnscaled = "240x360";

// Replaces every `from` in the file with `to`.
void edit(const fs::path& file, const std::string& from, const std::string& to) {
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    in.close();
    ASSERT_NE(text.find(from), std::string::npos) << from;
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    overwrite(file, text);
}

// Gives every frame of the sheet the rectangle `rect` (a wrong number in each).
void moveEveryFrame(const fs::path& sheet, const std::string& rect) {
    const std::string frame = "<key>frame</key>\n            <string>";
    edit(sheet, frame + "{{",
         frame + rect + "</string>\n            <key>before</key>\n            <string>{{");
}

INSTANTIATE_TEST_SUITE_P(
    RopeSheet, DamagedPack,
    ::testing::Values(
        Damage{"sheet_with_a_nameless_tag",
               [](const fs::path& p) { overwrite(p / "ts.plist", "<dict></>\n<key>a</key>"); }},
        Damage{"sheet_missing", [](const fs::path& p) { fs::remove(p / "ts.plist"); }},
        Damage{"sheet_picture_not_a_png",
               [](const fs::path& p) { overwrite(p / "ts.png", "\x89PNG\r\n\x1a\n broken"); }},
        Damage{"frames_far_below_their_picture",
               [](const fs::path& p) { moveEveryFrame(p / "ts.plist", "{{0,2000000},{480,720}}"); },
               kUnscaled},
        Damage{"frames_past_the_bottom_of_their_picture",
               [](const fs::path& p) { moveEveryFrame(p / "ts.plist", "{{240,5080},{240,360}}"); },
               kUnscaled},
        Damage{"sheet_naming_a_smaller_picture",
               [](const fs::path& p) {
                   edit(p / "ts.plist", "<key>textureFileName</key>\n        <string>ts.png",
                        "<key>textureFileName</key>\n        <string>bg.png");
               },
               kUnscaled},
        Damage{"sheet_picture_at_half_size",
               [](const fs::path& p) {
                   ft_test::writePngPixels(p / "ts.png", 960, 900, [](int x, int y) {
                       return ft_test::Rgba{static_cast<std::uint8_t>(x),
                                            static_cast<std::uint8_t>(y), 90, 255};
                   });
               },
               kUnscaled}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace

// A folder that cannot be the pack stops the start with one line naming it, instead of a
// missing-file line per picture over a black window.
TEST(WrongPack, AMissingEmptyOrForeignFolderStopsTheStartWithOneLine) {
    const fs::path dir = fs::path(FT_ROUND_RUN_DIR) / "wrong_pack";
    fs::remove_all(dir);
    fs::create_directories(dir / "empty");
    fs::create_directories(dir / "foreign");
    std::ofstream(dir / "foreign" / "bg.png") << "x";
    for (const char* folder : {"missing", "empty", "foreign"}) {
        SCOPED_TRACE(folder);
        const std::string cmd = "cd '" + dir.string() +
                                "' && '" FT_GAME_RUNNER
                                "' --headless --mute --frames 5 --data-dir data --resources " +
                                folder + " >out.txt 2>err.txt";
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2);
        std::ifstream in(dir / "err.txt");
        const std::string err(std::istreambuf_iterator<char>(in), {});
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(std::string("resources folder ") + folder), std::string::npos) << err;
    }
}

// Progress that cannot be saved is said once, and the game plays on.
TEST(UnsaveableProgress, IsToldOnceAndTheGameStillRuns) {
    const fs::path dir = fs::path(FT_ROUND_RUN_DIR) / "unsaveable";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "not_a_folder") << "x";  // the data directory cannot be made here
    const std::string cmd = "cd '" + dir.string() +
                            "' && '" FT_GAME_RUNNER
                            "' --headless --mute --frames 30 --resources '" FT_RESOURCES_DIR
                            "' --data-dir not_a_folder/data >out.txt 2>err.txt";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(dir / "err.txt");
    const std::string err(std::istreambuf_iterator<char>(in), {});
    std::ifstream outIn(dir / "out.txt");
    const std::string out(std::istreambuf_iterator<char>(outIn), {});
    const std::string all = err + out;
    const std::string told = "will not be kept";
    const auto first = all.find(told);
    ASSERT_NE(first, std::string::npos) << all;
    EXPECT_EQ(all.find(told, first + 1), std::string::npos) << "told once";
    EXPECT_NE(all.find("not_a_folder/data"), std::string::npos) << "names the folder";
}
