// The game's own exit question in a real window under Xvfb: the back key brings it up over
// the running scene and holds the game; Escape, Enter and its keep-playing button let the
// game go on where it was, only its quit button (pressed, or reached with Tab and taken
// with Enter) ends the game, cleanly and with the store as it was.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "engine/storage/KeyValueStore.hpp"
#include "tests/e2e/ScriptedRound.hpp"
#include "tests/e2e/Xvfb.hpp"

namespace fs = std::filesystem;
using nlohmann::json;
using namespace test::e2e;

namespace {

constexpr std::pair<const char*, int> kProgress[] = {{"GAME_CALORIE", 26},
                                                     {"GAME_ROPESKIP_BESTSCORE", 13}};

/// The pixel at (x, y) of a PNG, top-left origin; {-1, -1, -1} when it cannot be read.
std::array<int, 3> pixel(const fs::path& png, int x, int y) {
    std::array<int, 3> out{-1, -1, -1};
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    if (!loaded) return out;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    if (!s) return out;
    if (x < s->w && y < s->h) {
        const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 3;
        out = {p[0], p[1], p[2]};
    }
    SDL_FreeSurface(s);
    return out;
}

json readDump(const fs::path& file) {
    const std::string text = readFile(file);
    return text.empty() ? json() : json::parse(text, nullptr, false);
}

struct Case {
    const char* name;
    /// The answer, from frame 50 on, while the question is up.
    const char* answer;
    bool quits;
};

TEST(ExitConfirmation, TheBackKeyAsksInTheWindowAndOnlyTheQuitButtonEndsTheGame) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    const Case cases[] = {
        {"escape_again_keeps_playing", "50 key back\n", false},
        {"enter_keeps_playing", "50 key enter\n", false},
        {"its_keep_playing_button_keeps_playing", "50 tap-image pause_re1.png\n", false},
        {"tab_then_enter_quits", "50 key tab\n55 key enter\n", true},
        {"its_quit_button_quits", "50 tap-image pause_ex1.png\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = fs::path(FT_ROUND_RUN_DIR) / c.name;
        fs::remove_all(dir);
        fs::create_directories(dir);
        ASSERT_TRUE(writeStore(dir / "data" / "store.sqlite", kProgress));
        std::ofstream(dir / "s.txt") << "10 screenshot before.png\n"
                                        "20 key back\n"
                                        "30 dump up1.json\n"
                                        "40 dump up2.json\n"
                                        "40 screenshot up.png\n"
                                     << c.answer
                                     << "70 dump after1.json\n"
                                        "90 dump after2.json\n"
                                        "100 quit\n";
        // The window's own frame pacing runs the script: 100 frames take about 2 s.
        std::ofstream(dir / "run.sh")
            << "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" '" FT_GAME_RUNNER
               "' --size 480x800 --mute --resources '" FT_RESOURCES_DIR
               "' --data-dir data --script s.txt >out.txt 2>err.txt\n"
               "echo $? >status.txt\n";
        const std::string cmd =
            "cd '" + dir.string() + "' && " + underXvfb("run.sh", "800x1000", 240);
        ASSERT_EQ(std::system(cmd.c_str()), 0) << "see " << dir;
        const std::string err = readFile(dir / "err.txt");
        ASSERT_EQ(readFile(dir / "status.txt"), "0\n") << err;

        // Up, drawn over the title, and holding the game's frames.
        const json up1 = readDump(dir / "up1.json");
        const json up2 = readDump(dir / "up2.json");
        ASSERT_TRUE(up1.is_object() && up2.is_object()) << err;
        EXPECT_TRUE(up1.value("dialogOpen", false));
        EXPECT_EQ(up1["engineFrame"], up2["engineFrame"]) << "the game ran under the question";
        const std::array<int, 3> panel{0xff, 0xf3, 0xc4};
        const auto shown = pixel(dir / "up.png", 240, 470);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(shown[k], panel[k], 3) << "no panel drawn";
        EXPECT_NE(pixel(dir / "before.png", 240, 470), shown) << "the panel was there before";

        const json after1 = readDump(dir / "after1.json");
        const json after2 = readDump(dir / "after2.json");
        if (c.quits) {
            EXPECT_FALSE(fs::exists(dir / "after1.json")) << "the game went on after quit";
            EXPECT_NE(err.find("exit confirmation: quit"), std::string::npos) << err;
        } else {
            ASSERT_TRUE(after1.is_object() && after2.is_object()) << err;
            EXPECT_FALSE(after1.value("dialogOpen", true));
            EXPECT_GT(after2["engineFrame"].get<int>(), after1["engineFrame"].get<int>())
                << "the game did not go on";
            EXPECT_EQ(topScene(after1), topScene(up1)) << "the game left the title";
            EXPECT_NE(err.find("exit confirmation: keep playing"), std::string::npos) << err;
        }
        engine::KeyValueStore store(dir / "data" / "store.sqlite");
        for (const auto& [key, value] : kProgress) {
            EXPECT_EQ(store.getIntegerForKey(key, -1), value) << key;
        }
    }
}

}  // namespace
