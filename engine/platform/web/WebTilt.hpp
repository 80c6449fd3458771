#pragma once

#include <optional>

#include "engine/platform/sdl/SdlInput.hpp"

namespace engine {

/// The device's tilt from the page's device-motion events, as the accelerometer reports
/// it to the game: in g, x to the right of the screen, y towards its top, z out of its
/// back (a device lying face up reads (0, 0, -1)), turned with the screen when the browser
/// shows the page sideways. Browsers send motion only after the page was allowed to read
/// it (the page asks from a tap where that is needed).
class WebTilt {
public:
    WebTilt();
    ~WebTilt();
    WebTilt(const WebTilt&) = delete;
    WebTilt& operator=(const WebTilt&) = delete;

    /// The latest reading; empty until the device sent one with gravity in it (desktops
    /// without a sensor never do).
    [[nodiscard]] std::optional<Tilt> latest() const { return m_latest; }
    /// A reading in the browser's terms: acceleration including gravity in m/s^2 in the
    /// device's frame (x right, y up the screen, z out of the screen towards the viewer)
    /// and the screen's rotation in degrees (0, 90, 180, 270).
    void deliver(double ax, double ay, double az, int screenAngle);

private:
    std::optional<Tilt> m_latest;
};

}  // namespace engine
