// The entries page.js and the browser test call on the running game (Module._ft_web_*).

#include <emscripten.h>

#include <string>

#include "desktop/NodeInspector.hpp"
#include "engine/core/Director.hpp"
#include "engine/platform/web/WebStorage.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/storage/KeyValueStore.hpp"
#include "web/WebRunner.hpp"

extern "C" {

/// The browser's back gesture or button.
EMSCRIPTEN_KEEPALIVE void ft_web_back() {
    if (WebRunner* r = WebRunner::instance()) r->back();
}

/// The exit dialog's "quit".
EMSCRIPTEN_KEEPALIVE void ft_web_quit() {
    if (WebRunner* r = WebRunner::instance()) r->quit();
}

/// Frames of game time run so far (0 before the game started).
EMSCRIPTEN_KEEPALIVE double ft_web_frames() {
    const WebRunner* r = WebRunner::instance();
    return r ? static_cast<double>(r->frames()) : 0.0;
}

/// The running scene's class ("" when none), valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* ft_web_scene() {
    static std::string name;
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    name = scene ? NodeInspector::className(*scene) : std::string();
    return name.c_str();
}

/// Where the `index`-th (1-based) shown node with the image `name` has its centre, in CSS
/// pixels from the canvas' top-left corner, into xy[0..1]. False when none is shown.
EMSCRIPTEN_KEEPALIVE int ft_web_find_image(const char* name, int index, float* xy) {
    const WebRunner* r = WebRunner::instance();
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!r || !scene || !name) return 0;
    const engine::Node* n = NodeInspector::findShownImage(*scene, name, index);
    if (!n) return 0;
    const engine::Rect box = n->boundingBoxInWorld();
    const engine::Vec2 p = r->pageFromCanvas(
        {box.origin.x + box.size.width * 0.5f, box.origin.y + box.size.height * 0.5f});
    xy[0] = p.x;
    xy[1] = p.y;
    return 1;
}

/// The tilt handed to the game on the last frame, into xyz[0..2].
EMSCRIPTEN_KEEPALIVE void ft_web_tilt(float* xyz) {
    const WebRunner* r = WebRunner::instance();
    const engine::Tilt t = r ? r->lastTilt() : engine::Tilt{};
    xyz[0] = t.x;
    xyz[1] = t.y;
    xyz[2] = t.z;
}

/// The design canvas the game is laid out on (units), into wh[0..1].
EMSCRIPTEN_KEEPALIVE void ft_web_canvas(float* wh) {
    const engine::Size canvas = engine::Director::getInstance()->getWinSize();
    wh[0] = canvas.width;
    wh[1] = canvas.height;
}

/// A stored value of the game's progress (`fallback` when unset).
EMSCRIPTEN_KEEPALIVE int ft_web_stored(const char* key, int fallback) {
    if (!key || !WebRunner::instance()) return fallback;
    return engine::KeyValueStore::shared().getIntegerForKey(key, fallback);
}

/// Writes and saves a value of the progress. For the browser test, which opens stations
/// this way instead of playing every one before; it can do nothing a player could not do
/// to the browser's storage of the page.
EMSCRIPTEN_KEEPALIVE void ft_web_test_store(const char* key, int value) {
    if (!key || !WebRunner::instance()) return;
    auto& store = engine::KeyValueStore::shared();
    store.setIntegerForKey(key, value);
    store.flush();
}

/// Whether saved progress is still being copied to the browser's storage.
EMSCRIPTEN_KEEPALIVE int ft_web_saving() { return engine::WebStorage::isSaving() ? 1 : 0; }
}
