/*
 * Forwards each input call with its arguments unchanged to the queues of the Director singleton,
 * which is looked up on every call; the sink keeps no state.
 */
#include "engine/platform/sdl/DirectorInputSink.hpp"

namespace engine {

void DirectorInputSink::touch(TouchPhase phase, int id, Vec2 canvasPoint) {
    Director::getInstance()->queueTouch(phase, id, canvasPoint);
}

void DirectorInputSink::keyBack() { Director::getInstance()->queueKeyBack(); }

void DirectorInputSink::keyMenu() { Director::getInstance()->queueKeyMenu(); }

void DirectorInputSink::acceleration(float x, float y, float z, double timestamp) {
    Director::getInstance()->queueAcceleration(x, y, z, timestamp);
}

}  // namespace engine
