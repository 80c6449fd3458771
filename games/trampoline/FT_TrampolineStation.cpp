// Station 4's row: everything the flow knows of the trampoline.

#include "flow/FT_StationDef.hpp"
#include "games/trampoline/FT_TrampolineScene.hpp"

namespace {

// Jumper plays both by these exact names: the first as a bounce starts, the second when a crash
// reaches the roof.
constexpr const char* kEffects[] = {"bengchuang.mp3", "zhuangqiang.mp3"};

}  // namespace

const FT_StationDef& FT_stationRow_trampoline() {
    // Built on the first call and kept for the rest of the program, so callers may hold the
    // reference. The scene entry is only a function pointer: building the row creates no scene.
    // Named initialisers must stay in the order in which FT_StationDef declares its fields.
    static const FT_StationDef row{
        .id = FT_StationId::fromGameId(FT_TrampolineScene::kGameId),
        .rules = {.eventName = "FT_TrampolineScene",
                  .clock = FT_RoundClock::CountDown,
                  .timerStart = 1200,
                  .resultIsScore = true,
                  .bestKey = "GAME_TRAMPOLINE_BESTSCORE",
                  .bestRule = FT_BestRule::HigherOrEqual,
                  .resultTransitionSeconds = 0.2f},
        .resourceFolder = "Trampoline",
        .mapStem = "bengchuang",
        .stars = {.measure = FT_StarMeasure::Score, .lowerIsBetter = false},
        .starThresholds = {60, 70},
        .maxCalories = 50,
        .levelCalories = 200,
        .map = {.pictureX = 260, .pictureY = 220, .buttonX = 290, .buttonY = 180},
        .effects = kEffects,
        .scene = &FT_TrampolineScene::scene,
    };
    return row;
}
