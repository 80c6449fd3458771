#pragma once

#include <cstdint>

#include "engine/core/Ref.hpp"
#include "flow/FT_StationId.hpp"
#include "toolkit/FT_BaseLayer.hpp"

class FT_ImageLabelSprite;

namespace engine {
class Layer;
class Menu;
class Object;
class ProgressTimer;
class Scene;
class Sprite;
}  // namespace engine

/// Where every finished round lands: the result becomes stars and calories by the station's
/// tables, the calories go into the stored total at once, and the level's calorie bar fills
/// frame by frame. A bar that overflows is a level-up, which opens the next station when
/// its animation ends. The done button stays off until then, so the scene is never left with
/// the total advanced and the level not.
class FT_Result : public FT_BaseLayer {
public:
    static constexpr int kBarFrameTag = 11;
    static constexpr int kDoneTag = 202;

    /// The result of a round of `station`. resultKind true: result and best are counts;
    /// false: times in frames. `activeSeconds`: how long the round was played, for the
    /// history, which is written with the calories.
    static engine::Scene* scene(FT_StationId station, bool resultKind, int result, int best,
                                int activeSeconds = 0);
    static FT_Result* create();

    bool init() override;
    void update(float dt) override;

    void ComputeStarNumAndCalorieNum();
    void ComputePercent();
    void initResultLayer();
    void Quit(engine::Object* sender);

private:
    enum class State : std::uint8_t { Wait, Fill, Overflow, LevelReached };

    void fillStep();
    void overflowStep();
    void levelReachedStep();
    void startNextLevel();
    void setShownPercent(int percent);
    void setShownCalories(int calories);

    FT_StationId m_station = FT_StationId::fromIndex(0);
    bool m_resultKind = false;
    int m_result = 0;
    int m_best = 0;
    int m_activeSeconds = 0;
    int m_stars = 0;
    int m_calorieGain = 0;
    int m_levelIndex = 0;
    bool m_levelUp = false;
    int m_shownCalories = 0;
    int m_targetCalories = 0;
    int m_overflowCalories = 0;
    int m_shownPercent = 0;
    int m_targetPercent = 0;
    int m_steps = 0;
    int m_countStep = 1;  // calories (and percent) the overflow count moves per frame
    State m_state = State::Wait;
    int m_frame = 0;

    // Retained only until scene() has added it above the background.
    engine::Ref<engine::Layer> m_uiLayer;
    engine::Sprite* m_levelTitle = nullptr;
    engine::Sprite* m_levelBar = nullptr;
    FT_ImageLabelSprite* m_levelLabel = nullptr;
    FT_ImageLabelSprite* m_calorieLabel = nullptr;
    FT_ImageLabelSprite* m_goalLabel = nullptr;
    engine::ProgressTimer* m_progressBar = nullptr;
    engine::Menu* m_doneMenu = nullptr;
};
