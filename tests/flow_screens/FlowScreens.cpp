// Pictures of the flow scenes on a tall phone and a 3:4 tablet screen, drawn by the SDL
// software renderer exactly as the headless runner draws them.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Director.hpp"
#include "engine/platform/sdl/SdlRenderer.hpp"
#include "engine/scene/Scene.hpp"
#include "flow/FT_CommonBgLayer.hpp"
#include "flow/FT_FailedScene.hpp"
#include "flow/FT_GameConfig.hpp"
#include "flow/FT_GameOver.hpp"
#include "flow/FT_Pause.hpp"
#include "flow/FT_Progress.hpp"
#include "flow/FT_Result.hpp"
#include "flow/FT_SuccessScene.hpp"
#include "tests/flow/FlowStandInGame.hpp"
#include "support/SceneHarness.hpp"
#include "toolkit/FT_BgLayer.hpp"
#include "toolkit/FitnessUtil.hpp"

namespace {

// One scene and the pictures taken of it. The frame counts add up: 60, 36 and 30 give pictures at
// frames 60, 96 and 126 of the same run.
struct Shot {
    std::string name;
    /// Builds the scene and the store it needs; returns the scene to run.
    std::function<engine::Scene*(test::SceneHarness&)> build;
    /// Frames to run before each picture, and the picture's suffix.
    std::vector<std::pair<int, std::string>> frames;
};

// Puts a HUD at 3 over the background at -2 without a game between them. The values are therefore
// handed over by hand, once, as a game would do it in a frame. A countUp of 0 shows a falling
// clock, 1 a rising one.
engine::Scene* roundWithHud(int countUp, int timer, int score) {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(FT_BgLayer::layerWithFile(FitnessUtil::getRopeSkippingPath("bg.png")), -2);
    FT_CommonBgLayer* hud = FT_CommonBgLayer::creatUILayer(true, countUp, timer);
    hud->getScoreAndTimer(timer, score);
    scene->addChild(hud, 3);
    return scene;
}

// Fills the store first and builds the result scene last, so that the scene finds the level,
// calories and course state it is to show. The value goes into both number arguments, so callers
// need not care which one isScore selects.
engine::Scene* result(test::SceneHarness& h, int station, bool isScore, int value, int level,
                      int calories, int course) {
    h.store().setIntegerForKey(kKeyBlinkId, level);
    h.store().setIntegerForKey(kKeyGameCalorie, calories);
    h.store().setIntegerForKey(kKeyGamePlayed, course);
    h.store().flush();
    return FT_Result::scene(FT_StationId::fromIndex(station), isScore, value, value);
}

}  // namespace

// Writes the pictures to the folder given as first argument, one subfolder per screen size, such
// as 480x800. The exit status is 0 only if each picture was saved.
int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "/tmp/flow_screens";
    const std::vector<Shot> shots = {
        {"hud_countdown", [](auto&) { return roundWithHud(0, 1799, 7); }, {{2, ""}}},
        {"hud_countup", [](auto&) { return roundWithHud(1, 754, 0); }, {{2, ""}}},
        {"countdown",
         [](auto&) {
             engine::Scene* s = test::StandInGame::scene(1800);
             // Added after the scene is built; the z order of -2 still puts it behind the game.
             s->addChild(FT_BgLayer::layerWithFile(FitnessUtil::getRopeSkippingPath("bg.png")), -2);
             return s;
         },
         {{20, "_ready"}, {70, "_go"}}},
        {"gameover",
         [](auto&) {
             engine::Scene* s = roundWithHud(0, 1, 12);
             // At 10 the overlay lies above the HUD, which roundWithHud places at 3.
             s->addChild(FT_GameOver::scene(nullptr), 10);
             return s;
         },
         {{45, "_growing"}, {30, "_shown"}}},
        {"pause", [](auto&) { return FT_Pause::scene(); }, {{2, ""}}},
        {"result_levelup",
         [](auto& h) { return result(h, 0, true, 12, 0, 10, kCourseBegun); },
         {{60, "_fill"}, {36, "_hidden"}, {30, "_after"}}},
        {"result_time",
         [](auto& h) { return result(h, 4, false, 407, 4, 500, kCourseBegun); },
         {{120, ""}}},
        {"result_complete",
         [](auto& h) { return result(h, 7, true, 120, 8, 4445, kCourseCompleted); },
         {{60, ""}}},
        {"success", [](auto&) { return FT_SuccessScene::scene(); }, {{5, ""}}},
        {"failed_44", [](auto&) { return FT_FailedScene::scene(44); }, {{5, ""}}},
        {"failed_42", [](auto&) { return FT_FailedScene::scene(42); }, {{5, ""}}},
    };

    int failures = 0;
    for (auto [w, hPx] : {std::pair{480, 800}, std::pair{768, 1024}}) {
        const std::filesystem::path dir = out / (std::to_string(w) + "x" + std::to_string(hPx));
        std::filesystem::create_directories(dir);
        for (const Shot& shot : shots) {
            // Harness and renderer are made anew for each shot, so the frame counts start from a
            // newly run scene.
            test::SceneHarness h(w, hPx);
            std::unique_ptr<engine::SdlRenderer> renderer =
                engine::SdlRenderer::createOffscreen(w, hPx);
            // Without a renderer no picture can be drawn, so the run ends here. A picture that
            // fails to save is only counted, and the others are still made.
            if (!renderer) {
                std::fprintf(stderr, "no off-screen renderer\n");
                return 1;
            }
            h.director()->setRenderer(renderer.get());
            h.run(shot.build(h));
            for (const auto& [frames, suffix] : shot.frames) {
                h.step(frames);
                const auto file = dir / (shot.name + suffix + ".png");
                // The drawing is passed in as a callback, so saveScreenshot itself decides when
                // the scene is drawn.
                if (!renderer->saveScreenshot(
                        file, [] { engine::Director::getInstance()->drawScene(); })) {
                    ++failures;
                }
                std::printf("%s\n", file.c_str());
            }
        }
    }
    // The count is reduced to 0 or 1 because an exit status may keep only its low eight bits,
    // which would turn 256 failures into success.
    return failures == 0 ? 0 : 1;
}
