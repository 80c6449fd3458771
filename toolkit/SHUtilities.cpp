#include "toolkit/SHUtilities.hpp"

#include "toolkit/FitPlacement.hpp"
#include "toolkit/FitnessUtil.hpp"

// The shared kit's name for what FitnessUtil does: each of these is an alias of its
// operation of the same name, or the same placer with another corner.

bool SHUtilities::shouldShowHighRetinaImages() { return FitnessUtil::shouldShowHighRetinaImages(); }

float SHUtilities::calculateFitScaleTimes(engine::Size layout) {
    return FitnessUtil::calculateFitScaleTimes(layout);
}

float SHUtilities::calculateFillScaleTimes(engine::Size layout) {
    return FitnessUtil::calculateFillScaleTimes(layout);
}

void SHUtilities::scaleLayerToLeftbottom(engine::Layer* layer, engine::Size layout) {
    FitnessUtil::scaleLayerToLeftbottom(layer, layout);
}

void SHUtilities::scaleLayerToRightbottom(engine::Layer* layer, engine::Size layout) {
    ft::placeFitted(layer, layout, {1.0f, 0.0f});
}

void SHUtilities::scaleLayerToLeftTop(engine::Layer* layer, engine::Size layout) {
    ft::placeFitted(layer, layout, {0.0f, 1.0f});
}

void SHUtilities::scaleLayerToMiddleBottom(engine::Layer* layer, engine::Size layout) {
    FitnessUtil::scaleLayerToMiddleBottom(layer, layout);
}

std::string SHUtilities::convertIntToString(int value) {
    return FitnessUtil::convertIntToString(value);
}
