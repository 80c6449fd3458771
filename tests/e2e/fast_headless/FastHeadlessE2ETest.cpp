// A headless run draws only for its screenshots; the game must not notice. The rope round's
// script runs three ways: drawing only for screenshots (the default), drawing every frame,
// and the same lines fed through standard input as a driver would. Every state dump and
// every screenshot must come out byte for byte the same.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct Way {
    const char* name;
    const char* options;
    bool streamed;
};

/// Runs the rope script one way in its own folder; the files it wrote, by name.
std::set<std::string> run(const Way& way, const fs::path& dir) {
    fs::remove_all(dir);
    fs::create_directories(dir / "shots");
    std::string cmd = "cd '" + dir.string() +
                      "' && '" FT_GAME_RUNNER "' --headless --mute --resources '" FT_RESOURCES_DIR
                      "' --data-dir data " +
                      way.options;
    cmd += way.streamed ? " --script - < '" FT_ROPE_SCRIPT "'" : " --script '" FT_ROPE_SCRIPT "'";
    cmd += " > out.txt 2> err.txt";
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << way.name << ": " << dir;
    std::set<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const auto ext = e.path().extension();
        if (ext == ".json" || ext == ".png") files.insert(fs::relative(e.path(), dir).string());
    }
    return files;
}

TEST(FastHeadless, DumpsAndScreenshotsAreTheSameWithAndWithoutDrawingEveryFrame) {
    const fs::path base = FT_ROUND_RUN_DIR;
    const Way ways[] = {{"screenshots only", "", false},
                        {"every frame", "--draw-every-frame", false},
                        {"streamed", "", true}};
    const std::set<std::string> expected = run(ways[0], base / "0");
    ASSERT_GE(expected.size(), 15u) << "the rope script writes its dumps and screenshots";
    for (int k = 1; k < 3; ++k) {
        const fs::path dir = base / std::to_string(k);
        EXPECT_EQ(run(ways[k], dir), expected) << ways[k].name;
        for (const std::string& f : expected) {
            EXPECT_TRUE(readFile(base / "0" / f) == readFile(dir / f))
                << f << " differs when the run draws " << ways[k].name;
        }
    }
}

}  // namespace
