// End-to-end tests of the desktop runner: each test writes a script, runs the runner with
// the demo scene as a separate process, and checks its exit code, messages, state dump
// and screenshots.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/e2e/PipedRunner.hpp"
#include "tests/e2e/Xvfb.hpp"

namespace fs = std::filesystem;
using nlohmann::json;
using test::e2e::haveXvfb;
using test::e2e::underXvfb;

namespace {

// A file that cannot be opened gives an empty string, not an error, so a caller that needs the
// file must check for emptiness. Binary mode keeps the bytes unchanged, which the comparison of
// two PNG files relies on.
std::string readFile(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What one finished run left behind. An exitCode of -1 means that the shell itself did not exit
// normally, so it never stands for a code the runner returned.
struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Gives a test its own folder and the helpers to run the demo in it. run() writes the script and
// starts the runner, finish() collects the exit code and messages, and dump() and byTag() then
// read what the script asked the runner to write. Scripts and options use file names relative to
// that folder.
class RunnerE2E : public ::testing::Test {
protected:
    // The folder is the test's name below one for the process id, so the tests of one process
    // share only the parent.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // One folder per test process: several builds (presets, worktrees) run these tests at
        // the same time, and a shared folder lets one run delete another's files.
        dir = fs::temp_directory_path() / ("ft_e2e_" + std::to_string(::getpid())) / info->name();
        // Process ids get reused and a failed test leaves its files, so old output is cleared
        // first. Otherwise a stale dump could satisfy a test whose runner wrote nothing.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // A failed test keeps its files for a look.
    void TearDown() override {
        if (HasFailure()) return;
        // The overloads taking an error code do not throw on a file system error, so trouble in
        // the cleanup cannot fail a test that has passed. The second call also counts on this:
        // removing a parent that still holds another test's folder just sets the code.
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::remove(dir.parent_path(), ec);  // only once it is empty
    }

    /// Runs the demo runner in `dir` with the script text and extra options.
    RunResult run(const std::string& script, const std::string& options = "--headless",
                  const std::string& dataDir = "data") {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the runner opens it.
        std::ofstream(dir / "s.txt") << script;
        // The `cd` makes the script, the data folder and the output files land in the test's
        // folder. The runner and resource macros must be string literals, as they are joined to
        // their neighbours at compile time. The options stay unquoted so that the shell splits
        // them into separate arguments; dataDir is unquoted too and so must not contain spaces.
        const std::string cmd = "cd '" + dir.string() + "' && '" FT_DEMO_RUNNER "' " + options +
                                " --resources '" FT_DEMO_RESOURCES "' --data-dir " + dataDir +
                                " --script s.txt >out.txt 2>err.txt";
        return finish(std::system(cmd.c_str()));
    }

    // Takes the raw wait status that std::system returns, not an exit code. The window tests call
    // it directly, so their shell scripts must send output to the same out.txt and err.txt that
    // run() uses.
    RunResult finish(int status) {
        RunResult r;
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = readFile(dir / "out.txt");
        r.err = readFile(dir / "err.txt");
        return r;
    }

    // A missing or empty file records a failure but does not stop the test, and a null value comes
    // back. Text that is not valid JSON throws from the parser instead.
    json dump(const std::string& name) {
        const std::string text = readFile(dir / name);
        EXPECT_FALSE(text.empty()) << name << " was not written";
        return text.empty() ? json() : json::parse(text);
    }

    /// The first node in the dump's tree with the tag (depth first).
    static const json* byTag(const json& node, int tag) {
        // Nodes without a tag count as -1. The result points into the tree that was passed in, so
        // that tree must outlive it; a dump used as a temporary is good only until the end of the
        // full expression.
        if (node.value("tag", -1) == tag) return &node;
        const auto children = node.find("children");
        if (children == node.end()) return nullptr;
        for (const json& c : *children) {
            if (const json* found = byTag(c, tag)) return found;
        }
        return nullptr;
    }

    // Set by SetUp before the test body runs; the helpers and the streamed runners all work in it.
    fs::path dir;
};

// Channels are ints rather than bytes so that -1 can mark a screenshot that did not load.
struct Pixel {
    int r, g, b;
};

// Compares channel by channel and allows a difference of 3, so small rounding in blending or
// scaling does not fail a test.
void expectPixel(Pixel got, Pixel want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 3) << what;
    EXPECT_NEAR(got.g, want.g, 3) << what;
    EXPECT_NEAR(got.b, want.b, 3) << what;
}

// Tags that byTag() looks for in the dumped tree; they have to match the ones the demo scene gives
// its nodes.
constexpr int kStill = 1, kDraggable = 2, kButton = 3, kTurning = 4;

/// Pixel (x, y) of a PNG, top-left origin.
Pixel pngPixel(const fs::path& png, int x, int y) {
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    if (!loaded) return {-1, -1, -1};
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    if (!s) return {-1, -1, -1};
    Pixel out{-1, -1, -1};
    if (x >= 0 && y >= 0 && x < s->w && y < s->h) {
        const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 3;
        out = {p[0], p[1], p[2]};
    }
    SDL_FreeSurface(s);
    return out;
}

/// Pixel at canvas point (x, y) of a 480x800 screenshot (scale 1.5, y up).
Pixel canvasPixel(const fs::path& png, float x, float y) {
    return pngPixel(png, static_cast<int>(x * 1.5f), static_cast<int>(800.0f - y * 1.5f));
}

}  // namespace

