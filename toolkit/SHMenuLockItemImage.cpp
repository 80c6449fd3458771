/*
 * Creates the item in two phases: the base initialiser runs first, then the initSprite hook, and
 * the caller gets an autoreleased object or null.
 */
#include "toolkit/SHMenuLockItemImage.hpp"

SHMenuLockItemImage* SHMenuLockItemImage::createLockItem(const char* normalImage,
                                                         const char* selectedImage,
                                                         const char* disabledImage,
                                                         engine::Object* target,
                                                         engine::SEL_MenuHandler selector) {
    auto* item = new SHMenuLockItemImage();
    if (!item->initWithNormalImage(normalImage, selectedImage, disabledImage, target, selector)) {
        // The autorelease pool does not hold the item yet, so it must be released by hand.
        item->release();
        return nullptr;
    }
    item->initSprite();
    item->autorelease();
    return item;
}

void SHMenuLockItemImage::initSprite() { m_lock = false; }
