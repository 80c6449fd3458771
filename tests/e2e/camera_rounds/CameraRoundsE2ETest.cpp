// A camera round of every station through the real runner: the bot opens the station from
// the map, starts a keypoint recording of the stick figure doing the station's gesture as
// the countdown begins (the runner's `keypoints` command, as if from a camera), touches
// nothing during play, and taps through the game-over panel to the result.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "KeypointSynth.hpp"
#include "tests/e2e/PipedRunner.hpp"
#include "tests/e2e/ScriptedRound.hpp"

namespace fs = std::filesystem;
using namespace test::e2e;

namespace {

// Every station open: the progress the boxing round starts from.
const std::pair<const char*, int> kStoredProgress[] = {
    {"BLINKID", 7}, {"ISBLINK", 0}, {"GAMEPLAYED", 10}, {"CURSTAGEID", 6}, {"GAME_CALORIE", 2445},
};

// The reminder's next is tapped on this frame and the recording starts with it.
constexpr int kNextFrame = 150;

struct Station {
    const char* name;
    const char* mapImage;
    const char* bestKey;
    const char* gesture;
    double period;
    double first;
    double seconds;
    int leastResult;  // the result the round must at least reach
};

// The rope passes the man's feet on frame 375 and every 74 frames after (see the rope
// round's script); a camera sees a jump about 10 frames after the push-off and the man
// needs 10 frames to be up, so the figure pushes off 20 frames before each pass.
constexpr double kRopeFirst = (375 - 20 - kNextFrame) / 60.0;
constexpr double kRopePeriod = 74 / 60.0;

const Station kStations[] = {
    {"rope", "tiaosheng1.png", "GAME_ROPESKIP_BESTSCORE", "jumps", kRopePeriod, kRopeFirst, 36, 10},
    {"barbell", "gangling1.png", "GAME_BARBELL_BESTSCORE", "lean", 1.5, 0, 40, 60},
    {"bike", "zixingche1.png", "GAME_RIDEBIKE_BESTSCORE", "knees", 0.4, 0, 26, 30},
    {"trampoline", "bengchuang1.png", "GAME_TRAMPOLINE_BESTSCORE", "jumps", 2.2, 0, 26, 1},
    // The curls start once play has: one lost in the countdown would fail the round.
    {"dumbbell", "yaling1.png", "GAME_DUMBBELL_BESTSCORE", "curls_done", 0.8, 3.0, 42, 1},
    {"yoga", "yujia1.png", "GAME_YOGA_BESTSCORE", "lean", 1.5, 0, 40, 60},
    {"chin-ups", "dangang1.png", "GAME_CHINNING_BESTSCORE", "pulls", 1.2, 0, 26, 10},
    {"boxing", "quanji1.png", "GAME_BOXING_BESTSCORE", "punches", 0.6, 0, 26, 5},
};

struct Round {
    std::string failure;
    std::string endScene;
    int best = -1;  // the station's stored best after the round
    std::uint64_t frames = 0;
};

Round play(const Station& s, const fs::path& dir) {
    Round r;
    fs::remove_all(dir);
    fs::create_directories(dir / "shots");
    if (!writeStore(dir / "data" / "store.sqlite", kStoredProgress)) {
        r.failure = "no store";
        return r;
    }
    KeypointSynth::Options o;
    o.seed = 41;
    o.seconds = s.seconds;
    o.period = s.period;
    o.first = s.first;
    engine::KeypointRecording rec;
    if (!KeypointSynth::make(s.gesture, o, rec)) {
        r.failure = "no recording";
        return r;
    }
    std::ofstream(dir / "camera.ftkp", std::ios::binary) << rec.write();

    test::PipedRunner runner;
    if (!runner.start(FT_GAME_RUNNER,
                      {"--headless", "--mute", "--seed", "3", "--resources", FT_RESOURCES_DIR,
                       "--data-dir", "data"},
                      dir, dir / "err.txt")) {
        r.failure = "the runner did not start";
        return r;
    }
    runner.send("30 tap-image start1.png");
    runner.send(std::string("90 tap-image ") + s.mapImage);
    runner.send(std::to_string(kNextFrame) + " tap-image next1.png");
    runner.send(std::to_string(kNextFrame) + " keypoints camera.ftkp");
    runner.send("400 screenshot shots/camera_play.png");
    std::uint64_t f = 400;
    std::optional<json> d;
    // Nothing but the camera until the panel; then OK to the result (or the failed scene).
    for (; f < 400 + 60 * 60; f += 30) {
        d = runner.dumpAt(f, f);
        if (!d) break;
        if (hasClass((*d)["tree"], "FT_GameOver")) break;
    }
    for (int k = 0; d && k < 40; ++k, f += 30) {
        const std::string top = topScene(*d);
        if (top.find("FT_Result") != std::string::npos ||
            top.find("FT_FailedScene") != std::string::npos) {
            r.endScene = top;
            runner.send(std::to_string(f) + " screenshot shots/end.png");
            break;
        }
        if (hasClass((*d)["tree"], "FT_GameOver")) {
            runner.send(std::to_string(f) + " tap-image ok1.png");
        }
        d = runner.dumpAt(f + 30, f + 30);
    }
    r.frames = f;
    if (d) r.best = (*d)["store"].value(s.bestKey, -1);
    runner.send(std::to_string(f + 1) + " quit");
    const int code = runner.finish();
    if (!d) r.failure = "the runner stopped (exit " + std::to_string(code) + ")";
    return r;
}

class CameraRound : public ::testing::TestWithParam<Station> {};

TEST_P(CameraRound, PlaysFromTheCameraAloneToItsResult) {
    const Station& s = GetParam();
    const fs::path dir = fs::path(FT_ROUND_RUN_DIR) / s.name;
    const Round r = play(s, dir);
    ASSERT_EQ(r.failure, "") << "see " << dir / "err.txt";
    EXPECT_NE(r.endScene.find("FT_Result"), std::string::npos)
        << s.name << " ended in " << r.endScene << " on frame " << r.frames;
    EXPECT_GE(r.best, s.leastResult) << s.name;
    std::printf("%s: best %d after %llu frames\n", s.name, r.best,
                static_cast<unsigned long long>(r.frames));
}

INSTANTIATE_TEST_SUITE_P(EveryStation, CameraRound, ::testing::ValuesIn(kStations),
                         [](const ::testing::TestParamInfo<Station>& i) {
                             std::string n = i.param.name;
                             for (char& c : n) c = c == '-' ? '_' : c;
                             return n;
                         });

}  // namespace

