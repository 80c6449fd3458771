#pragma once

#include <span>

#include "flow/FT_MiniGameRules.hpp"
#include "flow/FT_StationId.hpp"

namespace engine {
class Scene;
}

/// What the result scene turns into stars and calories. The thresholds and the calorie cap
/// are the station's entries of `gameStarCla` and `useMaxCla`.
enum class FT_StarMeasure {
    /// The reported result as it is (a count).
    Score,
    /// The reported result in whole seconds (frames / 60).
    Seconds,
};

struct FT_StarRule {
    FT_StarMeasure measure = FT_StarMeasure::Score;
    /// Fewer is better: under the second threshold three stars, under the first two.
    bool lowerIsBetter = false;
};

/// Builds the station's whole round scene (its static `scene()`), autoreleased.
using FT_SceneFactory = engine::Scene* (*)();

/// Everything that makes one station, in one row: the flow (map, reminder, result, title,
/// launch) reads a station only through its row, so a new station is a folder under games/
/// that fills in its row, and nothing else. The progress tables (`needLevel`,
/// `needLevelCalorie`, `useMaxCla`, `gameStarCla`, the map positions) stay the source of the
/// numbers; a row reaches them through its index.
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
