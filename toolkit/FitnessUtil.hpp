#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Geometry.hpp"

namespace engine {
class Layer;
}

/// Screen adaptation, resource folders and small helpers for the game's scenes. Every
/// scene lays its content out in 320 by 480 layers; the placers fit such a layer onto the
/// real canvas (320 wide, as tall as the screen's proportions make it).
class FitnessUtil {
public:
    FitnessUtil() = delete;

    [[nodiscard]] static bool isIpad();
    [[nodiscard]] static bool shouldShowHighRetinaImages();
    /// Doubles design-unit offsets for the high-retina picture set.
    [[nodiscard]] static float dynamicValue(float value);

    [[nodiscard]] static float calculateFitScaleTimes(engine::Size layout);
    [[nodiscard]] static float calculateFillScaleTimes(engine::Size layout);

    static void scaleLayerToLeftbottom(engine::Layer* layer, engine::Size layout);
    static void scaleLayerToMiddleTop(engine::Layer* layer, engine::Size layout);
    static void scaleLayerToMiddleBottom(engine::Layer* layer, engine::Size layout);
    /// Stretches the layer, not uniformly, over the whole canvas.
    static void scaleLayerToFullScreen(engine::Layer* layer);

    /// Uniform over low..high (both included); requires 0 <= low <= high.
    [[nodiscard]] static int createRandomInt(int low, int high);
    /// Restarts the random source at a known point (the desktop runner's --seed); without
    /// a call it is seeded from the system.
    static void seedRandom(std::uint32_t seed);

    [[nodiscard]] static std::string convertIntToString(int value);

    // Resource paths: the device-class prefix, the operation's folder, then fileName. The
    // result points into a string released at the end of the current frame: use it at once.
    /// `fileName` in any game folder; a station reaches its own through its row's path().
    [[nodiscard]] static const char* getGamePath(const char* folder, const char* fileName);
    [[nodiscard]] static const char* getUICommonPath(const char* fileName);
    [[nodiscard]] static const char* getJiFenPath(const char* fileName);
    // Aliases of getGamePath for each station's folder, under the game's names: a station
    // reads its own pictures through its row; these serve pictures borrowed across folders.
    [[nodiscard]] static const char* getRopeSkippingPath(const char* fileName);
    [[nodiscard]] static const char* getBarBellPath(const char* fileName);
    [[nodiscard]] static const char* getRidingBikePath(const char* fileName);
    [[nodiscard]] static const char* getTramPolinePath(const char* fileName);
    [[nodiscard]] static const char* getDumbbellPath(const char* fileName);
    [[nodiscard]] static const char* getYogaPath(const char* fileName);
    [[nodiscard]] static const char* getChinningPath(const char* fileName);
    [[nodiscard]] static const char* getBoxingPath(const char* fileName);
};
