#pragma once

#include <SDL.h>

#include <functional>
#include <map>
#include <memory>

#include "engine/core/Geometry.hpp"
#include "engine/platform/sdl/InputSink.hpp"
#include "engine/platform/sdl/KeyTilt.hpp"

namespace engine {

/// A tilt reading in g: x to the right, y away from the player, z into the screen.
struct Tilt {
    float x = 0.0f;
    float y = 0.0f;
    float z = -1.0f;
    constexpr bool operator==(const Tilt&) const = default;
};

/// Turns SDL input events into the engine's input:
/// - the left mouse button as touch id 0 (down, drag, up); SDL finger events as touches
///   with ids from 1 (mouse events SDL synthesises from fingers are ignored);
/// - Escape and AC Back as the back key, F1 as the menu key;
/// - tilt from the arrow keys (ramping up to 1 g while held and settling back when let
///   go, see KeyTilt), a game controller's left stick (up to 1 g) and dragging with the
///   right mouse button (1 g per 100 canvas units), summed and clamped; deliverTilt()
///   advances the keys' tilt by one frame and sends it all as one accelerometer sample.
class SdlInput {
public:
    enum class Arrow { Left, Right, Up, Down };

    /// Window pixels (origin top-left) to canvas units.
    using PixelMapping = std::function<Vec2(float px, float py)>;

    SdlInput(InputSink& sink, PixelMapping mapping);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    /// Handles one event; true when it was input of ours. `windowW/H` are the window's
    /// size in pixels (finger positions arrive normalised to it).
    bool handle(const SDL_Event& event, int windowW, int windowH);
    /// The tilt all sources give now.
    [[nodiscard]] Tilt tilt() const;
    /// One frame of the keys' tilt, then one accelerometer sample with the whole tilt.
    /// Called once per frame.
    void deliverTilt(double timestamp);
    /// An arrow key pressed or let go: the window's keys and the script's press and
    /// release commands both come here.
    void setArrow(Arrow arrow, bool down);
    /// Ends a touch in progress (the window lost the mouse) with a cancel.
    void cancelTouches();
    [[nodiscard]] std::size_t openControllers() const { return m_controllers.size(); }

private:
    struct ControllerCloser {
        void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
    };
    void openController(int deviceIndex);
    int fingerId(SDL_FingerID finger, bool create);

    InputSink& m_sink;
    PixelMapping m_mapping;
    bool m_mouseDown = false;
    Vec2 m_mouseLast;
    std::map<SDL_FingerID, int> m_fingers;
    int m_nextFingerId = 1;
    // tilt sources
    KeyTilt m_keyX;
    KeyTilt m_keyY;
    bool m_left = false, m_right = false, m_up = false, m_down = false;
    float m_stickX = 0.0f;
    float m_stickY = 0.0f;
    bool m_rightDrag = false;
    Vec2 m_rightStart;
    Vec2 m_rightNow;
    std::map<SDL_JoystickID, std::unique_ptr<SDL_GameController, ControllerCloser>> m_controllers;
};

}  // namespace engine
