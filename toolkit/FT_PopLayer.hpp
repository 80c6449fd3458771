#pragma once

#include "engine/core/Selectors.hpp"
#include "engine/scene/LayerColor.hpp"
#include "engine/scene/Sprite.hpp"
#include "toolkit/FT_PopLayerCloseDelegate.hpp"

namespace FT_UI {

/// A modal layer: while it and all its parents are visible it claims every touch at
/// priority -128 and swallows it, so nothing behind it reacts. Menus on it register after
/// it at the same priority and are therefore served first.
class FT_PopLayer : public engine::LayerColor, public FT_PopLayerCloseDelegate {
public:
    static constexpr int kTouchPriority = -128;

    static FT_PopLayer* create();

    void onEnter() override;
    void onExit() override;
    /// Also takes the background sprite away from wherever it was added.
    void removeFromParent() override;
    /// Transparent black over the whole canvas, self-dismissing, touch handler registered
    /// only once the layer enters the running scene.
    bool init() override;
    bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void ccTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    void registerWithTouchDispatcher() override;

    virtual engine::Sprite* getBackgroundSprite() const { return m_backgroundSprite; }
    virtual void setBackgroundSprite(engine::Sprite* sprite) { m_backgroundSprite = sprite; }
    /// Kept for the users of the class; the layer's own touch handling ignores both frames.
    virtual engine::Rect getTouchFrame() const { return m_touchFrame; }
    virtual void setTouchFrame(engine::Rect frame) { m_touchFrame = frame; }
    virtual engine::Rect getUnTouchFrame() const { return m_unTouchFrame; }
    virtual void setUnTouchFrame(engine::Rect frame) { m_unTouchFrame = frame; }
    virtual bool getIsSelfDismiss() const { return m_selfDismiss; }
    virtual void setIsSelfDismiss(bool on) { m_selfDismiss = on; }
    /// Not retained: the target must outlive the layer's time in the scene.
    virtual engine::Object* getTarget() const { return m_target; }
    virtual void setTarget(engine::Object* target) { m_target = target; }
    virtual engine::SEL_CallFuncN getOnExitSelector() const { return m_onExit; }
    virtual void setOnExitSelector(engine::SEL_CallFuncN selector) { m_onExit = selector; }
    virtual engine::SEL_CallFuncN getOnEnterSelector() const { return m_onEnter; }
    virtual void setOnEnterSelector(engine::SEL_CallFuncN selector) { m_onEnter = selector; }

    /// Removes the layer; the argument is ignored.
    void closeView(engine::Node* node) override;

private:
    engine::Sprite* m_backgroundSprite = nullptr;  // not owned; may live under another parent
    bool m_selfDismiss = true;
    engine::Object* m_target = nullptr;
    engine::SEL_CallFuncN m_onEnter = nullptr;
    engine::SEL_CallFuncN m_onExit = nullptr;
    engine::Rect m_touchFrame{0, 480, 320, 480};
    engine::Rect m_unTouchFrame{-320, -480, 0, 0};
};

}  // namespace FT_UI
