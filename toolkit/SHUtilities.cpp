/*
 * Forwards the operations that FitnessUtil also has and adds two corner placements, bottom right
 * and top left. Those two compute their position from the same fit scale and the window size.
 */
#include "toolkit/SHUtilities.hpp"

#include "engine/core/Director.hpp"
#include "engine/scene/Layer.hpp"
#include "toolkit/FitnessUtil.hpp"

namespace {

engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }

}  // namespace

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
    const float f = calculateFitScaleTimes(layout);
    layer->setAnchorPoint({0, 0});
    layer->setScale(f);
    // The anchor is the lower-left corner, so the scaled width is taken off the canvas width: a
    // 320-wide layout at scale 0.5 on a 320-wide canvas starts at x = 160.
    layer->setPosition(winSize().width - f * layout.width, 0);
}

void SHUtilities::scaleLayerToLeftTop(engine::Layer* layer, engine::Size layout) {
    const float f = calculateFitScaleTimes(layout);
    layer->setAnchorPoint({0, 0});
    layer->setScale(f);
    // y grows upwards: a 480-high layout at scale 1 on a 568-high canvas starts at y = 88.
    layer->setPosition(0, winSize().height - f * layout.height);
}

void SHUtilities::scaleLayerToMiddleBottom(engine::Layer* layer, engine::Size layout) {
    FitnessUtil::scaleLayerToMiddleBottom(layer, layout);
}

std::string SHUtilities::convertIntToString(int value) {
    return FitnessUtil::convertIntToString(value);
}
