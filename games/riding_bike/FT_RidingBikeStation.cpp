// Station 3's row: everything the flow knows of the bike.

#include "flow/FT_StationDef.hpp"
#include "games/riding_bike/FT_RidingBikeScene.hpp"

namespace {

// Static storage keeps this array valid for the row that uses it.
constexpr const char* kEffects[] = {"danche1.mp3", "danche2.mp3", "danche3.mp3"};

}  // namespace

const FT_StationDef& FT_stationRow_riding_bike() {
    // Built on the first call and shared by later ones. The countdown starts at 1200 frames, which
    // at 60 a second gives the 20 second round. The result is the score, so higher is better and
    // the star thresholds rise: 200 points in 20 seconds means 10 a second.
    static const FT_StationDef row{
        .id = FT_StationId::fromGameId(FT_RidingBikeScene::kGameId),
        .rules = {.eventName = "FT_RidingBikeScene",
                  .clock = FT_RoundClock::CountDown,
                  .timerStart = 1200,
                  .resultIsScore = true,
                  .bestKey = "GAME_RIDEBIKE_BESTSCORE",
                  .bestRule = FT_BestRule::HigherOrEqual,
                  .resultTransitionSeconds = 0.2f},
        .resourceFolder = "RidingBike",
        .mapStem = "zixingche",
        .stars = {.measure = FT_StarMeasure::Score, .lowerIsBetter = false},
        .starThresholds = {160, 200},
        .maxCalories = 40,
        .levelCalories = 120,
        .map = {.pictureX = 63, .pictureY = 180, .buttonX = 114, .buttonY = 159},
        .effects = kEffects,
        .scene = &FT_RidingBikeScene::scene,
    };
    return row;
}
