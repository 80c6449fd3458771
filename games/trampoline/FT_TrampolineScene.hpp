#pragma once

#include <array>
#include <vector>

#include "engine/core/Geometry.hpp"
#include "engine/core/Ref.hpp"
#include "games/FT_MiniGameContract.hpp"
#include "games/FT_TapHint.hpp"
#include "games/trampoline/ProgressBar.hpp"
#include "games/trampoline/TrampolineJumpRecogniser.hpp"

namespace engine {
class Layer;
class MenuItemImage;
class Node;
class Object;
class Scene;
class Sprite;
}  // namespace engine

class JianTou;
class Jumper;

/// Station 4: the man stands on a trampoline under a roof; an arrow slides up and down a
/// power bar beside him. Pressing the jump button stops the arrow, and its height is the
/// power of the jump: a weak jump scores a few points by its power, the perfect zone 10,
/// and a jump that is too strong throws him into the roof: rocks fall, he is knocked out
/// and replaced, and the jump scores nothing. The arrow gets faster after every jump.
class FT_TrampolineScene : public FT_MiniGameContract {
public:
    static constexpr int kGameId = 4;
    static constexpr int kRockCount = 10;
    /// Above this power a jump crashes into the roof.
    static constexpr float kPerfectTop = 0.75f;
    /// From this power up a jump is perfect; compared in double precision on purpose, so
    /// a power that is 0.668 in single precision is still just weak.
    static constexpr double kPerfectBottom = 0.668;
    static constexpr int kPerfectPoints = 10;

    static engine::Scene* scene();
    static FT_TrampolineScene* create();

    FT_TrampolineScene();
    bool init() override;
    void onEnter() override;

    /// Zone of a power: weak, perfect or too strong (ProgressBar::Zone).
    [[nodiscard]] static ProgressBar::Zone zoneOfPower(float power);
    /// Points of a jump by its zone and power on a bar picture `barHeight` high.
    [[nodiscard]] static int pointsFor(ProgressBar::Zone zone, float power, float barHeight);
    /// The rating picture for a jump's points.
    [[nodiscard]] static const char* ratingFor(int points);

    // The jump, in the order it happens.
    void menuCallBack(engine::Object* sender);
    void unscheduleJianTouPosition();
    /// The game's name; it sets the power bar's zone from the power of the jump.
    void updateProgramKind();
    void showAddScore();
    void updateJumperPosition();
    void playYingZiAnimation();
    void playChuangAnimation();
    void afterJumpeAnimation();
    void afterPlayChuangAnimation();
    void showLever(int unused);
    void stonAnimation(engine::Node* rock);
    void jumperDie();
    void jumerRescue();
    void setMenuEnableFalse();
    void updateJianTouPosition();

    /// The round timer's schedule: it fires once a frame, and counts while playing.
    void updateScore(float dt = 0.0f);
    void showPrompt1();
    void changePrompt();

    [[nodiscard]] int getPoints() const { return m_points; }
    [[nodiscard]] float getPower() const { return m_power; }
    [[nodiscard]] float getJumpHeight() const { return m_jumpHeight; }
    [[nodiscard]] engine::Vec2 getTopPoint() const { return m_topPoint; }
    [[nodiscard]] engine::Layer* getPlayLayer() const { return m_playLayer; }
    [[nodiscard]] engine::Layer* getButtonLayer() const { return m_buttonLayer; }
    [[nodiscard]] engine::Layer* getRoofLayer() const { return m_roofLayer; }
    [[nodiscard]] engine::Layer* getRatingLayer() const { return m_ratingLayer; }
    [[nodiscard]] engine::Sprite* getBed() const { return m_bed; }
    [[nodiscard]] engine::Sprite* getShadow() const { return m_shadow; }
    [[nodiscard]] engine::Sprite* getRoof() const { return m_roof; }
    [[nodiscard]] engine::Sprite* getPowerIcon() const { return m_powerIcon; }
    [[nodiscard]] Jumper* getMan() const { return m_man; }
    [[nodiscard]] ProgressBar* getPowerBar() const { return m_powerBar; }
    [[nodiscard]] JianTou* getArrow() const { return m_arrow; }
    [[nodiscard]] engine::MenuItemImage* getJumpButton() const { return m_jumpButton; }
    [[nodiscard]] engine::Sprite* getScorePopup() const { return m_scorePopup; }
    [[nodiscard]] engine::Sprite* getPrompt() const { return m_prompt.sprite(); }
    [[nodiscard]] const std::vector<engine::Sprite*>& getRocks() const { return m_rocks; }

protected:
    void playBody(const engine::BodySample& sample) override;
    void startPlay() override;
    /// One frame of the round timer.
    void playFrame() override;
    void stopPlay() override;
    void cleanUpBeforeResult() override;

private:
    /// The jump at `power`, from the button or the camera.
    void jumpAt(float power);
    TrampolineJumpRecogniser m_cameraJumps;
    // The arrow's power at the end of each of the last frames, newest at m_powerNext - 1,
    // so a jump the camera saw late counts where the arrow was at the push-off.
    static constexpr int kPowerHistory = 32;
    std::array<float, kPowerHistory> m_powerHistory{};
    int m_powerNext = 0;
    int m_powerCount = 0;
    /// Where the rocks come from: the middle of the roof's lower half.
    [[nodiscard]] engine::Vec2 rockOrigin() const;
    [[nodiscard]] float manImageHeight() const;
    [[nodiscard]] Jumper* newMan();

    const engine::Size m_size{320.0f, 480.0f};
    int m_points = 0;
    float m_power = 0.0f;
    float m_jumpHeight = 0.0f;
    engine::Vec2 m_topPoint;

    // Held from init until scene() has added them; the scene owns them from then on.
    engine::Ref<engine::Layer> m_playLayerHold;
    engine::Ref<engine::Layer> m_buttonLayerHold;
    engine::Ref<engine::Layer> m_roofLayerHold;
    engine::Ref<engine::Layer> m_ratingLayerHold;
    engine::Layer* m_playLayer = nullptr;
    engine::Layer* m_buttonLayer = nullptr;
    engine::Layer* m_roofLayer = nullptr;
    engine::Layer* m_ratingLayer = nullptr;

    // Children of those layers, owned by the scene graph.
    engine::Sprite* m_adStrip = nullptr;
    engine::Sprite* m_bed = nullptr;
    engine::Sprite* m_shadow = nullptr;
    engine::Sprite* m_roof = nullptr;
    engine::Sprite* m_powerIcon = nullptr;
    Jumper* m_man = nullptr;
    ProgressBar* m_powerBar = nullptr;
    JianTou* m_arrow = nullptr;
    engine::MenuItemImage* m_jumpButton = nullptr;
    std::vector<engine::Sprite*> m_rocks;  // the falling rocks of the current crash
    // Which rock pictures the pack has, looked up once rather than on every crash.
    std::array<bool, kRockCount> m_rockInPack{};
    engine::Sprite* m_scorePopup = nullptr;
    FT_TapHint m_prompt;
};
