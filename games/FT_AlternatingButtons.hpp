#pragma once

#include "engine/core/Geometry.hpp"

namespace engine {
class MenuItem;
class Node;
}  // namespace engine

class SHMenuLockItemImage;

/// A left and a right button that must be pressed in turn (the bike's pedals, the
/// dumbbell's lift buttons): the one pressed last stays down and disabled until the other
/// is pressed. The buttons belong to their menu; this keeps plain pointers.
class FT_AlternatingButtons {
public:
    void setButtons(SHMenuLockItemImage* left, SHMenuLockItemImage* right);

    /// Lets the button pressed before come up and take presses again, holds `pressed` down
    /// and disabled, and remembers it. Returns the button pressed before, or null on the
    /// first press.
    engine::MenuItem* press(engine::MenuItem* pressed);
    /// Takes `button` as the one pressed last, without changing how either looks.
    void setLastPressed(engine::MenuItem* button) { m_last = button; }
    /// Both buttons stop taking presses and show their disabled pictures.
    void disableBoth();

    /// The sound of one stroke or lift: one of "danche1.mp3" to "danche3.mp3", picked by
    /// FitnessUtil::createRandomInt(1, 3).
    static void playStrokeSound();

    /// Where the tap hint's fingertip goes on a button: a quarter of its width right of its
    /// centre and 0.3 of its height below it.
    [[nodiscard]] static engine::Vec2 hintSpot(const engine::Node* button);

    [[nodiscard]] SHMenuLockItemImage* left() const { return m_left; }
    [[nodiscard]] SHMenuLockItemImage* right() const { return m_right; }
    [[nodiscard]] engine::MenuItem* lastPressed() const { return m_last; }

private:
    SHMenuLockItemImage* m_left = nullptr;
    SHMenuLockItemImage* m_right = nullptr;
    engine::MenuItem* m_last = nullptr;  // one of the two, or null
};
