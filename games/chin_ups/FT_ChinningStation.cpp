// Station 7's row: everything the flow knows of the chin-ups.

#include "flow/FT_StationDef.hpp"
#include "games/chin_ups/FT_ChinningScene.hpp"

namespace {

// One of the three is played at each end of the track.
constexpr const char* kEffects[] = {"danche1.mp3", "danche2.mp3", "danche3.mp3"};

}  // namespace

const FT_StationDef& FT_stationRow_chin_ups() {
    static const FT_StationDef row{
        .id = FT_StationId::fromGameId(FT_ChinningScene::kGameId),
        .rules = {.eventName = "FT_ChinningScene",
                  .clock = FT_RoundClock::CountDown,
                  .timerStart = 1200,
                  .resultIsScore = true,
                  .bestKey = "GAME_CHINNING_BESTSCORE",
                  .bestRule = FT_BestRule::HigherOrEqual,
                  .resultTransitionSeconds = 0.2f},
        .resourceFolder = "Chinning",
        .mapStem = "dangang",
        .stars = {.measure = FT_StarMeasure::Score, .lowerIsBetter = false},
        .starThresholds = {80, 100},
        .maxCalories = 100,
        .levelCalories = 1000,
        .map = {.pictureX = 64, .pictureY = 370, .buttonX = 45, .buttonY = 315},
        .effects = kEffects,
        .scene = &FT_ChinningScene::scene,
    };
    return row;
}
