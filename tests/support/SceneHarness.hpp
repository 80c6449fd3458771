#pragma once

// Drives the engine headless, frame by frame, for scene tests: a canvas of a chosen pixel
// size, the generated resources, a fresh store in a temporary directory, a recording
// renderer, and taps in design units.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/core/Director.hpp"
#include "engine/core/Platform.hpp"
#include "engine/render/RecordingRenderer.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/storage/KeyValueStore.hpp"

namespace test {

class SceneHarness {
public:
    /// Screen in pixels; the canvas becomes 320 wide and 320*H/W high.
    explicit SceneHarness(int widthPx = 480, int heightPx = 800,
                          int platform = engine::kTargetAndroid);
    ~SceneHarness();

    engine::Director* director() const { return engine::Director::getInstance(); }
    engine::KeyValueStore& store() const { return engine::KeyValueStore::shared(); }
    engine::RecordingRenderer& renderer() { return m_renderer; }
    engine::Size canvas() const { return director()->getWinSize(); }

    /// Runs `scene` as the first scene (no transition).
    void run(engine::Scene* scene);
    /// Runs n frames.
    void step(int frames = 1);
    /// Down now, up on the next frame (one frame each, like the runner's tap).
    void tap(float x, float y);
    void down(float x, float y);
    void up(float x, float y);
    void back();

    engine::Scene* running() const { return director()->getRunningScene(); }
    /// Every node below `root` (depth first, drawing order) whose class name (demangled,
    /// e.g. "FT_MapScene") matches.
    static std::vector<engine::Node*> findByClass(engine::Node* root, const std::string& cls);
    /// Visible nodes showing the image or frame (full name or its last path part).
    static std::vector<engine::Node*> findByImage(engine::Node* root, const std::string& name);
    static std::string className(const engine::Object* o);
    /// Centre of a node's box on the canvas.
    static engine::Vec2 centreOf(const engine::Node* n);
    /// Taps the centre of the first visible node showing `image`; fails the test if none.
    void tapImage(const std::string& image, int index = 0);

    /// Audio calls recorded since the harness started, as "call file" strings.
    std::vector<std::string> audioCalls() const;

private:
    std::filesystem::path m_dir;
    engine::RecordingRenderer m_renderer;
};

}  // namespace test
