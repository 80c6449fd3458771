/*
 * Adds to a stored count of saved pictures when the flag is not zero; a zero flag only logs.
 */
#include "shell/PXSharers.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/SaturatingAdd.hpp"
#include "engine/storage/KeyValueStore.hpp"

void PXSharers::pictureDidSave(int flag) {
    if (flag != 0) {
        engine::KeyValueStore& store = engine::KeyValueStore::shared();
        // A missing key reads as 0, so the first save stores 1.
        store.setIntegerForKey(kPictureKey,
                               engine::addSaturated(store.getIntegerForKey(kPictureKey, 0), 1));
        store.flush();
        engine::log(">>>>>>pictureDidSave");
    }
    engine::log(">>>>>>lalalalalalalalal>>>>>>>>>");
}
