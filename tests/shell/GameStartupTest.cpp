// The start-up entry and the lifecycle steps, driven the way the desktop runner drives
// them: first start, frames, background and foreground, a re-created surface.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.hpp"
#include "engine/assets/TextureCache.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/core/Director.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/storage/KeyValueStore.hpp"
#include "shell/bridge/HostBridge.hpp"
#include "shell/startup/AppDelegate.hpp"
#include "shell/startup/GameStartup.hpp"
#include "support/PngFile.hpp"

namespace {

// Draws nothing and counts frames and texture invalidations. Tests pass it to the director as a
// backend's own renderer.
class CountingRenderer : public engine::Renderer {
public:
    void beginFrame(engine::Size) override { ++frames; }
    void drawQuad(const engine::Texture*, const engine::Quad&, engine::BlendMode,
                  const void*) override {}
    void endFrame() override {}
    void invalidateTextures() override { ++invalidations; }
    int frames = 0;
    int invalidations = 0;
};

// A one-colour 2x2 PNG, so a reload can be told from the first load.
void writePng(const std::filesystem::path& path, std::uint8_t red) {
    // Red comes first in the colour, and the reload test reads it back as byte 0 of the decoded
    // pixels.
    ft_test::writeSolidPng(path, 2, 2, {red, 0, 0, 255});
}

// Flattens the audio log into "call file" strings, or just "call" when no file is involved.
// Passing a log size noted earlier as from limits the result to the calls made since then.
std::vector<std::string> audioCalls(std::size_t from = 0) {
    std::vector<std::string> out;
    const auto& log = engine::AudioEngine::shared().log();
    for (std::size_t i = from; i < log.size(); ++i) {
        out.push_back(log[i].call + (log[i].file.empty() ? "" : " " + log[i].file));
    }
    return out;
}

// The director keeps its view for the life of the process, so only the first start in a
// process takes the first-start branch of ft_startGame (ctest runs every test in its own
// process). Later starts in the same process run the launch the way the engine does.
void startGame(int w, int h) {
    engine::Director* director = engine::Director::getInstance();
    if (!director->hasView()) {
        ft_startGame(w, h);
        return;
    }
    // The frame size goes in before the launch, so that the canvas and scale come out for this
    // surface and not for the one before.
    director->setFrameSize({static_cast<float>(w), static_cast<float>(h)});
    // A fatal assertion in a helper returns from the helper only. The calling test is marked as
    // failed but carries on.
    ASSERT_TRUE(AppDelegate::createAndRun());
}

// Gives each test its own directory, named after the process id and the test, and puts the shared
// engine objects and the host table into a known state. The director's view is the exception: it
// survives reset(), which is why some tests check hasView() first.
class GameStartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("ft_startup_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir / "res");
        engine::FileUtils::shared().setResourceRoot(m_dir / "res");
        engine::KeyValueStore::setSharedDirectory(m_dir);
        engine::Director::reset();
        engine::AudioEngine::shared().clearLog();
        HostBridge::clearCallLog();
        HostBridge::clearNativeHosts();
        // Switched on here so that the first-start test, which expects it off afterwards, shows
        // that the launch turned it off.
        engine::FileUtils::shared().setPopupNotify(true);
    }
    void TearDown() override {
        // A CountingRenderer is a local of the test body and is already destroyed when TearDown
        // runs, so the director has to let go of its pointer.
        engine::Director::getInstance()->setRenderer(nullptr);
        engine::Director::reset();
        HostBridge::clearNativeHosts();
        std::error_code ec;
        // The error_code overload reports a failed removal through ec instead of throwing out of
        // TearDown.
        std::filesystem::remove_all(m_dir, ec);
    }
    std::filesystem::path m_dir;
};

TEST_F(GameStartupTest, FirstStartRunsTheLaunchStepsInOrder) {
    std::vector<std::string> host;
    // The handler runs inside ft_startGame and captures host by reference. TearDown clears the
    // table, so the handler is not left registered for the next test.
    HostBridge::setNativeHost("loadAD", "()V", [&](const HostArg&) {
        // The banner is asked for before anything else is set up.
        host.push_back("loadAD");
        EXPECT_TRUE(engine::AudioEngine::shared().log().empty());
        EXPECT_FALSE(engine::Director::getInstance()->hasView());
    });
    // With a view already present, ft_startGame would not run the launch steps, and the audio and
    // host expectations below could not hold.
    if (engine::Director::getInstance()->hasView()) {
        GTEST_SKIP() << "an earlier test in this process started the game";
    }
    ft_startGame(480, 800);

    EXPECT_EQ(host, std::vector<std::string>{"loadAD"});
    engine::Director* director = engine::Director::getInstance();
    EXPECT_TRUE(director->hasView());
    EXPECT_FALSE(engine::FileUtils::shared().popupNotify());
    // The canvas is 320 units wide whatever the surface: 480 / 320 gives a scale of 1.5, and 800 /
    // 1.5 gives a height of 533.333.
    EXPECT_FLOAT_EQ(director->getWinSize().width, 320.0f);
    EXPECT_NEAR(director->getWinSize().height, 533.333f, 0.001f);
    EXPECT_FLOAT_EQ(director->scaleX(), 1.5f);
    EXPECT_FLOAT_EQ(director->scaleY(), 1.5f);
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_NE(director->renderer(), nullptr) << "a headless renderer stands in";

    const std::vector<std::string> expected = {
        "preloadBackgroundMusic game.mp3",
        "preloadEffect sub_button.wav",
        "preloadEffect main_button.wav",
        "preloadEffect danche1.mp3",
        "preloadEffect danche2.mp3",
        "preloadEffect danche3.mp3",
        "preloadEffect bengchuang.mp3",
        "preloadEffect zhuangqiang.mp3",
        "preloadEffect go.mp3",
        "preloadEffect ready.mp3",
        "preloadEffect fall.mp3",
        "preloadEffect shadai.mp3",
        "preloadEffect impact.mp3",
        "preloadEffect jump.mp3",
        "playBackgroundMusic game.mp3",
        "setBackgroundMusicVolume",
    };
    EXPECT_EQ(audioCalls(), expected);
    const auto& log = engine::AudioEngine::shared().log();
    // Has to be fatal, because entries 14 and 15, the last two of the expected list, are indexed
    // directly below.
    ASSERT_EQ(log.size(), expected.size());
    EXPECT_EQ(log[14].value, 1.0) << "looping";
    EXPECT_FLOAT_EQ(static_cast<float>(log[15].value), 0.8f);

    director->mainLoop();
    EXPECT_NE(director->getRunningScene(), nullptr);
}

