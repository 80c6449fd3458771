#pragma once

#include "toolkit/FT_BaseLayer.hpp"

namespace engine {
class Menu;
class Node;
class Object;
class ProgressTimer;
class Scene;
class Sprite;
class Touch;
class Event;
}  // namespace engine

/// The way to the parent's page: a grown-up's task, not a password (the card says so). Hold
/// the button for three seconds, then tap the answer of a sum; a wrong answer starts over.
/// Back returns to the title.
class FT_ParentGate : public FT_BaseLayer {
public:
    static constexpr int kHoldFrames = 180;
    static constexpr int kAnswerTag = 300;  // + the answer's index, 0..2

    static engine::Scene* scene();
    static FT_ParentGate* create();

    bool init() override;
    void update(float dt) override;
    void keyBackClicked() override;
    bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void ccTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    void answer(engine::Object* sender);
    void back(engine::Object* sender);

    [[nodiscard]] int sumA() const { return m_a; }
    [[nodiscard]] int sumB() const { return m_b; }
    [[nodiscard]] int rightAnswerIndex() const { return m_rightIndex; }

private:
    void showHold();
    void showSum();

    engine::Node* m_holdPart = nullptr;  // children of this layer, owned by it
    engine::Node* m_sumPart = nullptr;
    engine::Sprite* m_holdButton = nullptr;
    engine::Sprite* m_holdPressed = nullptr;
    engine::ProgressTimer* m_holdBar = nullptr;
    bool m_holding = false;
    int m_heldFrames = 0;
    int m_a = 0;
    int m_b = 0;
    int m_rightIndex = 0;
};
