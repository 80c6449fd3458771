/*
 * Forwards ad and analytics calls to the host entries; only showInterstritial keeps a stored
 * count.
 */
#include "shell/bridge/PXAD.hpp"

#include "engine/core/SaturatingAdd.hpp"
#include "engine/storage/KeyValueStore.hpp"
#include "shell/bridge/HostEntries.hpp"

void PXAD::loadAD() { loadADJNI(); }

void PXAD::showAD(bool flag) { showADJNI(flag); }

void PXAD::showInmobi(bool flag) { showInmobiJNI(flag); }

void PXAD::showInterstritial() {
    engine::KeyValueStore& store = engine::KeyValueStore::shared();
    const int opportunity = store.getIntegerForKey(kLoadAdTimesKey, 0);
    if (opportunity % 3 == 0) showADInterstritialJNI();
    // The count moves on whether or not the host was asked or reached, so a skipped call still
    // uses up its turn.
    store.setIntegerForKey(kLoadAdTimesKey, engine::addSaturated(opportunity, 1));
    store.flush();
}

void PXAD::logFlurryEvent(const char* event) { logFlurryEventJNI(event); }
