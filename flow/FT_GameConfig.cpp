#include "flow/FT_GameConfig.hpp"

#include <algorithm>

#include "engine/storage/KeyValueStore.hpp"

const int needLevel[8] = {1, 2, 3, 4, 5, 6, 7, 8};
const int needLevelCalorie[8] = {25, 50, 120, 200, 400, 650, 1000, 2000};
const int useMaxCla[8] = {30, 35, 40, 50, 60, 80, 100, 150};
const int gameStarCla[16] = {10, 15, 6, 10, 160, 200, 60, 70, 8, 5, 15, 20, 80, 100, 100, 120};
const int buttonPicPosX[8] = {105, 220, 63, 260, 145, 270, 64, 210};
const int buttonPicPosY[8] = {62, 100, 180, 220, 290, 325, 370, 440};
const int buttonPX[8] = {65, 205, 114, 290, 160, 240, 45, 180};
const int buttonPY[8] = {45, 58, 159, 180, 240, 290, 315, 390};

int goGameId = 0;
int played = 0;
int curStageId = 0;
int isBlink = 0;
int blinkStageId = 0;

namespace ft {

namespace {
int readClamped(const char* key, int low, int high) {
    return std::clamp(engine::KeyValueStore::shared().getIntegerForKey(key, 0), low, high);
}
}  // namespace

int storedLevelIndex() { return readClamped(kKeyBlinkId, 0, kMaxLevelIndex); }
int storedPlayGameId() { return readClamped(kKeyPlayGameId, 0, kStationCount - 1); }
int storedCurStageId() { return readClamped(kKeyCurStageId, 0, kStationCount - 1); }
int storedCalories() {
    return std::max(0, engine::KeyValueStore::shared().getIntegerForKey(kKeyGameCalorie, 0));
}
int clampStation(int index) { return std::clamp(index, 0, kStationCount - 1); }

int caloriesBelowLevel(int level) {
    int sum = 0;
    for (int k = 0; k < std::min(level, kStationCount); ++k) sum += needLevelCalorie[k];
    return sum;
}

}  // namespace ft
