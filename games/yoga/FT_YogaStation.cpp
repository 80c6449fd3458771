// Station 6's row: everything the flow knows of yoga.

#include "flow/FT_StationDef.hpp"
#include "games/yoga/FT_YogaScene.hpp"

namespace {

// The name must match the one angleUpdate() plays when he falls.
constexpr const char* kEffects[] = {"fall.mp3"};

}  // namespace

// The row is made on the first call and shared by all later ones. It ties the scene's game id, its
// sound and its scene() function together, so the flow can start yoga without naming the class.
const FT_StationDef& FT_stationRow_yoga() {
    static const FT_StationDef row{
        .id = FT_StationId::fromGameId(FT_YogaScene::kGameId),
        .rules = {.eventName = "FT_YogaScene",
                  .clock = FT_RoundClock::CountUp,
                  .timerStart = 0,
                  .resultIsScore = false,
                  .bestKey = "GAME_YOGA_BESTSCORE",
                  .bestRule = FT_BestRule::HigherOrEqual,
                  .resultTransitionSeconds = 0.2f},
        .resourceFolder = "Yoga",
        .mapStem = "yujia",
        .stars = {.measure = FT_StarMeasure::Seconds, .lowerIsBetter = false},
        .starThresholds = {15, 20},
        .maxCalories = 80,
        .levelCalories = 650,
        .map = {.pictureX = 270, .pictureY = 325, .buttonX = 240, .buttonY = 290},
        .effects = kEffects,
        .scene = &FT_YogaScene::scene,
    };
    // Static, so the reference outlives the call.
    return row;
}
