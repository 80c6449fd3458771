// Station 8's row: everything the flow knows of boxing.

#include "flow/FT_StationDef.hpp"
#include "games/boxing/FT_BoxingScene.hpp"

namespace {

// A hit, and the three sounds a miss picks from.
constexpr const char* kEffects[] = {"shadai.mp3", "danche1.mp3", "danche2.mp3", "danche3.mp3"};

}  // namespace

// Builds the row on the first call and returns that same object on every later one, so the
// reference stays valid. The clock starts at 1200 frames, the scene's 20 seconds at 60 a second,
// and counts down. The result is the score, so the stars measure the score too. The effects list
// has to match the sound names the scene plays.
const FT_StationDef& FT_stationRow_boxing() {
    static const FT_StationDef row{
        .id = FT_StationId::fromGameId(FT_BoxingScene::kGameId),
        .rules = {.eventName = "FT_BoxingScene",
                  .clock = FT_RoundClock::CountDown,
                  .timerStart = 1200,
                  .resultIsScore = true,
                  .bestKey = "GAME_BOXING_BESTSCORE",
                  .bestRule = FT_BestRule::HigherOrEqual,
                  .resultTransitionSeconds = 0.2f},
        .resourceFolder = "Boxing",
        .mapStem = "quanji",
        .stars = {.measure = FT_StarMeasure::Score, .lowerIsBetter = false},
        .starThresholds = {100, 120},
        .maxCalories = 150,
        .levelCalories = 2000,
        .map = {.pictureX = 210, .pictureY = 440, .buttonX = 180, .buttonY = 390},
        .effects = kEffects,
        .scene = &FT_BoxingScene::scene,
    };
    return row;
}
