#pragma once

#include <string>

#include "engine/core/Geometry.hpp"

namespace engine {
class Layer;
}

/// The shared kit's screen-adaptation helpers, under the kit's own name: every operation
/// FitnessUtil also offers is an alias of FitnessUtil's (one implementation, two names).
class SHUtilities {
public:
    SHUtilities() = delete;

    [[nodiscard]] static bool shouldShowHighRetinaImages();

    [[nodiscard]] static float calculateFitScaleTimes(engine::Size layout);
    [[nodiscard]] static float calculateFillScaleTimes(engine::Size layout);

    static void scaleLayerToLeftbottom(engine::Layer* layer, engine::Size layout);
    static void scaleLayerToRightbottom(engine::Layer* layer, engine::Size layout);
    static void scaleLayerToLeftTop(engine::Layer* layer, engine::Size layout);
    static void scaleLayerToMiddleBottom(engine::Layer* layer, engine::Size layout);

    [[nodiscard]] static std::string convertIntToString(int value);
};
