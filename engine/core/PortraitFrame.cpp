#include "engine/core/PortraitFrame.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Width over height of a tablet held upright, and of the phone the game is first drawn for.
constexpr float kTablet = 3.0f / 4.0f;
constexpr float kPhone = 3.0f / 5.0f;

}  // namespace

Size portraitFrameFor(Size window) {
    const float w = std::max(1.0f, std::round(window.width));
    const float h = std::max(1.0f, std::round(window.height));
    // A canvas wider than the tablet's squeezes every station's 320x480 layer to the middle
    // and, once wider than tall, leaves the man above the top edge and the buttons below.
    float aspect = w / h;
    if (w >= h) {
        aspect = kPhone;
    } else if (aspect > kTablet) {
        aspect = kTablet;
    } else {
        return {w, h};
    }
    return {std::max(1.0f, std::round(h * aspect)), h};
}

}  // namespace engine