TEST_F(RunnerE2E, DumpDescribesWindowCanvasScenesAndTree) {
    // A dump line shows the state at the start of its frame, so this one comes after two frames
    // have run.
    const RunResult r = run("2 dump d.json\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json d = dump("d.json");
    EXPECT_EQ(d["frame"], 2);
    EXPECT_EQ(d["window"], json({{"width", 480}, {"height", 800}}));
    // The canvas is the window divided by the scale 1.5: 480 / 1.5 = 320 and 800 / 1.5 = 533.33.
    // The height has no exact value, so it is compared with a tolerance.
    EXPECT_EQ(d["canvas"]["width"], 320.0);
    EXPECT_NEAR(d["canvas"]["height"].get<double>(), 533.3333, 1e-4);
    EXPECT_EQ(d["scenes"], json::parse(R"([["DemoLayer"]])"));
    EXPECT_EQ(d["tree"]["class"], "Scene");
    EXPECT_EQ(d["tree"]["children"][0]["class"], "DemoLayer");
    const json* still = byTag(d["tree"], kStill);
    ASSERT_TRUE(still);
    EXPECT_EQ((*still)["class"], "Sprite");
    EXPECT_EQ((*still)["image"], "demo/red.png");
    EXPECT_EQ((*still)["position"], json({{"x", 80.0}, {"y", 400.0}}));
    EXPECT_EQ((*still)["anchor"], json({{"x", 0.5}, {"y", 0.5}}));
    // The box follows from position, anchor and size: 80 - 0.5 * 40 = 60 and 400 - 0.5 * 40 = 380.
    EXPECT_EQ((*still)["box"],
              json({{"x", 60.0}, {"y", 380.0}, {"width", 40.0}, {"height", 40.0}}));
    EXPECT_EQ((*still)["visible"], true);
    EXPECT_EQ((*still)["opacity"], 255);
    const json* button = byTag(d["tree"], kButton);
    ASSERT_TRUE(button);
    EXPECT_EQ((*button)["class"], "MenuItemImage");
    EXPECT_EQ((*button)["enabled"], true);
    EXPECT_EQ((*button)["selected"], false);
    // the turning sprite has run two frames of 90 degrees per second
    EXPECT_NEAR((*byTag(d["tree"], kTurning))["rotation"].get<double>(), 3.0, 1e-3);
    EXPECT_TRUE(d["store"].is_object());
    // Checking index 0 also fixes the order: the preload must be the first audio call in the log.
    EXPECT_EQ(d["audio"][0]["call"], "preloadEffect");
    EXPECT_EQ(d["audio"][0]["file"], "demo/click.wav");
    EXPECT_TRUE(d["host"].is_array());
}

TEST_F(RunnerE2E, TapReachesTheMenuItem) {
    // A tap is a down on its frame and an up on the next, so a dump has to come at least two
    // frames after the tap to see its effect. The tap on frame 7 ends on frame 8 and is counted in
    // the dump of frame 9.
    const RunResult r =
        run("1 tap 160 266\n"  // on the button
            "3 tap 20 20\n"    // beside it
            "5 dump d1.json\n"
            "5 tap-image button.png\n"
            "7 tap-image demo/button.png 1\n"
            "9 dump d2.json\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json d1 = dump("d1.json");
    // Only the first tap counts here: the one at (20, 20) misses the button, and the dump on frame
    // 5 is taken before the tap on that frame has its up.
    EXPECT_EQ(d1["store"]["DEMO_TAPS"], 1);
    bool clicked = false;
    for (const json& e : d1["audio"]) {
        // `frame` in a log entry is the engine's own counter, which reads 3 when the up of script
        // frame 2 is handled.
        clicked |= e["call"] == "playEffect" && e["file"] == "demo/click.wav" && e["frame"] == 3;
    }
    EXPECT_TRUE(clicked) << "the item fires when the up arrives, on the frame after the down";
    // One tap by position and two by image. The image may be given as a bare file name or with its
    // folder, and the trailing number picks among the matches, counting from 1.
    EXPECT_EQ(dump("d2.json")["store"]["DEMO_TAPS"], 3);
}

TEST_F(RunnerE2E, AStreamedScriptAnswersEachDumpBeforeItReadsTheNextLine) {
    test::PipedRunner runner;
    ASSERT_TRUE(runner.start(FT_DEMO_RUNNER,
                             {"--headless", "--resources", FT_DEMO_RESOURCES, "--data-dir", "data"},
                             dir, dir / "err.txt"));
    // dumpAt() blocks until the answer arrives. A runner that wanted the next script line before
    // answering would leave both processes waiting for each other.
    const auto before = runner.dumpAt(2);
    ASSERT_TRUE(before) << readFile(dir / "err.txt");
    EXPECT_EQ((*before)["frame"], 2);
    // Tap where the dump says the button is.
    const json* button = byTag((*before)["tree"], kButton);
    ASSERT_TRUE(button);
    // Refers into `before`, which therefore has to stay alive while the box is used.
    const json& box = (*button)["box"];
    // The centre of the box is its corner plus half its size, so the test does not depend on where
    // the demo places the button.
    runner.send("3 tap " +
                std::to_string(box["x"].get<double>() + 0.5 * box["width"].get<double>()) + " " +
                std::to_string(box["y"].get<double>() + 0.5 * box["height"].get<double>()));
    const auto after = runner.dumpAt(6);
    ASSERT_TRUE(after);
    EXPECT_EQ((*after)["frame"], 6);
    EXPECT_EQ((*after)["store"]["DEMO_TAPS"], 1);
    // A line for a frame that has already run stops the run, naming its line.
    runner.send("5 tap 1 1");
    EXPECT_EQ(runner.finish(), 1);
    EXPECT_NE(readFile(dir / "err.txt").find("stdin:4: frame 5 has already begun"),
              std::string::npos)
        << readFile(dir / "err.txt");
}

TEST_F(RunnerE2E, LogEntriesCarryTheScriptFrameAndDumpSinceLeavesOutTheOlderOnes) {
    test::PipedRunner runner;
    ASSERT_TRUE(runner.start(FT_DEMO_RUNNER,
                             {"--headless", "--resources", FT_DEMO_RESOURCES, "--data-dir", "data"},
                             dir, dir / "err.txt"));
    const auto first = runner.dumpAt(2);
    ASSERT_TRUE(first) << readFile(dir / "err.txt");
    // The reference points into `first`, which lives to the end of the test.
    const json& box = (*byTag((*first)["tree"], kButton))["box"];
    const std::string at =
        std::to_string(box["x"].get<double>() + 0.5 * box["width"].get<double>()) + " " +
        std::to_string(box["y"].get<double>() + 0.5 * box["height"].get<double>());
    // A click, then the background (the engine's frames stand still), back, a second click.
    runner.send("3 tap " + at);
    runner.send("6 background");
    runner.send("12 foreground");
    runner.send("14 tap " + at);
    // Both dumps ask for frame 20, so no frame runs between them and they can differ only in how
    // much of the logs they hold. The second keeps entries from script frame 10 on.
    const auto all = runner.dumpAt(20);
    const auto recent = runner.dumpAt(20, 10);
    ASSERT_TRUE(all && recent) << readFile(dir / "err.txt");
    // Collects the entries for one audio call in log order, pairing the two frame counters so that
    // the test can see them drift apart.
    auto entries = [](const json& d, const std::string& call) {
        std::vector<std::pair<int, int>> out;  // (engine frame, script frame)
        for (const json& e : d["audio"]) {
            if (e["call"] == call)
                out.emplace_back(e["frame"].get<int>(), e["scriptFrame"].get<int>());
        }
        return out;
    };
    const auto clicks = entries(*all, "playEffect");
    // Fatal on purpose, because the checks below index both elements.
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0].second, 4) << "the click comes with the up, on the frame after the tap";
    EXPECT_EQ(clicks[1].second, 15);
    // The ups come on script frames 4 and 15, which are 11 apart. The engine stood still from
    // frame 6 to frame 12, so its own counter moves only 11 - 6 = 5.
    EXPECT_EQ(clicks[1].first - clicks[0].first, 11 - 6) << "six frames in the background";
    const auto paused = entries(*all, "pauseBackgroundMusic");
    ASSERT_EQ(paused.size(), 1u);
    EXPECT_EQ(paused[0].second, 6);
    // The first click, on script frame 4, and the pause, on frame 6, are older than frame 10 and
    // must be gone; the click on frame 15 stays.
    const std::vector<std::pair<int, int>> secondOnly = {clicks[1]};
    EXPECT_EQ(entries(*recent, "playEffect"), secondOnly);
    EXPECT_TRUE(entries(*recent, "pauseBackgroundMusic").empty());
    EXPECT_EQ((*recent)["tree"], (*all)["tree"]) << "only the logs are cut";
    EXPECT_EQ(runner.finish(), 0) << readFile(dir / "err.txt");
}

