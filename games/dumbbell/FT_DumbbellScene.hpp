#pragma once

#include "engine/core/Geometry.hpp"
#include "engine/core/Ref.hpp"
#include "games/FT_AlternatingButtons.hpp"
#include "games/FT_MiniGameContract.hpp"
#include "games/FT_PlusOneEffect.hpp"
#include "games/FT_TapHint.hpp"
#include "games/dumbbell/DumbbellCurlRecogniser.hpp"

namespace engine {
class Layer;
class Object;
class Scene;
class Sprite;
}  // namespace engine

class SHMenuLockItemImage;

/// Station 5: lift the dumbbells exactly 43 times, left and right in turn, and confirm with
/// "done" as fast as possible. The time is the result, shorter is better. Done with another
/// count, or a 44th lift, fails the round into the failed scene, whose replay starts a new
/// one; it is the only round that can be failed.
class FT_DumbbellScene : public FT_MiniGameContract {
public:
    static constexpr int kGameId = 5;
    static constexpr int kLeftButtonTag = 6000;
    static constexpr int kRightButtonTag = 6001;
    static constexpr int kTargetLifts = 43;
    /// Seconds the tap hint rests on one button before it moves to the other.
    static constexpr float kHintHopSeconds = 0.2f;

    static engine::Scene* scene();
    static FT_DumbbellScene* create();

    FT_DumbbellScene();
    bool init() override;

    /// Both lift buttons: the sender is the pressed one.
    void menuCallBack(engine::Object* sender);
    /// One lift: its "+1", the counter, and the failed scene past the target.
    void showAddScore();
    /// The done button: stops the clock and judges the count.
    void doneCallBack(engine::Object* sender);
    /// Put the tap hint on the left (1) or right (2) button, and move back in 0.2 s.
    void setPosition1();
    void setPosition2();

    [[nodiscard]] int getLiftCount() const { return getScore(); }
    [[nodiscard]] bool isRunning() const { return m_running; }
    [[nodiscard]] SHMenuLockItemImage* getLeftButton() const { return m_lifts.left(); }
    [[nodiscard]] SHMenuLockItemImage* getRightButton() const { return m_lifts.right(); }
    [[nodiscard]] SHMenuLockItemImage* getDoneButton() const { return m_doneButton; }
    [[nodiscard]] engine::MenuItem* getLastPressed() const { return m_lifts.lastPressed(); }
    [[nodiscard]] engine::Sprite* getFigure() const { return m_figure; }
    [[nodiscard]] engine::Sprite* getCounter() const { return m_counter; }
    [[nodiscard]] engine::Sprite* getScorePopup() const { return m_plusOne.sprite(); }
    [[nodiscard]] const FT_TapHint& getTapHint() const { return m_tapHint; }
    [[nodiscard]] engine::Layer* getFigureLayer() const { return m_figureLayer; }
    [[nodiscard]] engine::Layer* getControlLayer() const { return m_controlLayer; }

protected:
    void playBody(const engine::BodySample& sample) override;
    void startPlay() override;
    void playFrame() override;
    void stopPlay() override;

private:
    DumbbellCurlRecogniser m_cameraCurls;
    void showCount();
    void fail();

    engine::Size m_size{320.0f, 480.0f};
    // Held from init until scene() has added them; the scene owns them from then on.
    engine::Ref<engine::Layer> m_controlLayerHold;
    engine::Ref<engine::Layer> m_spareLayerHold;
    engine::Ref<engine::Layer> m_figureLayerHold;
    engine::Layer* m_controlLayer = nullptr;
    engine::Layer* m_figureLayer = nullptr;
    FT_AlternatingButtons m_lifts;
    SHMenuLockItemImage* m_doneButton = nullptr;  // children of the control layer's menu
    engine::Sprite* m_figure = nullptr;           // child of the figure layer
    engine::Sprite* m_counter = nullptr;          // child of the control layer
    FT_PlusOneEffect m_plusOne;
    FT_TapHint m_tapHint;
    bool m_running = true;  // the clock runs from goStart() until done
    bool m_failed = false;  // the failed scene has been asked for
};
