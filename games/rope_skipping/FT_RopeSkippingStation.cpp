// Station 1's row: everything the flow knows of rope skipping.

#include "flow/FT_StationDef.hpp"
#include "games/rope_skipping/FT_RopeSkippingScene.hpp"

namespace {

constexpr const char* kEffects[] = {"impact.mp3", "jump.mp3"};
// The man's two poses and the rope's frames, ready before the first round.
constexpr const char* kTitlePreloadImages[] = {"ren1.png", "ren2.png"};
constexpr const char* kTitlePreloadSheets[] = {"ts.plist"};

}  // namespace

const FT_StationDef& FT_stationRow_rope_skipping() {
    static const FT_StationDef row{
        .id = FT_StationId::fromGameId(FT_RopeSkippingScene::kGameId),
        .rules = {.eventName = "FT_RopeSkippingScene",
                  .clock = FT_RoundClock::CountDown,
                  .timerStart = 1800,
                  .resultIsScore = true,
                  .bestKey = "GAME_ROPESKIP_BESTSCORE",
                  .bestRule = FT_BestRule::HigherOrEqual,
                  .resultTransitionSeconds = 0.2f},
        .resourceFolder = "RopeSkipping",
        .mapStem = "tiaosheng",
        .stars = {.measure = FT_StarMeasure::Score, .lowerIsBetter = false},
        .starThresholds = {10, 15},
        .maxCalories = 30,
        .levelCalories = 25,
        .map = {.pictureX = 105, .pictureY = 62, .buttonX = 65, .buttonY = 45},
        .effects = kEffects,
        .titlePreloadImages = kTitlePreloadImages,
        .titlePreloadSheets = kTitlePreloadSheets,
        .scene = &FT_RopeSkippingScene::scene,
    };
    return row;
}
