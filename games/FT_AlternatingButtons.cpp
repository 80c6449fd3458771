/*
 * Keeps one of two buttons held down at a time. press() releases the remembered button before it
 * locks the new one, so setButtons() begins with nothing remembered.
 */
#include "games/FT_AlternatingButtons.hpp"

#include "engine/audio/AudioEngine.hpp"
#include "toolkit/FitnessUtil.hpp"
#include "toolkit/SHMenuLockItemImage.hpp"

void FT_AlternatingButtons::setButtons(SHMenuLockItemImage* left, SHMenuLockItemImage* right) {
    m_left = left;
    m_right = right;
    m_last = nullptr;
}

engine::MenuItem* FT_AlternatingButtons::press(engine::MenuItem* pressed) {
    engine::MenuItem* before = m_last;
    // Releasing first matters when the same button arrives twice in a row: it still ends selected
    // and disabled.
    if (before) {
        before->unselected();
        before->setEnabled(true);
    }
    pressed->selected();
    pressed->setEnabled(false);
    m_last = pressed;
    return before;
}

void FT_AlternatingButtons::disableBoth() {
    for (SHMenuLockItemImage* button : {m_left, m_right}) {
        // Either pointer is null until setButtons() has run.
        if (button) button->setEnabled(false);
    }
}

engine::Vec2 FT_AlternatingButtons::hintSpot(const engine::Node* button) {
    const engine::Size size = button->getContentSize();
    // A 100 by 100 button at (50, 50) gives (75, 20).
    return {button->getPositionX() + size.width * 0.25f,
            button->getPositionY() - size.height * 0.3f};
}

void FT_AlternatingButtons::playStrokeSound() {
    const char* sound = nullptr;
    switch (FitnessUtil::createRandomInt(1, 3)) {
        case 1:
            sound = "danche1.mp3";
            break;
        case 2:
            sound = "danche2.mp3";
            break;
        // Takes the 3, and guarantees that sound is never null.
        default:
            sound = "danche3.mp3";
            break;
    }
    engine::AudioEngine::shared().playEffect(sound);
}
