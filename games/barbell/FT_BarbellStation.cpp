// Station 2's row: everything the flow knows of the barbell.

#include "flow/FT_StationDef.hpp"
#include "games/barbell/FT_BarbellScene.hpp"

namespace {

constexpr const char* kEffects[] = {"fall.mp3"};

}  // namespace

const FT_StationDef& FT_stationRow_barbell() {
    static const FT_StationDef row{
        .id = FT_StationId::fromGameId(FT_BarbellScene::kGameId),
        .rules = {.eventName = "FT_BarbellScene",
                  .clock = FT_RoundClock::CountUp,
                  .timerStart = 0,
                  .resultIsScore = false,
                  .bestKey = "GAME_BARBELL_BESTSCORE",
                  .bestRule = FT_BestRule::HigherOrEqual,
                  .resultTransitionSeconds = 0.5f},
        .resourceFolder = "Barbell",
        .mapStem = "gangling",
        // Stars and calories go by the whole seconds he stayed up.
        .stars = {.measure = FT_StarMeasure::Seconds, .lowerIsBetter = false},
        .starThresholds = {6, 10},
        .maxCalories = 35,
        .levelCalories = 50,
        .map = {.pictureX = 220, .pictureY = 100, .buttonX = 205, .buttonY = 58},
        .effects = kEffects,
        .scene = &FT_BarbellScene::scene,
    };
    return row;
}
