/*
 * Creates the power bar and attaches the picture it is given.
 */
#include "games/trampoline/ProgressBar.hpp"

ProgressBar* ProgressBar::create() { return engine::createAutoreleased<ProgressBar>(); }

void ProgressBar::setImage(engine::Sprite* image) {
    m_image = image;
    if (image) addChild(image, 1);
}