namespace {

// A recording that cannot be read stops a run before it starts (the option) or where the
// script asks for it (the command), naming the file and the line that is wrong.
TEST(CameraRecording, ABadRecordingIsRefusedWithItsLine) {
    const fs::path dir = fs::path(FT_ROUND_RUN_DIR) / "bad_recording";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "bad.ftkp") << "ftkp 1\nf 0.1 0.5\n";
    std::ofstream(dir / "s.script") << "5 keypoints bad.ftkp\n";
    auto run = [&](const std::string& extra) {
        const std::string cmd = "cd '" + dir.string() +
                                "' && '" FT_GAME_RUNNER
                                "' --headless --mute --resources '" FT_RESOURCES_DIR
                                "' --data-dir data --frames 20 " +
                                extra + " >out.txt 2>err.txt";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(run("--keypoints-file bad.ftkp"), 2);
    EXPECT_NE(readFile(dir / "err.txt").find("bad.ftkp: line 2: a person is not 39 numbers"),
              std::string::npos)
        << readFile(dir / "err.txt");
    EXPECT_EQ(run("--keypoints-file missing.ftkp"), 2);
    EXPECT_NE(readFile(dir / "err.txt").find("cannot read missing.ftkp"), std::string::npos);
    EXPECT_EQ(run("--script s.script"), 1);
    EXPECT_NE(readFile(dir / "err.txt").find("s.script:1: keypoints bad.ftkp: line 2"),
              std::string::npos)
        << readFile(dir / "err.txt");
}

}  // namespace