TEST_F(RunnerE2E, AStreamedDragLeavesRoomForLinesOnTheFramesItSpans) {
    test::PipedRunner runner;
    ASSERT_TRUE(runner.start(FT_DEMO_RUNNER,
                             {"--headless", "--resources", FT_DEMO_RESOURCES, "--data-dir", "data"},
                             dir, dir / "err.txt"));
    // Four steps from (160, 100) to (220, 180) move the node by (15, 20) a frame. Frame 1 is the
    // down, so the dump at frame 4 has seen two steps: (190, 140). It is sent after the drag line
    // but falls inside its span, and must not be refused as late.
    runner.send("1 drag 160 100 220 180 4");
    const auto mid = runner.dumpAt(4);
    ASSERT_TRUE(mid) << readFile(dir / "err.txt");
    EXPECT_EQ((*byTag((*mid)["tree"], kDraggable))["position"], json({{"x", 190.0}, {"y", 140.0}}));
    const auto end = runner.dumpAt(7);
    ASSERT_TRUE(end) << readFile(dir / "err.txt");
    EXPECT_EQ((*byTag((*end)["tree"], kDraggable))["position"], json({{"x", 220.0}, {"y", 180.0}}));
    EXPECT_EQ(runner.finish(), 0) << readFile(dir / "err.txt");
}

