// The entries page.js and the browser test call on the running game (Module._ft_web_*).

#include <emscripten.h>

#include <string>

#include "desktop/NodeInspector.hpp"
#include "engine/core/Director.hpp"
#include "engine/core/FramePacer.hpp"
#include "engine/platform/web/WebPlatform.hpp"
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

/// The rotation in degrees (clockwise) of the `index`-th (1-based) shown node with the
/// image `name`, into *degrees. False when none is shown.
EMSCRIPTEN_KEEPALIVE int ft_web_image_rotation(const char* name, int index, float* degrees) {
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || !name || !degrees) return 0;
    const engine::Node* n = NodeInspector::findShownImage(*scene, name, index);
    if (!n) return 0;
    *degrees = n->getRotation();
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

/// Starts a fresh record of the animation frames: each frame's own timestamp, the steps
/// it ran and the time its callback took.
EMSCRIPTEN_KEEPALIVE void ft_web_frame_log_start() {
    if (WebRunner* r = WebRunner::instance()) r->platform().startFrameLog();
}

/// Frames recorded since ft_web_frame_log_start().
EMSCRIPTEN_KEEPALIVE int ft_web_frame_log_size() {
    WebRunner* r = WebRunner::instance();
    return r ? static_cast<int>(r->platform().frameLog().size()) : 0;
}

/// The first `max` recorded frames into out[3 i .. 3 i + 2]: timestamp (ms), steps, and
/// callback time (ms). Returns how many were written.
EMSCRIPTEN_KEEPALIVE int ft_web_frame_log_read(double* out, int max) {
    WebRunner* r = WebRunner::instance();
    if (!r || !out || max <= 0) return 0;
    int n = 0;
    for (const auto& f : r->platform().frameLog()) {
        if (n == max) break;
        out[3 * n] = f.timestampMs;
        out[3 * n + 1] = f.steps;
        out[3 * n + 2] = f.workMs;
        ++n;
    }
    return n;
}

/// Watches for the image `name` to be shown (see ft_web_watched_frame).
EMSCRIPTEN_KEEPALIVE void ft_web_watch_image(const char* name) {
    if (WebRunner* r = WebRunner::instance(); r && name) r->watchImage(name);
}

/// The index in the frame record of the frame that first drew the watched image, -1
/// before that.
EMSCRIPTEN_KEEPALIVE int ft_web_watched_frame() {
    const WebRunner* r = WebRunner::instance();
    return r ? r->watchedFrame() : -1;
}

/// How many recorded frames ran a different number of steps than the pacer decides for
/// the same timestamps from the state it had when the record started (0 when the loop is
/// paced by the frames' own timestamps and nothing else).
EMSCRIPTEN_KEEPALIVE int ft_web_frame_log_mismatches() {
    WebRunner* r = WebRunner::instance();
    if (!r) return -1;
    engine::FramePacer pacer = r->platform().frameLogPacer();
    int mismatches = 0;
    for (const auto& f : r->platform().frameLog()) {
        if (pacer.advance(f.timestampMs) != f.steps) ++mismatches;
    }
    return mismatches;
}
}
