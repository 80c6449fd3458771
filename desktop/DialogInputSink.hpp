#pragma once

#include "desktop/ModalDialog.hpp"
#include "engine/platform/sdl/DirectorInputSink.hpp"

/// The runner's input: the game's, queued on the director, except while a host dialog is
/// open, which then takes every touch and key (tilt samples are not delivered meanwhile).
class DialogInputSink final : public engine::InputSink {
public:
    /// The open dialog, or null; it must outlive its time here.
    void setDialog(ModalDialog* dialog) { m_dialog = dialog; }
    void touch(engine::TouchPhase phase, int id, engine::Vec2 canvasPoint) override;
    void keyBack() override;
    void keyMenu() override;
    void acceleration(float x, float y, float z, double timestamp) override;
    void dialogKey(engine::DialogKey key) override;

private:
    engine::DirectorInputSink m_game;
    ModalDialog* m_dialog = nullptr;
};
