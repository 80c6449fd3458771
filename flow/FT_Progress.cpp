/*
 * Reads and writes the game's progress in the shared key-value store and keeps the map's
 * process-wide copies. The read methods go to the store on every call, while the copies change
 * only through the map operations. loadMapCopies() must run before reachNewestStation(), and
 * chooseStation() before either record method, since those work from the variables. The result
 * scene's operations write the store alone, so the copies follow at the next load.
 */
#include "flow/FT_Progress.hpp"

#include <algorithm>

#include "engine/core/SaturatingAdd.hpp"
#include "engine/storage/KeyValueStore.hpp"
#include "flow/FT_GameConfig.hpp"
#include "flow/FT_StationDef.hpp"

int goGameId = 0;
int played = 0;
int curStageId = 0;
int isBlink = 0;
int blinkStageId = 0;

namespace {

engine::KeyValueStore& store() { return engine::KeyValueStore::shared(); }

// A missing key counts as 0 before the clamp. For a station index, -3 reads as 0 and 12 as 7; the
// stored value itself is left as it is.
int readClamped(const char* key, int low, int high) {
    return std::clamp(store().getIntegerForKey(key, 0), low, high);
}

}  // namespace

int FT_Progress::levelIndex() { return readClamped(kKeyBlinkId, 0, ft::kMaxLevelIndex); }
int FT_Progress::lastChosenStation() {
    return readClamped(kKeyPlayGameId, 0, FT_StationId::kCount - 1);
}
int FT_Progress::newestVisitedStation() {
    return readClamped(kKeyCurStageId, 0, FT_StationId::kCount - 1);
}
int FT_Progress::calories() { return std::max(0, store().getIntegerForKey(kKeyGameCalorie, 0)); }
int FT_Progress::courseState() { return store().getIntegerForKey(kKeyGamePlayed, 0); }
int FT_Progress::newestStationVisited() { return store().getIntegerForKey(kKeyIsBlink, 0); }
int FT_Progress::best(const FT_StationDef& station) {
    return store().getIntegerForKey(station.bestKey(), 0);
}

void FT_Progress::loadMapCopies() {
    played = courseState();
    curStageId = newestVisitedStation();
    isBlink = newestStationVisited();
    blinkStageId = levelIndex();
}

void FT_Progress::reachNewestStation() {
    if (isBlink == kStationUnvisited) curStageId = blinkStageId;
}

void FT_Progress::chooseStation(FT_StationId station) { goGameId = station.index(); }

void FT_Progress::recordFirstVisit() {
    isBlink = kStationVisited;
    played = kCourseBegun;
    store().setIntegerForKey(kKeyIsBlink, kStationVisited);
    store().setIntegerForKey(kKeyCurStageId, goGameId);
    store().setIntegerForKey(kKeyGamePlayed, kCourseBegun);
    store().flush();
}

void FT_Progress::recordChosenStation() {
    store().setIntegerForKey(kKeyPlayGameId, goGameId);
    store().flush();
}

int FT_Progress::addCalories(int gain) {
    const int before = calories();
    // A sum too large for int stops at the limit instead of wrapping to a negative total, which
    // calories() would show as 0.
    store().setIntegerForKey(kKeyGameCalorie, engine::addSaturated(before, gain));
    store().flush();
    return before;
}

void FT_Progress::raiseLevel() {
    const int level = levelIndex();
    if (level >= ft::kMaxLevelIndex) return;
    // Going from 7 to 8 opens no further station, so the mark is left alone; clearing it would let
    // reachNewestStation() set curStageId to 8, past the last station.
    if (level + 1 != ft::kMaxLevelIndex) store().setIntegerForKey(kKeyIsBlink, kStationUnvisited);
    store().setIntegerForKey(kKeyBlinkId, level + 1);
    store().flush();
}

void FT_Progress::completeCourse() {
    store().setIntegerForKey(kKeyGamePlayed, kCourseCompleted);
    store().flush();
}

void FT_Progress::stageBest(const FT_StationDef& station, int best) {
    // Without a flush of its own, this is committed by whichever operation flushes next, such as
    // addCalories().
    store().setIntegerForKey(station.bestKey(), best);
}

void FT_Progress::storeBest(const FT_StationDef& station, int best) {
    store().setIntegerForKey(station.bestKey(), best);
    store().flush();
}
