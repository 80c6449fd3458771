#pragma once

#include <functional>

#include "desktop/ModalDialog.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class LayerColor;
class Sprite;
}  // namespace engine

/// "Do you want to quit the game?" drawn by the game in its own window, on the game-over
/// panel with the pause scene's two round buttons: keep playing and quit. Keeping on playing
/// is the answer a child looking for pause gets from Escape and Enter alike; only the quit
/// button itself (clicked, or reached with Tab or an arrow key and pressed with Enter or
/// Space) ends the game, through `quit`.
class ExitConfirmation final : public ModalDialog {
public:
    enum class Choice { KeepPlaying, Quit };

    /// Builds the dialog for the current canvas; `quit` runs once when Quit is chosen.
    explicit ExitConfirmation(std::function<void()> quit);
    ~ExitConfirmation() override;
    ExitConfirmation(const ExitConfirmation&) = delete;
    ExitConfirmation& operator=(const ExitConfirmation&) = delete;

    [[nodiscard]] engine::Node* node() const override;
    void touch(engine::TouchPhase phase, engine::Vec2 canvasPoint) override;
    void back() override;
    void key(engine::DialogKey key) override;
    [[nodiscard]] bool finished() const override { return m_finished; }
    /// The button Enter presses now.
    [[nodiscard]] Choice focused() const { return m_focused; }

private:
    struct Button {
        engine::Sprite* up = nullptr;
        engine::Sprite* down = nullptr;
    };
    void choose(Choice choice);
    void show();
    [[nodiscard]] Button& button(Choice choice);
    [[nodiscard]] bool hits(Choice choice, engine::Vec2 canvasPoint);

    std::function<void()> m_quit;
    engine::Ref<engine::LayerColor> m_root;
    engine::Sprite* m_panel = nullptr;
    engine::Sprite* m_ring = nullptr;
    Button m_keep;
    Button m_leave;
    Choice m_focused = Choice::KeepPlaying;
    /// The button a touch went down on, while it is still held.
    bool m_holding = false;
    Choice m_held = Choice::KeepPlaying;
    bool m_finished = false;
};
