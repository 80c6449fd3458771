#include "games/FT_AlternatingButtons.hpp"

#include "toolkit/SHMenuLockItemImage.hpp"

void FT_AlternatingButtons::setButtons(SHMenuLockItemImage* left, SHMenuLockItemImage* right) {
    m_left = left;
    m_right = right;
    m_last = nullptr;
}

engine::MenuItem* FT_AlternatingButtons::press(engine::MenuItem* pressed) {
    engine::MenuItem* before = m_last;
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
        if (button) button->setEnabled(false);
    }
}

engine::Vec2 FT_AlternatingButtons::hintSpot(const engine::Node* button) {
    const engine::Size size = button->getContentSize();
    return {button->getPositionX() + size.width * 0.25f,
            button->getPositionY() - size.height * 0.3f};
}
