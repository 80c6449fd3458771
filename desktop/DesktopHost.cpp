/*
 * Registers handlers by name and JNI-style signature, to run later when the game calls through the
 * bridge. The exit handler alone reaches back into the run: it wraps requestQuit in a dialog and
 * gives it to openDialog, and DesktopRunner then holds the game's frames until that dialog
 * finishes.
 */
#include "desktop/DesktopHost.hpp"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "desktop/ExitConfirmation.hpp"
#include "engine/core/Log.hpp"
#include "shell/bridge/HostBridge.hpp"

namespace {

/// Only web addresses go to the URL opener: a setting must not start arbitrary programs
/// or open local files.
bool isWebAddress(const std::string& url) {
    return (url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0) &&
           url.find_first_of(" \t\r\n\"'`") == std::string::npos;
}

}  // namespace

void DesktopHost::install(bool headless, std::function<void()> requestQuit,
                          std::function<void(std::unique_ptr<ModalDialog>)> openDialog) {
    auto nothing = [](const HostArg&) {};
    HostBridge::setNativeHost("loadAD", "()V", nothing);
    HostBridge::setNativeHost("showAD", "(Z)V", nothing);
    HostBridge::setNativeHost("showInmobi", "(Z)V", nothing);
    HostBridge::setNativeHost("showADInterstritial", "()V", nothing);
    HostBridge::setNativeHost("logFlurryEvent", "(Ljava/lang/String;)V", [](const HostArg& arg) {
        engine::log("analytics event (kept on this machine): %s", hostArgText(arg).c_str());
    });
    HostBridge::setNativeHost("openQorviUrl", "()V", [](const HostArg&) {
        const char* url = std::getenv("FITNESS_TRAIL_PORTAL_URL");
        // Null must be ruled out before isWebAddress builds a std::string from the pointer.
        if (!url || !*url) return;
        if (!isWebAddress(url)) {
            engine::log("FITNESS_TRAIL_PORTAL_URL is not an http(s) address; not opened");
            return;
        }
        if (SDL_OpenURL(url) != 0) engine::log("cannot open %s: %s", url, SDL_GetError());
    });
    // Captured by copy, since the handler outlives install().
    HostBridge::setNativeHost("showExitConfirmDlg", "()V",
                              [headless, requestQuit, openDialog](const HostArg&) {
                                  if (headless || !openDialog) return;  // "keep playing"
                                  openDialog(std::make_unique<ExitConfirmation>(requestQuit));
                              });
}
