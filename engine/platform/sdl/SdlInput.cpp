/*
 * Turns SDL events into sink calls or into stored state. Touches and the back, menu and dialog
 * keys reach the sink from inside handle(), while arrows, the left stick and a right-button drag
 * only update fields that tilt() adds up later. deliverTilt() first steps the two key ramps and
 * then reads that sum. The mouse flag and the finger map tie a move or an end to the touch that
 * began it.
 */
#include "engine/platform/sdl/SdlInput.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kDragUnitsPerG = 100.0f;
constexpr int kStickDeadZone = 8000;

// Readings inside the dead zone count as zero and the others are not rescaled, so the value jumps
// at the edge: 7999 gives 0, 8000 gives about 0.24. The clamp is for -32768, which divided by
// 32767 lies just below -1.
float stickValue(Sint16 raw) {
    if (std::abs(static_cast<int>(raw)) < kStickDeadZone) return 0.0f;
    return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}
}  // namespace

SdlInput::SdlInput(InputSink& sink, PixelMapping mapping)
    : m_sink(sink), m_mapping(std::move(mapping)) {}

SdlInput::~SdlInput() = default;

int SdlInput::fingerId(SDL_FingerID finger, bool create) {
    auto it = m_fingers.find(finger);
    if (it != m_fingers.end()) return it->second;
    if (!create) return -1;
    // Numbers grow while any finger is down, so a lifted finger's id is not handed to another
    // mid-gesture: with 1 and 2 down and 1 lifted, the next finger gets 3.
    const int id = m_nextFingerId++;
    m_fingers.emplace(finger, id);
    return id;
}

void SdlInput::openController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) return;
    // An added event names a device index but a removed event names an instance id, so the map is
    // keyed by the latter.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    // For a controller that is already open, SDL returns the same pointer with its count raised;
    // reset() closes the old one and so gives that extra reference back.
    m_controllers[id].reset(c);
}

bool SdlInput::handle(const SDL_Event& e, int windowW, int windowH) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;  // a finger, seen below
            const Vec2 p =
                m_mapping(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (e.button.button == SDL_BUTTON_LEFT) {
                // The flag lets through one Began per press, and a release that follows
                // cancelTouches() sends no Ended.
                if (down && !m_mouseDown) {
                    m_mouseDown = true;
                    m_mouseLast = p;
                    m_sink.touch(TouchPhase::Began, 0, p);
                } else if (!down && m_mouseDown) {
                    m_mouseDown = false;
                    m_sink.touch(TouchPhase::Ended, 0, p);
                }
            } else if (e.button.button == SDL_BUTTON_RIGHT) {
                m_rightDrag = down;
                m_rightStart = m_rightNow = p;
            }
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            const Vec2 p =
                m_mapping(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            if (m_mouseDown && !(p == m_mouseLast)) {
                m_mouseLast = p;
                m_sink.touch(TouchPhase::Moved, 0, p);
            }
            if (m_rightDrag) m_rightNow = p;
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Vec2 p = m_mapping(e.tfinger.x * static_cast<float>(windowW),
                                     e.tfinger.y * static_cast<float>(windowH));
            if (e.type == SDL_FINGERDOWN) {
                m_sink.touch(TouchPhase::Began, fingerId(e.tfinger.fingerId, true), p);
            } else {
                const int id = fingerId(e.tfinger.fingerId, false);
                if (id < 0) return true;  // began before we were watching
                if (e.type == SDL_FINGERMOTION) {
                    m_sink.touch(TouchPhase::Moved, id, p);
                } else {
                    m_sink.touch(TouchPhase::Ended, id, p);
                    m_fingers.erase(e.tfinger.fingerId);
                    if (m_fingers.empty()) m_nextFingerId = 1;
                }
            }
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            switch (e.key.keysym.sym) {
                case SDLK_ESCAPE:
                case SDLK_AC_BACK:
                    if (down && !e.key.repeat) m_sink.keyBack();
                    return true;
                case SDLK_F1:
                    if (down && !e.key.repeat) m_sink.keyMenu();
                    return true;
                case SDLK_LEFT:
                    setArrow(Arrow::Left, down);
                    // Repeats pass here, unlike for Escape or Accept, so a held arrow keeps
                    // stepping through a dialog.
                    if (down) m_sink.dialogKey(DialogKey::Previous);
                    return true;
                case SDLK_RIGHT:
                    setArrow(Arrow::Right, down);
                    if (down) m_sink.dialogKey(DialogKey::Next);
                    return true;
                case SDLK_TAB:
                    if (down) {
                        m_sink.dialogKey((e.key.keysym.mod & KMOD_SHIFT) != 0 ? DialogKey::Previous
                                                                              : DialogKey::Next);
                    }
                    return true;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                case SDLK_SPACE:
                    if (down && !e.key.repeat) m_sink.dialogKey(DialogKey::Accept);
                    return true;
                case SDLK_UP:
                    setArrow(Arrow::Up, down);
                    return true;
                case SDLK_DOWN:
                    setArrow(Arrow::Down, down);
                    return true;
                default:
                    return false;
            }
        }
        case SDL_CONTROLLERDEVICEADDED:
            openController(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            m_controllers.erase(e.cdevice.which);
            // With the last controller gone the stick is centred, or its last push would stay in
            // tilt().
            if (m_controllers.empty()) m_stickX = m_stickY = 0.0f;
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                m_stickX = stickValue(e.caxis.value);
            } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                m_stickY = -stickValue(e.caxis.value);  // stick up is negative in SDL
            }
            return true;
        default:
            return false;
    }
}

void SdlInput::setArrow(Arrow arrow, bool down) {
    switch (arrow) {
        case Arrow::Left:
            m_left = down;
            break;
        case Arrow::Right:
            m_right = down;
            break;
        case Arrow::Up:
            m_up = down;
            break;
        case Arrow::Down:
            m_down = down;
            break;
    }
    // Opposite arrows cancel, and since both flags are kept, letting one go brings the other back:
    // left and right held give 0, then releasing left gives 1.
    m_keyX.setHeld((m_right ? 1 : 0) - (m_left ? 1 : 0));
    m_keyY.setHeld((m_up ? 1 : 0) - (m_down ? 1 : 0));
}

Tilt SdlInput::tilt() const {
    float x = m_keyX.value() + m_stickX;
    float y = m_keyY.value() + m_stickY;
    if (m_rightDrag) {
        x += (m_rightNow.x - m_rightStart.x) / kDragUnitsPerG;
        y += (m_rightNow.y - m_rightStart.y) / kDragUnitsPerG;
    }
    x = std::clamp(x, -1.0f, 1.0f);
    y = std::clamp(y, -1.0f, 1.0f);
    // What is left of 1 g after x and y goes to z: x 0.6 and y 0 give -0.8. With x and y both 1
    // the remainder is -1, and without the max() the root would be NaN.
    const float z = -std::sqrt(std::max(0.0f, 1.0f - x * x - y * y));
    return {x, y, z};
}

void SdlInput::deliverTilt(double timestamp) {
    // The ramps advance per call, not by the timestamp, so an extra call in a frame would move
    // them on twice.
    m_keyX.step();
    m_keyY.step();
    const Tilt t = tilt();
    m_sink.acceleration(t.x, t.y, t.z, timestamp);
}

void SdlInput::cancelTouches() {
    if (m_mouseDown) {
        // Cleared before the sink is called, so the button-up still to come is ignored and the
        // touch ends once, at its last known position.
        m_mouseDown = false;
        m_sink.touch(TouchPhase::Cancelled, 0, m_mouseLast);
    }
    m_rightDrag = false;
}

}  // namespace engine
