#include "engine/platform/web/WebTilt.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

// web_platform.js
extern "C" int ft_web_screen_angle();

namespace engine {

namespace {

constexpr double kStandardGravity = 9.80665;

// This emscripten never fills in supportedFields; a field the device lacks arrives as NaN
// and deliver() passes the reading over.
EM_BOOL onMotion(int, const EmscriptenDeviceMotionEvent* e, void* self) {
    const int angle = ft_web_screen_angle();
    static_cast<WebTilt*>(self)->deliver(e->accelerationIncludingGravityX,
                                         e->accelerationIncludingGravityY,
                                         e->accelerationIncludingGravityZ, angle);
    return EM_FALSE;
}

}  // namespace

WebTilt::WebTilt() { emscripten_set_devicemotion_callback(this, EM_FALSE, &onMotion); }

WebTilt::~WebTilt() { emscripten_set_devicemotion_callback(nullptr, EM_FALSE, nullptr); }

void WebTilt::deliver(double ax, double ay, double az, int screenAngle) {
    if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(az)) return;
    // The browser reports the push that holds the device up (face up: +z); the game's
    // accelerometer reports gravity itself (face up: -z).
    double x = -ax / kStandardGravity;
    double y = -ay / kStandardGravity;
    // Device axes to screen axes when the browser turned the page.
    switch (((screenAngle % 360) + 360) % 360) {
        case 90: {
            const double t = x;
            x = -y;
            y = t;
            break;
        }
        case 180:
            x = -x;
            y = -y;
            break;
        case 270: {
            const double t = x;
            x = y;
            y = -t;
            break;
        }
        default:
            break;
    }
    m_latest = Tilt{static_cast<float>(x), static_cast<float>(y),
                    static_cast<float>(-az / kStandardGravity)};
}

}  // namespace engine
