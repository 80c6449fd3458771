/*
 * Drives the process-wide AudioEngine through its public calls and checks two records of what
 * happened. A recording backend turns the calls that get through to it into lines of text in the
 * fixture's m_calls, while the engine's own log keeps what the game asked for, with frame and
 * value. Comparing the two shows which requests are resolved, dropped, clamped or silenced on the
 * way. The engine, the resource root and the frame number outlive a single test, so the fixture
 * sets them up before each test and puts them back afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "engine/assets/FileUtils.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/core/FrameCounter.hpp"

namespace fs = std::filesystem;
using engine::AudioEngine;

namespace {

// Writes down what reached the backend, one line per call.
class RecordingBackend final : public engine::AudioBackend {
public:
    // Keeps a reference to the fixture's vector, so the vector must outlive the backend. The
    // engine is shared and outlives the fixture, which is why TearDown replaces the backend while
    // m_calls still exists.
    explicit RecordingBackend(std::vector<std::string>& calls) : m_calls(calls) {}
    void preloadMusic(const std::string& p) override { add("preloadMusic " + p); }
    void playMusic(const std::string& p, bool loop) override {
        add("playMusic " + p + (loop ? " loop" : " once"));
    }
    void stopMusic() override { add("stopMusic"); }
    void pauseMusic() override { add("pauseMusic"); }
    void resumeMusic() override { add("resumeMusic"); }
    // std::to_string prints six decimals, so 0.8f is recorded as "0.800000". Expected lines have
    // to be built with the same function to match.
    void setMusicVolume(float v) override { add("setMusicVolume " + std::to_string(v)); }
    void preloadEffect(const std::string& p) override { add("preloadEffect " + p); }
    void playEffect(const std::string& p) override { add("playEffect " + p); }
    void stopAllEffects() override { add("stopAllEffects"); }

private:
    void add(std::string s) { m_calls.push_back(std::move(s)); }
    std::vector<std::string>& m_calls;
};

class AudioEngineTest : public ::testing::Test {
protected:
    // Unmuting and stopping the music come before the recorder is installed, so whatever they
    // cause goes to the previous backend and m_calls starts empty. Clearing the log comes last,
    // because those calls may have been logged as well.
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "ft-audio-XXXXXX").string();
        // mkdtemp writes the generated name over the X's in place, so tmpl holds the real
        // directory only after this call.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        m_root = tmpl;
        fs::create_directories(m_root / "sfx");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the engine looks for it.
        std::ofstream(m_root / "game.mp3") << "music";
        std::ofstream(m_root / "sfx" / "click.wav") << "click";
        m_oldRoot = engine::FileUtils::shared().resourceRoot();
        engine::FileUtils::shared().setResourceRoot(m_root);
        audio().setMuted(false);
        audio().stopBackgroundMusic();
        audio().setBackend(std::make_unique<RecordingBackend>(m_calls));
        audio().clearLog();
        engine::setCurrentFrame(0);
    }
    // Undoes SetUp while the fixture's members are still alive. The error_code form of remove_all
    // keeps a failed deletion from throwing out of the teardown.
    void TearDown() override {
        audio().stopBackgroundMusic();
        audio().setMuted(false);
        audio().setBackend(nullptr);
        audio().clearLog();
        engine::FileUtils::shared().setResourceRoot(m_oldRoot);
        engine::setCurrentFrame(0);
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    static AudioEngine& audio() { return AudioEngine::shared(); }
    std::string full(const char* name) const { return (m_root / name).string(); }

    fs::path m_root;
    fs::path m_oldRoot;
    std::vector<std::string> m_calls;
};

// The game passes names relative to the resource root, and the backend must get the full path.
// Preloading and playing are checked for both music and effects, so all four routes have to
// resolve the name.
TEST_F(AudioEngineTest, NamesAreResolvedUnderTheResourceRootBeforeTheBackend) {
    audio().preloadBackgroundMusic("game.mp3");
    audio().playBackgroundMusic("game.mp3", true);
    audio().preloadEffect("sfx/click.wav");
    audio().playEffect("sfx/click.wav");
    EXPECT_EQ(m_calls, (std::vector<std::string>{
                           "preloadMusic " + full("game.mp3"),
                           "playMusic " + full("game.mp3") + " loop",
                           "preloadEffect " + full("sfx/click.wav"),
                           "playEffect " + full("sfx/click.wav"),
                       }));
}

// A file that does not exist, a path that climbs out of the root, an empty name and a null name
// are all dropped before the backend, yet each request still gets a log entry. The missing name is
// asked for twice but counted once.
TEST_F(AudioEngineTest, MissingOrEscapingNamesAreLoggedButNeverReachTheBackend) {
    audio().playEffect("sfx/no-such-effect-7a.wav");
    audio().playEffect("sfx/no-such-effect-7a.wav");
    audio().preloadEffect("../outside.wav");
    audio().playEffect("");
    audio().playEffect(nullptr);
    EXPECT_TRUE(m_calls.empty());
    EXPECT_EQ(engine::FileUtils::shared().missingFiles().count("sfx/no-such-effect-7a.wav"), 1u);
    EXPECT_EQ(audio().log().size(), 5u) << "every call is still recorded";
}

// The log stores the name as the game gave it, not the resolved path, and stamps it with the frame
// current at the time of the call.
TEST_F(AudioEngineTest, EveryCallIsRecordedWithItsFrame) {
    audio().preloadEffect("sfx/click.wav");
    engine::setCurrentFrame(5);
    audio().playBackgroundMusic("game.mp3", true);
    audio().setBackgroundMusicVolume(0.8f);
    engine::setCurrentFrame(9);
    audio().playEffect("sfx/click.wav");
    audio().pauseBackgroundMusic();
    engine::setCurrentFrame(12);
    audio().resumeBackgroundMusic();
    audio().stopAllEffects();
    audio().stopBackgroundMusic();
    audio().playBackgroundMusic("game.mp3", false);

    struct Expected {
        std::uint64_t frame;
        const char* call;
        const char* file;
        double value;
    };
    // The value column depends on the call: for playBackgroundMusic it is the loop flag, 1 for
    // looping and 0 for once, and for the volume call it is the volume. Calls without a file have
    // an empty name.
    const std::vector<Expected> expected = {
        {0, "preloadEffect", "sfx/click.wav", 0},
        {5, "playBackgroundMusic", "game.mp3", 1},
        {5, "setBackgroundMusicVolume", "", 0.8},
        {9, "playEffect", "sfx/click.wav", 0},
        {9, "pauseBackgroundMusic", "", 0},
        {12, "resumeBackgroundMusic", "", 0},
        {12, "stopAllEffects", "", 0},
        {12, "stopBackgroundMusic", "", 0},
        {12, "playBackgroundMusic", "game.mp3", 0},
    };
    const auto& log = audio().log();
    // Must stop the test on a mismatch, since the loop below uses the log's indices on the
    // expected table.
    ASSERT_EQ(log.size(), expected.size());
    for (std::size_t i = 0; i < log.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(log[i].frame, expected[i].frame);
        EXPECT_EQ(log[i].call, expected[i].call);
        EXPECT_EQ(log[i].file, expected[i].file);
        // The volume was passed as a float. Widened to double, 0.8f differs from 0.8 by about
        // 1e-8, so an exact comparison would fail.
        EXPECT_NEAR(log[i].value, expected[i].value, 1e-6);
    }
}

TEST_F(AudioEngineTest, MusicStateFollowsPlayStopPauseResume) {
    enum Op { Play, Stop, Pause, Resume };
    struct Case {
        const char* name;
        std::vector<Op> ops;
        bool playing;
        std::vector<std::string> backendTail;  // backend calls after the first play
    };
    // Pauses do not nest: of two pauses only the first reaches the backend, and one resume ends
    // both. A resume acts only on paused music, so stopped music stays silent. PLAY stands for the
    // full playMusic line, which is filled in before the comparison.
    const std::vector<Case> cases = {
        {"nothing played", {}, false, {}},
        {"play", {Play}, true, {}},
        {"play stop", {Play, Stop}, false, {"stopMusic"}},
        {"play pause", {Play, Pause}, false, {"pauseMusic"}},
        {"play pause resume", {Play, Pause, Resume}, true, {"pauseMusic", "resumeMusic"}},
        {"resume without pause", {Play, Resume}, true, {}},
        {"stopped music stays stopped on resume", {Play, Stop, Resume}, false, {"stopMusic"}},
        {"stopped music stays stopped across background",
         {Play, Stop, Pause, Resume},
         false,
         {"stopMusic"}},
        {"double pause, one resume",
         {Play, Pause, Pause, Resume},
         true,
         {"pauseMusic", "resumeMusic"}},
        {"stop while paused", {Play, Pause, Stop, Resume}, false, {"pauseMusic", "stopMusic"}},
        {"play again after stop", {Play, Stop, Play}, true, {"stopMusic", "PLAY"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends the music left over from the previous case before the recorder is cleared, so its
        // stopMusic line is not counted in this one.
        audio().stopBackgroundMusic();
        m_calls.clear();
        bool first = true;
        for (Op op : c.ops) {
            switch (op) {
                case Play:
                    audio().playBackgroundMusic("game.mp3", true);
                    // Only the first play is wiped from the record. In "play again after stop" the
                    // second play is kept, which leaves stopMusic followed by the playMusic line.
                    if (first) m_calls.clear();
                    first = false;
                    break;
                case Stop:
                    audio().stopBackgroundMusic();
                    break;
                case Pause:
                    audio().pauseBackgroundMusic();
                    break;
                case Resume:
                    audio().resumeBackgroundMusic();
                    break;
            }
        }
        EXPECT_EQ(audio().isBackgroundMusicPlaying(), c.playing);
        std::vector<std::string> tail = c.backendTail;
        for (auto& t : tail) {
            if (t == "PLAY") t = "playMusic " + full("game.mp3") + " loop";
        }
        EXPECT_EQ(m_calls, tail);
    }
}

TEST_F(AudioEngineTest, MutedCallsAreLoggedButSilentAndUnmuteRestoresTheMusic) {
    audio().playBackgroundMusic("game.mp3", true);
    m_calls.clear();
    audio().setMuted(true);
    EXPECT_EQ(m_calls, (std::vector<std::string>{"stopMusic", "stopAllEffects"}));
    m_calls.clear();

    audio().setBackgroundMusicVolume(0.5f);
    audio().playEffect("sfx/click.wav");
    audio().preloadEffect("sfx/click.wav");
    audio().pauseBackgroundMusic();
    audio().resumeBackgroundMusic();
    audio().stopAllEffects();
    EXPECT_TRUE(m_calls.empty());
    // The first play and the six calls made while muted add up to 7. Muting itself is not logged.
    EXPECT_EQ(audio().log().size(), 7u);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());

    audio().setMuted(false);
    // The volume set during the mute is applied before the music starts again, so it does not
    // begin at the old level. The track restarts with playMusic and its loop flag, not with
    // resumeMusic, because muting had stopped it.
    EXPECT_EQ(m_calls, (std::vector<std::string>{"setMusicVolume " + std::to_string(0.5f),
                                                 "playMusic " + full("game.mp3") + " loop"}));
    m_calls.clear();
    audio().playEffect("sfx/click.wav");
    EXPECT_EQ(m_calls, (std::vector<std::string>{"playEffect " + full("sfx/click.wav")}));
}

// The backend gets 0.8, then 1.0 for 1.5, then 0.0 for -0.25. Clamping affects only what is passed
// on: the second log entry still holds 1.5.
TEST_F(AudioEngineTest, VolumeReachesTheBackendWithinZeroToOne) {
    for (float v : {0.8f, 1.5f, -0.25f}) audio().setBackgroundMusicVolume(v);
    EXPECT_EQ(m_calls, (std::vector<std::string>{"setMusicVolume " + std::to_string(0.8f),
                                                 "setMusicVolume " + std::to_string(1.0f),
                                                 "setMusicVolume " + std::to_string(0.0f)}));
    EXPECT_NEAR(audio().log()[1].value, 1.5, 1e-6) << "the log keeps what the game asked";
}

}  // namespace
