/*
 * Builds a menu item from up to three image nodes and keeps just one of them visible. The
 * factories taking file names make sprites and join the node-based path at initWithSprites(),
 * which fills the slots through replaceImage(). Changes of image, selection or enabled flag end in
 * updateImagesVisibility(), which works out the shown image afresh from the current flags. The
 * images are children of the item, so they draw and move with it.
 */
#include "engine/scene/MenuItemImage.hpp"

#include "engine/scene/Sprite.hpp"

namespace engine {

MenuItemImage* MenuItemImage::create(const char* normal, const char* selected) {
    return create(normal, selected, nullptr, nullptr, nullptr);
}

MenuItemImage* MenuItemImage::create(const char* normal, const char* selected, Object* target,
                                     SEL_MenuHandler selector) {
    return create(normal, selected, nullptr, target, selector);
}

MenuItemImage* MenuItemImage::create(const char* normal, const char* selected, const char* disabled,
                                     Object* target, SEL_MenuHandler selector) {
    auto* item = new MenuItemImage();
    if (!item->initWithNormalImage(normal, selected, disabled, target, selector)) {
        item->release();
        return nullptr;
    }
    item->autorelease();
    return item;
}

MenuItemImage* MenuItemImage::createWithSprites(Node* normal, Node* selected, Node* disabled,
                                                Object* target, SEL_MenuHandler selector) {
    auto* item = new MenuItemImage();
    if (!item->initWithSprites(normal, selected, disabled, target, selector)) {
        item->release();
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItemImage::initWithNormalImage(const char* normal, const char* selected,
                                        const char* disabled, Object* target,
                                        SEL_MenuHandler selector) {
    // A null name leaves its slot empty, and updateImagesVisibility() then falls back to the
    // normal image.
    Node* n = normal ? Sprite::create(normal) : nullptr;
    Node* s = selected ? Sprite::create(selected) : nullptr;
    Node* d = disabled ? Sprite::create(disabled) : nullptr;
    return initWithSprites(n, s, d, target, selector);
}

bool MenuItemImage::initWithSprites(Node* normal, Node* selected, Node* disabled, Object* target,
                                    SEL_MenuHandler selector) {
    initWithTarget(target, selector);
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    if (m_normal) setContentSize(m_normal->getContentSize());
    return true;
}

// The slot is passed by reference, so this assigns the member itself. The old image is removed
// with cleanup, which also ends its actions.
void MenuItemImage::replaceImage(Node*& slot, Node* image, int z) {
    // Setting the same image again must stop here; going on would remove it from the item, which
    // may be its only owner.
    if (slot == image) return;
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        // Puts the image's lower-left corner on the item's own, so the normal image covers exactly
        // the item's content box.
        image->setAnchorPoint({0, 0});
        image->setPosition(0, 0);
        addChild(image, z);
    }
    // A newly added node may be visible by itself; this hides it unless it is the one for the
    // current state.
    updateImagesVisibility();
}

void MenuItemImage::setNormalImage(Node* image) {
    replaceImage(m_normal, image, 0);
    // The touch area follows the normal image; the other two setters leave the size alone.
    // Clearing the normal image keeps the last size.
    if (m_normal) setContentSize(m_normal->getContentSize());
}
void MenuItemImage::setSelectedImage(Node* image) { replaceImage(m_selectedImage, image, 0); }
void MenuItemImage::setDisabledImage(Node* image) { replaceImage(m_disabled, image, 0); }

void MenuItemImage::selected() {
    // The base call sets the flag first, because the visibility is computed from it.
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemImage::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemImage::setOpacity(std::uint8_t opacity) {
    Node::setOpacity(opacity);
    // Passed on by hand to hidden images as well, so a later state change shows the same opacity.
    for (Node* n : {m_normal, m_selectedImage, m_disabled}) {
        if (n) n->setOpacity(opacity);
    }
}

void MenuItemImage::updateImagesVisibility() {
    // Disabled wins over selected. A disabled item without a disabled image shows the normal one,
    // even while m_selected is true and a selected image exists.
    Node* shown = m_normal;
    if (!m_enabled) {
        if (m_disabled) shown = m_disabled;
    } else if (m_selected && m_selectedImage) {
        shown = m_selectedImage;
    }
    for (Node* n : {m_normal, m_selectedImage, m_disabled}) {
        if (n) n->setVisible(n == shown);
    }
}

}  // namespace engine
