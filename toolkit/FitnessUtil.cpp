/*
 * Picks one of two picture sets by device class, works out how a layout scales onto the window,
 * and supplies random numbers and resource paths. The test in highRetina decides the picture
 * folder, the doubling in dynamicValue and the divisors in scaleLayerToFullScreen, so these three
 * must keep using the same answer. One generator, built at its first use, serves the random draws,
 * and seeding it restarts the sequence for the draws that follow. Paths point into frame-lived
 * strings, so a caller that keeps one must copy it.
 */
#include "toolkit/FitnessUtil.hpp"

#include <random>

#include "engine/core/Director.hpp"
#include "engine/core/Platform.hpp"
#include "engine/scene/Layer.hpp"
#include "toolkit/FitPlacement.hpp"
#include "toolkit/FrameString.hpp"

namespace {

engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }

std::mt19937& randomSource() {
    static std::mt19937 source{std::random_device{}()};
    return source;
}

// Phone-class devices only get the large set on a canvas wider than the layout.
bool highRetina() {
    const int platform = engine::getTargetPlatform();
    if (platform == engine::kTargetIpad) return true;
    if (platform == engine::kTargetIphone) return winSize().width > 320.0f;
    return false;
}

}  // namespace

bool FitnessUtil::isIpad() { return engine::getTargetPlatform() == engine::kTargetIpad; }

bool FitnessUtil::shouldShowHighRetinaImages() { return highRetina(); }

float FitnessUtil::dynamicValue(float value) { return highRetina() ? value + value : value; }

float FitnessUtil::calculateFitScaleTimes(engine::Size layout) {
    const engine::Size w = winSize();
    const float sx = w.width / layout.width;
    const float sy = w.height / layout.height;
    // The smaller ratio keeps the whole layout visible: a 320 by 480 layout on a 320 by 568 window
    // gives min(1, 1.18) = 1.
    return sy > sx ? sx : sy;
}

float FitnessUtil::calculateFillScaleTimes(engine::Size layout) {
    const engine::Size w = winSize();
    const float sx = w.width / layout.width;
    const float sy = w.height / layout.height;
    // The larger ratio leaves no bare strip: the same window gives 1.18 here, and the layout's
    // width overshoots the sides.
    return sx > sy ? sx : sy;
}

void FitnessUtil::scaleLayerToLeftbottom(engine::Layer* layer, engine::Size layout) {
    ft::placeFitted(layer, layout, {0.0f, 0.0f});
}

void FitnessUtil::scaleLayerToMiddleTop(engine::Layer* layer, engine::Size layout) {
    ft::placeFitted(layer, layout, {0.5f, 1.0f});
}

void FitnessUtil::scaleLayerToMiddleBottom(engine::Layer* layer, engine::Size layout) {
    ft::placeFitted(layer, layout, {0.5f, 0.0f});
}

void FitnessUtil::scaleLayerToFullScreen(engine::Layer* layer) {
    // The window size in pixels: with the content scale never changed from 1, the canvas.
    const engine::Size px = winSize();
    const bool large = shouldShowHighRetinaImages();
    layer->setAnchorPoint({0, 0});
    layer->setPosition(0, 0);
    layer->setScaleX(px.width / (large ? 640.0f : 320.0f));
    layer->setScaleY(px.height / (large ? 960.0f : 480.0f));
}

// Draws from 0..high and rejects what lies below low: for 3..5 the modulus is 6, and a 0, 1 or 2
// is drawn again.
int FitnessUtil::createRandomInt(int low, int high) {
    // An empty range would never produce a value; answer its lower end instead of spinning.
    if (high < low || high < 0) return low;
    // Added as unsigned, so the largest int gives 2^31 instead of overflowing. A negative high has
    // already returned, so the modulus is never 0.
    const std::uint32_t modulus = static_cast<std::uint32_t>(high) + 1u;
    for (;;) {
        const auto r = static_cast<std::int64_t>(randomSource()() % modulus);
        if (r >= low && r <= high) return static_cast<int>(r);
    }
}

void FitnessUtil::seedRandom(std::uint32_t seed) { randomSource().seed(seed); }

std::string FitnessUtil::convertIntToString(int value) { return std::to_string(value); }

const char* FitnessUtil::getGamePath(const char* folder, const char* fileName) {
    // A null folder or name becomes an empty part, because a string_view must not be built from a
    // null pointer.
    return FrameString::concat({highRetina() ? "ipad/FTGames/" : "iphone/FTGames/",
                                folder ? folder : "", "/", fileName ? fileName : ""})
        ->c_str();
}

const char* FitnessUtil::getUICommonPath(const char* f) { return getGamePath("UICommon", f); }
const char* FitnessUtil::getJiFenPath(const char* f) { return getGamePath("jiFenUi", f); }
const char* FitnessUtil::getRopeSkippingPath(const char* f) {
    return getGamePath("RopeSkipping", f);
}
const char* FitnessUtil::getBarBellPath(const char* f) { return getGamePath("Barbell", f); }
const char* FitnessUtil::getRidingBikePath(const char* f) { return getGamePath("RidingBike", f); }
const char* FitnessUtil::getTramPolinePath(const char* f) { return getGamePath("Trampoline", f); }
const char* FitnessUtil::getDumbbellPath(const char* f) { return getGamePath("Dumbbell", f); }
const char* FitnessUtil::getYogaPath(const char* f) { return getGamePath("Yoga", f); }
const char* FitnessUtil::getChinningPath(const char* f) { return getGamePath("Chinning", f); }
const char* FitnessUtil::getBoxingPath(const char* f) { return getGamePath("Boxing", f); }
