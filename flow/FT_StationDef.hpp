#pragma once

#include <array>
#include <span>

#include "flow/FT_MiniGameRules.hpp"
#include "flow/FT_StationId.hpp"

namespace engine {
class Scene;
}

/// What the result scene turns into stars and calories.
enum class FT_StarMeasure {
    /// The reported result as it is (a count).
    Score,
    /// The reported result in whole seconds (frames / 60).
    Seconds,
};

/// How a result becomes stars, with the station's two thresholds.
struct FT_StarRule {
    FT_StarMeasure measure = FT_StarMeasure::Score;
    /// Fewer is better: under the second threshold three stars, under the first two.
    /// Otherwise under the first one star, under the second two, and the second is the
    /// result that earns the whole calorie cap.
    bool lowerIsBetter = false;
};

/// Where a station stands on the map, in the map's design units.
struct FT_MapPlace {
    /// The picture button, where the walking figure stands (`buttonPicPosX`, `buttonPicPosY`).
    int pictureX = 0;
    int pictureY = 0;
    /// The level button (`buttonPX`, `buttonPY`).
    int buttonX = 0;
    int buttonY = 0;
};

/// Builds the station's whole round scene (its static `scene()`), autoreleased.
using FT_SceneFactory = engine::Scene* (*)();

/// Everything that makes one station, in one row: the flow (map, reminder, result, title,
/// launch) reads a station only through its row, so a new station is a folder under games/
/// that fills in its row, and nothing else. The row is also the one source of the station's
/// numbers: the game's tables by station index (`needLevelCalorie`, `useMaxCla`,
/// `gameStarCla`, the map positions; FT_GameConfig.hpp) read them from the rows.
///
///     const FT_StationDef& FT_stationRow_rope_skipping() {
///         static const FT_StationDef row{
///             .id = FT_StationId::fromGameId(1),
///             .rules = {...},
///             .resourceFolder = "RopeSkipping",
///             ...
///             .scene = &FT_RopeSkippingScene::scene,
///         };
///         return row;
///     }
struct FT_StationDef {
    FT_StationId id;
    FT_MiniGameRules rules;
    /// Folder of the station's pictures under the device-class prefix ("RopeSkipping").
    const char* resourceFolder;
    /// Stem of the map's three station pictures: stem + "1.png" (normal), "2.png"
    /// (blinking), "3.png" (closed).
    const char* mapStem;
    FT_StarRule stars;
    /// The first and second star thresholds (the station's pair of `gameStarCla`).
    std::array<int, 2> starThresholds{};
    /// The most calories one round awards (`useMaxCla`).
    int maxCalories = 0;
    /// Calories that pass the level in which this station is the newest open one, opening
    /// the next (`needLevelCalorie`).
    int levelCalories = 0;
    FT_MapPlace map;
    /// The sound effects the station plays, preloaded at launch.
    std::span<const char* const> effects{};
    /// Pictures of the station's folder and sprite sheets that the title scene loads ahead,
    /// so the first round starts without a load.
    std::span<const char* const> titlePreloadImages{};
    std::span<const char* const> titlePreloadSheets{};
    /// Null while the station's folder has no scene yet: the reminder then keeps its next
    /// button from starting anything.
    FT_SceneFactory scene = nullptr;

    /// `fileName` in the station's resource folder; the string lives to the end of the frame.
    [[nodiscard]] const char* path(const char* fileName) const;
    [[nodiscard]] const char* bestKey() const { return rules.bestKey; }
};
