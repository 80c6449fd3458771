// Station 5's row: everything the flow knows of the dumbbells.

#include "flow/FT_StationDef.hpp"
#include "games/dumbbell/FT_DumbbellScene.hpp"

namespace {

// Static storage keeps the names valid for the row, which lives until the program ends.
constexpr const char* kEffects[] = {"danche1.mp3", "danche2.mp3", "danche3.mp3"};

}  // namespace

const FT_StationDef& FT_stationRow_dumbbell() {
    // Built once, on the first call; later calls return the same object. The initialisers must
    // keep the member order of FT_StationDef. The clock counts up from 0 and the result is the
    // time, so a lower best wins and the star thresholds fall from 8 to 5 seconds.
    static const FT_StationDef row{
        .id = FT_StationId::fromGameId(FT_DumbbellScene::kGameId),
        .rules = {.eventName = "FT_DumbbellScene",
                  .clock = FT_RoundClock::CountUp,
                  .timerStart = 0,
                  .resultIsScore = false,
                  .bestKey = "GAME_DUMBBELL_BESTSCORE",
                  .bestRule = FT_BestRule::LowerOrEqualOrUnset,
                  .resultTransitionSeconds = 0.2f},
        .resourceFolder = "Dumbbell",
        .mapStem = "yaling",
        .stars = {.measure = FT_StarMeasure::Seconds, .lowerIsBetter = true},
        .starThresholds = {8, 5},
        .maxCalories = 60,
        .levelCalories = 400,
        .map = {.pictureX = 145, .pictureY = 290, .buttonX = 160, .buttonY = 240},
        .effects = kEffects,
        .scene = &FT_DumbbellScene::scene,
    };
    return row;
}
