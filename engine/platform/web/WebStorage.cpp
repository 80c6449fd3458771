/*
 * Ties a folder to the browser's storage through two JavaScript functions and the two exported
 * callbacks by which the page reports back. Mounting parks the ready callback until
 * ft_web_storage_loaded records the outcome and runs it. Saving is a small state machine over two
 * flags, advanced by ft_web_storage_saved.
 */
#include "engine/platform/web/WebStorage.hpp"

#include <emscripten.h>

#include <utility>

#include "engine/core/Log.hpp"
#include "engine/storage/KeyValueStore.hpp"

// web_platform.js
extern "C" {
void ft_web_storage_mount(const char* folder);
void ft_web_storage_save();
}

namespace engine {

namespace {

struct State {
    bool mounted = false;
    bool running = false;  // a copy to IndexedDB is under way
    bool queued = false;   // another one was asked for meanwhile
    bool unreadable = false;
    std::function<void()> ready;
};

State& state() {
    static State s;
    return s;
}

void startSave() {
    State& s = state();
    // Both flags are set before the call, so a completion reported from inside it is not
    // overwritten.
    s.running = true;
    s.queued = false;
    ft_web_storage_save();
}

}  // namespace

void WebStorage::mount(const std::string& folder, std::function<void()> ready) {
    State& s = state();
    s.ready = std::move(ready);
    ft_web_storage_mount(folder.c_str());
}

void WebStorage::save() {
    State& s = state();
    if (!s.mounted) return;
    if (s.running) {
        // A flag, not a count: three commits during one copy lead to a single further copy.
        s.queued = true;
        return;
    }
    startSave();
}

bool WebStorage::isSaving() { return state().running || state().queued; }

bool WebStorage::savedProgressUnreadable() { return state().unreadable; }

}  // namespace engine

extern "C" {

EMSCRIPTEN_KEEPALIVE void ft_web_storage_loaded(int mounted, int unreadable) {
    engine::State& s = engine::state();
    s.mounted = mounted != 0;
    s.unreadable = unreadable != 0;
    if (s.unreadable) {
        engine::log(
            "WebStorage warning: saved progress could not be read; the game starts without it");
    }
    if (s.mounted) {
        engine::KeyValueStore::setCommitListener(
            [](const std::filesystem::path&) { engine::WebStorage::save(); });
    }
    // Runs last, so commits made by the callback already reach the listener.
    if (auto ready = std::move(s.ready)) ready();
}

EMSCRIPTEN_KEEPALIVE void ft_web_storage_saved() {
    engine::State& s = engine::state();
    s.running = false;
    if (s.queued) engine::startSave();
}
}
