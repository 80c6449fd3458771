/*
 * Routes each input event by testing m_dialog at the moment it arrives, so setDialog takes effect
 * from the next event.
 */
#include "desktop/DialogInputSink.hpp"

void DialogInputSink::touch(engine::TouchPhase phase, int id, engine::Vec2 canvasPoint) {
    if (m_dialog) {
        // The finger's id is dropped, so a dialog cannot tell two touches apart.
        m_dialog->touch(phase, canvasPoint);
    } else {
        m_game.touch(phase, id, canvasPoint);
    }
}

void DialogInputSink::keyBack() {
    if (m_dialog) {
        m_dialog->back();
    } else {
        m_game.keyBack();
    }
}

void DialogInputSink::keyMenu() {
    if (!m_dialog) m_game.keyMenu();
}

void DialogInputSink::acceleration(float x, float y, float z, double timestamp) {
    if (!m_dialog) m_game.acceleration(x, y, z, timestamp);
}

void DialogInputSink::dialogKey(engine::DialogKey key) {
    if (m_dialog) m_dialog->key(key);
}
