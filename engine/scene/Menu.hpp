#pragma once

#include <initializer_list>

#include "engine/scene/Layer.hpp"

namespace engine {

class MenuItem;

/// Holds menu items and turns touches into their callbacks: priority -128, swallowing.
/// An item activates when the touch that selected it ends over it. A hidden menu, or one
/// under a hidden parent, takes no touches.
class Menu : public Layer {
public:
    static constexpr int kMenuHandlerPriority = -128;

    static Menu* create();
    template <class... I>
    static Menu* create(I*... items) {
        return createWithList({static_cast<MenuItem*>(items)...});
    }
    static Menu* createWithList(std::initializer_list<MenuItem*> items);
    bool init() override;

    void addChild(Node* child, int zOrder, int tag) override;
    using Node::addChild;
    /// Removes a child; the item a finger is pressing is let go first.
    void removeChild(Node* child, bool cleanup = true) override;
    /// Whether the menu takes touches at all.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    [[nodiscard]] bool isEnabled() const { return m_enabled; }

    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(Touch* touch, Event* event) override;
    void ccTouchMoved(Touch* touch, Event* event) override;
    void ccTouchEnded(Touch* touch, Event* event) override;
    void ccTouchCancelled(Touch* touch, Event* event) override;
    void onExit() override;

private:
    MenuItem* itemForTouch(const Touch* touch) const;

    bool m_enabled = true;
    bool m_tracking = false;
    MenuItem* m_selectedItem = nullptr;
};

}  // namespace engine
