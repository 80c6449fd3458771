#pragma once

#include <array>

#include "engine/core/Geometry.hpp"
#include "engine/core/Ref.hpp"
#include "games/FT_MiniGameContract.hpp"
#include "games/FT_TapHint.hpp"
#include "games/boxing/PunchRecogniser.hpp"
#include "games/boxing/SandbagSprite.hpp"

namespace engine {
class Layer;
class MenuItem;
class Object;
class Scene;
class Sprite;
}  // namespace engine

/// Station 8: three places side by side with a punch button under each, one sandbag out
/// at a time that may move to another place every 0.3 to 0.5 s, for 20 seconds. A punch
/// under the sandbag that is out scores a point; one on an empty place shows a miss.
class FT_BoxingScene : public FT_MiniGameContract {
public:
    static constexpr int kGameId = 8;
    static constexpr int kPlaces = 3;
    /// Tags of the punch buttons under places 1, 2, 3.
    static constexpr int kFirstButtonTag = 6000;
    /// The first sandbag tick comes this long after the start.
    static constexpr float kFirstTickSeconds = 0.3f;
    static constexpr float kHintSecondsPerFrame = 0.2f;

    static engine::Scene* scene();
    static FT_BoxingScene* create();

    FT_BoxingScene();
    bool init() override;
    /// The sandbag tick: keeps the sandbag where it is or moves it, wipes the sparks and
    /// schedules the next tick 0.3, 0.4 or 0.5 s later.
    void scheduleShowSandbag(float dt);
    /// The punch buttons.
    void menuCallBack(engine::Object* sender);
    /// A hit on `place` (1..3): a point, its sound, the "+1" and the flash.
    void showAddScore(int place);

    /// The place (1..3) whose sandbag is out.
    [[nodiscard]] int getCurrentPlace() const { return m_currentPlace; }
    /// Place 1..3.
    [[nodiscard]] SandbagSprite* getSandbag(int place) const { return m_sandbags[index(place)]; }
    [[nodiscard]] engine::MenuItem* getButton(int place) const { return m_buttons[index(place)]; }
    [[nodiscard]] engine::Sprite* getStrip(int place) const { return m_strips[index(place)]; }
    [[nodiscard]] engine::Sprite* getMissEffect() const { return m_missEffect; }
    [[nodiscard]] engine::Sprite* getPlusEffect() const { return m_plusEffect; }
    [[nodiscard]] engine::Sprite* getHitFlash() const { return m_hitFlash; }
    [[nodiscard]] const FT_TapHint& getTapHint() const { return m_tapHint; }
    [[nodiscard]] engine::Layer* getRingLayer() const { return m_ringLayer; }
    [[nodiscard]] engine::Layer* getControlLayer() const { return m_controlLayer; }
    [[nodiscard]] engine::Layer* getSpareLayer() const { return m_spareLayer; }
    /// Where the place, sound and spark draws come from; the game's random source unless
    /// a test fixes them.
    void setRandomDraw(const SandbagSprite::RandomDraw& draw);

protected:
    void playBody(const engine::BodySample& sample) override;
    void startPlay() override;
    /// The round timer; the sandbag's moves are its own schedule.
    void playFrame() override;
    void stopPlay() override;

private:
    PunchRecogniser m_cameraPunches;
    static std::size_t index(int place) { return static_cast<std::size_t>(place - 1); }
    /// The hand's spot for the button under `place`.
    [[nodiscard]] engine::Vec2 hintPosition(int place) const;
    /// Left edge and centre of the strip of `place` in the ring layer.
    [[nodiscard]] float stripLeft(int place) const;
    [[nodiscard]] float stripCentre(int place) const;

    // Held from init until scene() has added them; the scene owns them from then on.
    engine::Ref<engine::Layer> m_controlLayerHold;
    engine::Ref<engine::Layer> m_spareLayerHold;
    engine::Ref<engine::Layer> m_ringLayerHold;
    engine::Layer* m_controlLayer = nullptr;
    engine::Layer* m_spareLayer = nullptr;
    engine::Layer* m_ringLayer = nullptr;
    // Children of the ring layer, or null; each is the newest of its kind.
    engine::Sprite* m_missEffect = nullptr;
    engine::Sprite* m_plusEffect = nullptr;
    engine::Sprite* m_hitFlash = nullptr;
    std::array<engine::MenuItem*, kPlaces> m_buttons{};
    std::array<engine::Sprite*, kPlaces> m_strips{};
    std::array<SandbagSprite*, kPlaces> m_sandbags{};
    engine::Size m_designSize;
    int m_nextPlace = 0;
    int m_currentPlace = 0;
    FT_TapHint m_tapHint;
    SandbagSprite::RandomDraw m_draw;
};
