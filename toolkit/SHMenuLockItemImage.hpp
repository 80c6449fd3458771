#pragma once

#include "engine/core/Selectors.hpp"
#include "engine/scene/MenuItemImage.hpp"

/// A three-image menu button with a lock flag. The flag starts off and nothing in the game
/// sets it, so the button behaves as a plain image item.
class SHMenuLockItemImage : public engine::MenuItemImage {
public:
    static SHMenuLockItemImage* createLockItem(const char* normalImage, const char* selectedImage,
                                               const char* disabledImage, engine::Object* target,
                                               engine::SEL_MenuHandler selector);

    /// Runs once, right after the item is initialised.
    virtual void initSprite();

    [[nodiscard]] bool isLocked() const { return m_lock; }

private:
    bool m_lock = false;
};