TEST_F(GameStartupTest, CanvasFollowsTheSurfaceProportions) {
    struct Case {
        int w, h;
        float canvasHeight, scale;
    };
    // The scale is w / 320 and the canvas height is h / scale. For 768x1024 that is 2.4 and 1024 /
    // 2.4 = 426.667.
    const Case cases[] = {
        {640, 960, 480.0f, 2.0f},
        {320, 480, 480.0f, 1.0f},
        {768, 1024, 426.667f, 2.4f},
        {480, 854, 569.333f, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // Each case starts from a reset director, so a size or scale left by the previous case
        // cannot satisfy the checks.
        engine::Director::reset();
        startGame(c.w, c.h);
        engine::Director* director = engine::Director::getInstance();
        EXPECT_FLOAT_EQ(director->getWinSize().width, 320.0f);
        EXPECT_NEAR(director->getWinSize().height, c.canvasHeight, 0.001f);
        EXPECT_FLOAT_EQ(director->scaleX(), c.scale);
        EXPECT_FLOAT_EQ(director->scaleY(), c.scale);
    }
}

TEST_F(GameStartupTest, RecreatedSurfaceReloadsTexturesAndKeepsTheScene) {
    CountingRenderer renderer;
    engine::Director* director = engine::Director::getInstance();
    director->setRenderer(&renderer);
    startGame(480, 800);
    EXPECT_EQ(director->renderer(), &renderer) << "a backend's renderer is kept";
    director->mainLoop();
    engine::Scene* scene = director->getRunningScene();
    ASSERT_NE(scene, nullptr);

    writePng(m_dir / "res" / "dot.png", 200);
    engine::Texture* texture = engine::TextureCache::shared().addImage("dot.png");
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->pixels()[0], 200);
    // The file changes on disk while the texture stays cached with red 200. Reading 10 through the
    // same pointer later proves that the pixels were decoded again in place, not that a new
    // texture was made.
    writePng(m_dir / "res" / "dot.png", 10);

    // Both log sizes are noted before the second start. With a view present, that start must add
    // no audio call and no host call, so the music is not restarted and the banner is not
    // requested twice.
    const std::size_t audioBefore = engine::AudioEngine::shared().log().size();
    const std::size_t hostBefore = HostBridge::callLog().size();
    ft_startGame(480, 800);
    EXPECT_EQ(renderer.invalidations, 1);
    EXPECT_EQ(texture->pixels()[0], 10) << "cached textures decoded again";
    EXPECT_EQ(engine::AudioEngine::shared().log().size(), audioBefore);
    EXPECT_EQ(HostBridge::callLog().size(), hostBefore);
    director->mainLoop();
    // The same scene pointer after another turn of the main loop means the running game was
    // carried over instead of being launched again.
    EXPECT_EQ(director->getRunningScene(), scene);
    EXPECT_NEAR(director->getWinSize().height, 533.333f, 0.001f);
    // The cache is shared by the whole process, so it is emptied here to keep this test's image
    // away from later tests.
    engine::TextureCache::shared().removeAllTextures();
}

TEST_F(GameStartupTest, BackgroundStopsFramesAndMusicForegroundRestartsThem) {
    startGame(480, 800);
    engine::Director* director = engine::Director::getInstance();
    director->mainLoop();
    engine::Scene* scene = director->getRunningScene();
    // Marks the end of the launch calls, so that the check below sees just what the two lifecycle
    // steps add.
    const std::size_t before = engine::AudioEngine::shared().log().size();

    ft_enterBackground();
    EXPECT_FALSE(director->isAnimating());
    ft_enterForeground();
    EXPECT_TRUE(director->isAnimating());
    // The whole list is compared: coming back must resume the paused music, and an extra
    // playBackgroundMusic would fail here.
    EXPECT_EQ(audioCalls(before),
              (std::vector<std::string>{"pauseBackgroundMusic", "resumeBackgroundMusic"}));
    director->mainLoop();
    EXPECT_EQ(director->getRunningScene(), scene);
    EXPECT_TRUE(engine::AudioEngine::shared().isBackgroundMusicPlaying());
}

TEST_F(GameStartupTest, ZeroSizedSurfaceStillGivesAFiniteCanvas) {
    if (engine::Director::getInstance()->hasView()) {
        GTEST_SKIP() << "an earlier test in this process started the game";
    }
    // Deriving the scale and height from 0 by 0 would divide zero by zero. The expected result is
    // a 320x480 canvas, the same as for a 320x480 surface.
    ft_startGame(0, 0);
    const engine::Size canvas = engine::Director::getInstance()->getWinSize();
    EXPECT_FLOAT_EQ(canvas.width, 320.0f);
    EXPECT_FLOAT_EQ(canvas.height, 480.0f);
}

}  // namespace
