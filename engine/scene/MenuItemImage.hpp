/*
 * Declares a menu item whose look is chosen among three child nodes according to its selected and
 * enabled flags. File names and ready-made nodes are two ways into the same setup, and any slot
 * can be swapped later.
 */
#pragma once

#include "engine/scene/MenuItem.hpp"

namespace engine {

class Sprite;

/// A menu item drawn with a normal, a selected and a disabled image (each optional but the
/// normal one). Its size is the normal image's.
class MenuItemImage : public MenuItem {
public:
    static MenuItemImage* create(const char* normal, const char* selected);
    static MenuItemImage* create(const char* normal, const char* selected, Object* target,
                                 SEL_MenuHandler selector);
    static MenuItemImage* create(const char* normal, const char* selected, const char* disabled,
                                 Object* target, SEL_MenuHandler selector);
    static MenuItemImage* createWithSprites(Node* normal, Node* selected, Node* disabled,
                                            Object* target, SEL_MenuHandler selector);
    bool initWithNormalImage(const char* normal, const char* selected, const char* disabled,
                             Object* target, SEL_MenuHandler selector);
    bool initWithSprites(Node* normal, Node* selected, Node* disabled, Object* target,
                         SEL_MenuHandler selector);

    // Replaces the image and takes over its size; null removes the current image.
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    [[nodiscard]] Node* getNormalImage() const { return m_normal; }
    [[nodiscard]] Node* getSelectedImage() const { return m_selectedImage; }
    [[nodiscard]] Node* getDisabledImage() const { return m_disabled; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void setOpacity(std::uint8_t opacity) override;

private:
    void updateImagesVisibility();
    // Swaps the child held in one slot and refreshes which image shows; z is the new child's
    // order.
    void replaceImage(Node*& slot, Node* image, int z);

    // These point at children without holding a reference of their own; the child list keeps the
    // images alive. Images should therefore be changed through the setters, which update both.
    Node* m_normal = nullptr;
    Node* m_selectedImage = nullptr;
    Node* m_disabled = nullptr;
};

}  // namespace engine
