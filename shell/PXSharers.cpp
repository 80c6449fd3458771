#include "shell/PXSharers.hpp"

#include "engine/core/Log.hpp"
#include "engine/storage/KeyValueStore.hpp"

void PXSharers::pictureDidSave(int flag) {
    if (flag != 0) {
        engine::KeyValueStore& store = engine::KeyValueStore::shared();
        store.setIntegerForKey(kPictureKey, store.getIntegerForKey(kPictureKey, 0) + 1);
        store.flush();
        engine::log(">>>>>>pictureDidSave");
    }
    engine::log(">>>>>>lalalalalalalalal>>>>>>>>>");
}