TEST_F(RunnerE2E, AStreamedScriptEndsWithItsInput) {
    test::PipedRunner runner;
    ASSERT_TRUE(runner.start(FT_DEMO_RUNNER,
                             {"--headless", "--resources", FT_DEMO_RESOURCES, "--data-dir", "data"},
                             dir, dir / "err.txt"));
    // There is no `quit` line: finish() closes the input, and the runner must still reach frame 4
    // and write the screenshot before it ends with code 0.
    runner.send("4 screenshot shot.png");
    EXPECT_EQ(runner.finish(), 0) << readFile(dir / "err.txt");
    EXPECT_TRUE(fs::exists(dir / "shot.png"));
}

// Whatever a driver writes (a line with no end, a word of megabytes, nonsense from the first
// line on), the run stops with an exit code and a message of a few lines, and leaves no
// memory behind (the sanitizer build's leak check fails the exit code otherwise).
TEST_F(RunnerE2E, AStreamedScriptsBadInputStopsTheRunWithAShortMessage) {
    const std::string huge(3 << 20, 'w');
    const struct {
        const char* name;
        std::string input;
        int exitCode;
        const char* says;
    } cases[] = {
        {"an invalid first line", "3857 press LEFT\n", 2, "stdin:1: press takes"},
        {"nonsense on the first line", "x\n", 2, "stdin:1: expected a frame number"},
        {"a line without an end", "1 dump -\n2 " + huge, 2, "stdin:2: the line is longer than"},
        {"a line too long", "1 screenshot " + huge + ".png\n", 2,
         "stdin:1: the line is longer than"},
        {"tap-image of a long name", "1 tap-image " + std::string(6000, 'n') + ".png\n", 1,
         "stdin:1: tap-image nnnn"},
        {"screenshot to a long path that cannot be written",
         "1 screenshot no/such/" + std::string(6000, 's') + ".png\n", 1,
         "stdin:1: cannot write the screenshot no/such/sss"},
        {"dump to a long path that cannot be written",
         "1 dump no/such/" + std::string(6000, 'd') + ".json\n", 1,
         "stdin:1: cannot write the dump no/such/ddd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(dir / "in.txt", std::ios::binary) << c.input;
        const std::string cmd = "cd '" + dir.string() +
                                "' && '" FT_DEMO_RUNNER
                                "' --headless --resources '" FT_DEMO_RESOURCES
                                "' --data-dir data --script - <in.txt >out.txt 2>err.txt";
        const RunResult r = finish(std::system(cmd.c_str()));
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.substr(0, 2000);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err.substr(0, 2000);
        // The engine cuts a log line at 1 KB; the runner's own messages cut words to a few dozen.
        EXPECT_LT(r.err.size(), 2500u) << "the message echoes the input";
    }
}

// Two copies on one data folder would each save from the values they read at start, and the
// later save takes the other's progress back. The second copy refuses to start, naming the
// folder; the folder is free again once the first ends, however it ends.
TEST_F(RunnerE2E, ASecondCopyOnTheSameDataFolderRefusesUntilTheFirstEnds) {
    const std::vector<std::string> options = {"--headless", "--resources", FT_DEMO_RESOURCES,
                                              "--data-dir", "data"};
    const char* script = "1 dump d.json\n";
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "the first copy is killed" : "the first copy ends");
        {
            test::PipedRunner first;
            ASSERT_TRUE(first.start(FT_DEMO_RUNNER, options, dir, dir / "first.txt"));
            ASSERT_TRUE(first.dumpAt(1)) << readFile(dir / "first.txt");
            const RunResult second = run(script);
            EXPECT_EQ(second.exitCode, 3) << second.err;
            EXPECT_NE(second.err.find("already running on"), std::string::npos) << second.err;
            EXPECT_NE(second.err.find("data"), std::string::npos) << second.err;
            EXPECT_FALSE(fs::exists(dir / "d.json")) << "the second copy ran";
            // Killed, the runner dies by SIGKILL as it goes out of scope.
            if (!killed) {
                EXPECT_EQ(first.finish(), 0);
            }
        }
        const RunResult after = run(script);
        EXPECT_EQ(after.exitCode, 0) << after.err;
        EXPECT_TRUE(fs::exists(dir / "d.json"));
        fs::remove(dir / "d.json");
    }
    // Another folder is another player's: both copies run.
    test::PipedRunner first;
    ASSERT_TRUE(first.start(FT_DEMO_RUNNER, options, dir, dir / "first.txt"));
    ASSERT_TRUE(first.dumpAt(1));
    EXPECT_EQ(run(script, "--headless", "other").exitCode, 0);
    EXPECT_EQ(first.finish(), 0);
}

