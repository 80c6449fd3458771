/*
 * Keeps a stored count of the pictures the host saved; a failure is logged and leaves it
 * unchanged.
 */
#include "shell/bridge/PXSharers.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/SaturatingAdd.hpp"
#include "engine/storage/KeyValueStore.hpp"

void PXSharers::pictureDidSave(int flag) {
    if (flag == 0) {
        engine::log("PXSharers: the host could not save the picture");
        return;
    }
    engine::KeyValueStore& store = engine::KeyValueStore::shared();
    // A missing key reads as 0, so the first save stores and logs 1.
    const int saved = engine::addSaturated(store.getIntegerForKey(kPictureKey, 0), 1);
    store.setIntegerForKey(kPictureKey, saved);
    store.flush();
    engine::log("PXSharers: the host saved a picture (%d so far)", saved);
}