TEST_F(RunnerE2E, DragMovesANode) {
    // The first touch goes down on the sprite's position, so the node ends exactly where the
    // finger does. The second starts away from it and crosses the canvas, to show that a node
    // follows only a touch that began on it.
    const RunResult r =
        run("1 down 160 100\n"
            "2 move 200 150\n"
            "3 move 220 180\n"
            "4 up 220 180\n"
            "5 dump d1.json\n"
            "6 down 10 10\n"  // not on the sprite: not claimed, so the move does nothing
            "7 move 100 100\n"
            "8 up 100 100\n"
            "9 dump d2.json\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ((*byTag(dump("d1.json")["tree"], kDraggable))["position"],
              json({{"x", 220.0}, {"y", 180.0}}));
    // Same place as in the first dump, since the second touch was not claimed.
    EXPECT_EQ((*byTag(dump("d2.json")["tree"], kDraggable))["position"],
              json({{"x", 220.0}, {"y", 180.0}}));
}

TEST_F(RunnerE2E, ADragLineMovesANodeOneStepPerFrame) {
    const RunResult r =
        run("1 drag 160 100 220 180 4\n"
            "4 dump mid.json\n"  // the input of frames 1 to 3: the down and two of four steps
            "7 dump end.json\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Halfway after two of four steps: 160 + 2 * 15 = 190 and 100 + 2 * 20 = 140.
    EXPECT_EQ((*byTag(dump("mid.json")["tree"], kDraggable))["position"],
              json({{"x", 190.0}, {"y", 140.0}}));
    EXPECT_EQ((*byTag(dump("end.json")["tree"], kDraggable))["position"],
              json({{"x", 220.0}, {"y", 180.0}}));
}

TEST_F(RunnerE2E, KeysAndTiltReachTheLayer) {
    // The back key is sent on two frames in a row and shares the second with the menu key, so
    // presses must be neither merged nor dropped.
    const RunResult r =
        run("1 key back\n"
            "2 key back\n"
            "2 key menu\n"
            "3 tilt 0.5 0 -0.8\n"
            "5 dump d.json\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json d = dump("d.json");
    EXPECT_EQ(d["store"]["DEMO_BACK"], 2);
    EXPECT_EQ(d["store"]["DEMO_MENU"], 1);
    // The layer stores the tilt in hundredths: 0.5 becomes 50.
    EXPECT_EQ(d["store"]["DEMO_TILT_X"], 50);
}

// Held arrows tilt as the window's keys do: a sample every frame, ramping by 1/12 g per
// frame while held and settling by 1/8 g when let go; a tilt command takes over again.
TEST_F(RunnerE2E, PressedArrowsTiltGraduallyUntilATiltCommand) {
    const RunResult r =
        run("3 press right\n"
            "9 dump d1.json\n"  // frames 3 to 8: six steps
            "9 press left\n"
            "9 release right\n"
            "13 dump d2.json\n"  // frames 9 to 12: settled to level
            "16 dump d3.json\n"  // frames 13 to 15: three steps to the left
            "16 tilt 0.2 0 -0.9\n"
            "18 dump d4.json\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Six frames at 1/12 g give 0.5, stored as 50.
    EXPECT_EQ(dump("d1.json")["store"]["DEMO_TILT_X"], 50);
    // Four frames at 1/8 g take 0.5 back to 0. Left is already held during them, but its ramp
    // starts only from level.
    EXPECT_EQ(dump("d2.json")["store"]["DEMO_TILT_X"], 0);
    // Three frames at 1/12 g to the left: -0.25, stored as -25.
    EXPECT_EQ(dump("d3.json")["store"]["DEMO_TILT_X"], -25);
    // Left was never released, so this also shows that a tilt command overrides an arrow that is
    // still held.
    EXPECT_EQ(dump("d4.json")["store"]["DEMO_TILT_X"], 20);
}

TEST_F(RunnerE2E, ScreenshotHasTheSpritesPixels) {
    const RunResult r = run("2 screenshot s.png\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The sprite's box runs from (60, 380) to (100, 420). The samples at 62 and 57 lie either side
    // of its left edge but a little away from it, so blended edge pixels do not matter.
    expectPixel(canvasPixel(dir / "s.png", 80, 400), {230, 30, 30}, "still red sprite");
    expectPixel(canvasPixel(dir / "s.png", 62, 382), {230, 30, 30}, "its lower-left inside");
    expectPixel(canvasPixel(dir / "s.png", 57, 400), {60, 60, 90}, "left of it: background");
    expectPixel(canvasPixel(dir / "s.png", 160, 100), {30, 60, 230}, "blue sprite");
    expectPixel(canvasPixel(dir / "s.png", 160, 266), {40, 200, 40}, "button");
    expectPixel(canvasPixel(dir / "s.png", 5, 5), {60, 60, 90}, "colour layer");
}

TEST_F(RunnerE2E, SurfaceLostKeepsTheScene) {
    // The first dump and the loss share frame 6 with the dump listed first, so it records the
    // scene before the surface goes.
    const RunResult r =
        run("1 down 160 100\n"
            "2 move 100 200\n"
            "3 up 100 200\n"
            "4 tap 160 266\n"
            "6 dump before.json\n"
            "6 surface-lost\n"
            "8 dump after.json\n"
            "8 screenshot after.png\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json before = dump("before.json");
    const json after = dump("after.json");
    // Scene stack, store and node position live outside the graphics surface and must survive its
    // loss; the pixel checks after them cover what has to be loaded again.
    EXPECT_EQ(after["scenes"], before["scenes"]);
    EXPECT_EQ(after["store"]["DEMO_TAPS"], 1);
    EXPECT_EQ((*byTag(after["tree"], kDraggable))["position"], json({{"x", 100.0}, {"y", 200.0}}));
    // the textures came back
    expectPixel(canvasPixel(dir / "after.png", 80, 400), {230, 30, 30}, "still sprite");
    expectPixel(canvasPixel(dir / "after.png", 100, 200), {30, 60, 230}, "dragged sprite");
}

TEST_F(RunnerE2E, BackgroundStopsTheFrameLoopUntilForeground) {
    const RunResult r =
        run("2 background\n"
            "10 dump bg.json\n"
            "10 foreground\n"
            "15 dump fg.json\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json bg = dump("bg.json");
    const json fg = dump("fg.json");
    // Script frames go on counting in the background, which is how the dump at frame 10 gets
    // written, while the engine stays at 2. After the return on frame 10, five frames run up to
    // frame 15: 2 + 5 = 7.
    EXPECT_EQ(bg["engineFrame"], 2);
    EXPECT_EQ(fg["engineFrame"], 7);
    EXPECT_NEAR((*byTag(bg["tree"], kTurning))["rotation"].get<double>(), 3.0, 1e-3);
    // Joining the names with spaces lets one search check both order and adjacency: the resume
    // must directly follow the pause.
    std::string calls;
    for (const json& e : fg["audio"]) calls += e["call"].get<std::string>() + " ";
    EXPECT_NE(calls.find("pauseBackgroundMusic resumeBackgroundMusic"), std::string::npos) << calls;
}

TEST_F(RunnerE2E, BadScriptFailsWithItsLineAndRunsNothing) {
    const RunResult r =
        run("1 dump d.json\n"
            "# fine so far\n"
            "3 tap 10\n");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("s.txt:3: tap takes X Y"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "d.json"));
    EXPECT_FALSE(fs::exists(dir / "data")) << "nothing ran, not even the store";

    // Frame numbers may repeat but not go down. The error names the second line, where the order
    // breaks.
    const RunResult unordered = run("5 quit\n4 quit\n");
    EXPECT_EQ(unordered.exitCode, 2);
    EXPECT_NE(unordered.err.find("s.txt:2:"), std::string::npos) << unordered.err;
}

TEST_F(RunnerE2E, MissingImageFailsWithItsLine) {
    // Whether an image is on screen is known only when its frame comes. The failure therefore has
    // exit code 1, unlike the 2 for a script that cannot be parsed, and it stops the run before
    // the dump on frame 5.
    const RunResult r =
        run("1 tap-image button.png\n"
            "3 tap-image nothing.png\n"
            "5 dump d.json\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("s.txt:2: tap-image nothing.png"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "d.json"));
    const RunResult second = run("1 tap-image button.png 2\n");  // only one button is shown
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_NE(second.err.find("s.txt:1:"), std::string::npos) << second.err;
}

TEST_F(RunnerE2E, BadOptionNamesItAndShowsUsage) {
    // The size needs both a width and a height, as in 480x800, so a lone 12 is refused.
    const RunResult r = run("", "--headless --size 12");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("--size"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("usage:"), std::string::npos) << r.err;
    // Help that was asked for succeeds and goes to standard output; after a bad option the usage
    // text goes to the error output.
    const RunResult help = run("", "--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--script FILE"), std::string::npos);
}

TEST_F(RunnerE2E, FramesLimitStopsTheRun) {
    // Reaching the limit is a normal end with code 0, and script lines beyond it are dropped
    // without an error.
    const RunResult r = run("3 dump d.json\n50 dump late.json\n", "--headless --frames 10");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir / "d.json"));
    EXPECT_FALSE(fs::exists(dir / "late.json"));
}

TEST_F(RunnerE2E, SameScriptGivesByteIdenticalDumpsAndScreenshots) {
    // Mixes taps, fractional drag positions and tilt so that differences in input or rounding
    // would show. At 1.5 degrees a frame, the turning sprite has reached 37 * 1.5 = 55.5 degrees
    // at the capture.
    const std::string script =
        "1 tap 160 266\n"
        "3 down 160 100\n"
        "4 move 123.4 177.7\n"
        "5 up 123.4 177.7\n"
        "6 tilt 0.2 0.1 -0.9\n"
        "37 screenshot s.png\n"
        "37 dump d.json\n";
    for (const char* runDir : {"a", "b"}) {
        fs::create_directories(dir / runDir);
        // Separate data folders keep what the first run stored from reaching the second, and the
        // fixed seed gives both the same random numbers.
        const RunResult r = run(script, "--headless --seed 7", std::string(runDir) + "/data");
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // Both runs write to the same names, so the results are moved away before the next run
        // overwrites them.
        fs::rename(dir / "s.png", dir / runDir / "s.png");
        fs::rename(dir / "d.json", dir / runDir / "d.json");
    }
    EXPECT_EQ(readFile(dir / "a/d.json"), readFile(dir / "b/d.json"));
    EXPECT_EQ(readFile(dir / "a/s.png"), readFile(dir / "b/s.png"));
    // Two missing screenshots would read as two equal empty strings, so the comparison above
    // proves something only together with this check.
    EXPECT_FALSE(readFile(dir / "a/s.png").empty());
    // the turning sprite is mid-turn, so the frame has rotated pixels in it
    EXPECT_NEAR((*byTag(dump("a/d.json")["tree"], kTurning))["rotation"].get<double>(), 55.5, 1e-3);
}

TEST_F(RunnerE2E, WindowUnderXvfbTakesAMouseClick) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    std::ofstream(dir / "s.txt")
        << "10 dump ready.json\n200 dump d.json\n200 screenshot w.png\n201 quit\n";
    // The button is at canvas (160, 266): window pixel (240, 401) at 480x800.
    // The X11, GL and D-Bus libraries a real window loads keep allocations for the life of the
    // process; in the sanitizer build their leaks are not ours to report.
    std::ofstream(dir / "click.sh")
        << "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" "
           "'" FT_DEMO_RUNNER "' --size 480x800 --mute --resources '" FT_DEMO_RESOURCES
           "' --data-dir data --script s.txt >out.txt 2>err.txt &\n"
           "pid=$!\n"
           "wid=$(xdotool search --sync --onlyvisible --pid \"$pid\" | head -n 1)\n"
           // A visible window may not take input yet: wait until its frame loop has run.
           "for i in $(seq 200); do [ -s ready.json ] && break; sleep 0.05; done\n"
           "xdotool mousemove --window \"$wid\" 240 401 click 1\n"
           "wait $pid\n";
    const std::string cmd = "cd '" + dir.string() + "' && " + underXvfb("click.sh");
    const RunResult r = finish(std::system(cmd.c_str()));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json d = dump("d.json");
    EXPECT_EQ(d["window"], json({{"width", 480}, {"height", 800}}));
    EXPECT_EQ(d["store"]["DEMO_TAPS"], 1);
    expectPixel(canvasPixel(dir / "w.png", 80, 400), {230, 30, 30}, "window screenshot");
}

TEST_F(RunnerE2E, WindowUnderXvfbTakesAMouseDragAsAFinger) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    std::ofstream(dir / "s.txt") << "10 dump ready.json\n200 dump d.json\n201 quit\n";
    // The draggable sprite is at canvas (160, 100): window pixel (240, 650) at 480x800. The
    // mouse lets go at pixel (330, 530), canvas (220, 180).
    std::ofstream(dir / "drag.sh")
        << "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" "
           "'" FT_DEMO_RUNNER "' --size 480x800 --mute --resources '" FT_DEMO_RESOURCES
           "' --data-dir data --script s.txt >out.txt 2>err.txt &\n"
           "pid=$!\n"
           "wid=$(xdotool search --sync --onlyvisible --pid \"$pid\" | head -n 1)\n"
           // A visible window may not take input yet: wait until its frame loop has run.
           "for i in $(seq 200); do [ -s ready.json ] && break; sleep 0.05; done\n"
           "xdotool mousemove --window \"$wid\" 240 650 mousedown 1\n"
           "sleep 0.05; xdotool mousemove --window \"$wid\" 280 610\n"
           "sleep 0.05; xdotool mousemove --window \"$wid\" 330 530\n"
           "sleep 0.05; xdotool mouseup 1\n"
           "wait $pid\n";
    const std::string cmd = "cd '" + dir.string() + "' && " + underXvfb("drag.sh");
    const RunResult r = finish(std::system(cmd.c_str()));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ((*byTag(dump("d.json")["tree"], kDraggable))["position"],
              json({{"x", 220.0}, {"y", 180.0}}));
}

// Without a window manager nobody acts on a full-screen request, yet SDL reports the
// display's size as granted: the game drew for a screen its window did not cover and
// showed black, at start and after F11.
TEST_F(RunnerE2E, FullScreenWithoutAWindowManagerShowsTheSceneAndF11TogglesBothWays) {
#ifndef FT_SCREEN_GRAB
    GTEST_SKIP() << "built without X11: no screen grabs";
#else
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    // The run is ended by the shell script once the pictures are taken.
    std::ofstream(dir / "s.txt") << "10 dump ready.json\n36000 quit\n";
    // A 1024x768 screen. Full screen: the 320x533.3 canvas at scale 1.44 from x 281.6, so
    // the still red sprite (canvas 80, 400) is at screen (397, 192) and x 100 is in the bar.
    // In the 360x600 window (at 332, 84, scale 1.125) it is at screen (422, 234), and
    // outside the window the screen is black. Each grab waits for the red of its state.
    const std::string grab = "'" FT_SCREEN_GRAB "' ";
    std::ofstream(dir / "full.sh")
        << "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" "
           "'" FT_DEMO_RUNNER "' --size 360x600 --fullscreen --mute --resources '" FT_DEMO_RESOURCES
           "' --data-dir data --script s.txt >out.txt 2>err.txt &\n"
           "pid=$!\n"
           "for i in $(seq 200); do [ -s ready.json ] && break; sleep 0.05; done\n"
        << grab << "full.png 397 192 230 30 30\n"
        << "xdotool mousemove 512 384 key F11\n"
        << grab << "windowed.png 422 234 230 30 30\n"
        << "xdotool key F11\n"
        << grab << "full-again.png 397 192 230 30 30\n"
        << "kill $pid; wait $pid; exit 0\n";
    const std::string cmd = "cd '" + dir.string() + "' && " + underXvfb("full.sh", "1024x768");
    const RunResult r = finish(std::system(cmd.c_str()));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Pixel red{230, 30, 30}, backdrop{60, 60, 90}, black{0, 0, 0};
    for (const char* shot : {"full.png", "full-again.png"}) {
        SCOPED_TRACE(shot);
        expectPixel(pngPixel(dir / shot, 397, 192), red, "red sprite");
        expectPixel(pngPixel(dir / shot, 714, 48), backdrop, "canvas (300, 500)");
        expectPixel(pngPixel(dir / shot, 100, 384), black, "bar beside the canvas");
    }
    expectPixel(pngPixel(dir / "windowed.png", 422, 234), red, "red sprite in the window");
    expectPixel(pngPixel(dir / "windowed.png", 670, 122), backdrop, "window canvas (300, 500)");
    expectPixel(pngPixel(dir / "windowed.png", 100, 384), black, "beside the window");
    expectPixel(pngPixel(dir / "windowed.png", 512, 40), black, "above the window");
#endif
}
