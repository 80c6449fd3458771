#include "desktop/DesktopHost.hpp"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/platform/sdl/StopSignals.hpp"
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
                          std::function<void()> dialogClosed) {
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
        if (!url || !*url) return;
        if (!isWebAddress(url)) {
            engine::log("FITNESS_TRAIL_PORTAL_URL is not an http(s) address; not opened");
            return;
        }
        if (SDL_OpenURL(url) != 0) engine::log("cannot open %s: %s", url, SDL_GetError());
    });
    HostBridge::setNativeHost(
        "showExitConfirmDlg", "()V", [headless, requestQuit, dialogClosed](const HostArg&) {
            if (headless) return;  // "keep playing"
            const SDL_MessageBoxButtonData buttons[] = {
                {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Keep playing"},
                {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Quit"},
            };
            const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION,
                                         nullptr,
                                         "Fitness Trail",
                                         "Do you want to quit the game?",
                                         SDL_arraysize(buttons),
                                         buttons,
                                         nullptr};
            int chosen = 0;
            const bool shown = engine::StopSignals::showMessageBox(box, &chosen);
            if (!shown && !engine::StopSignals::requested()) {
                // The game plays on as if "keep playing" was chosen; say why no box came.
                engine::log("the exit confirmation could not be shown: %s", SDL_GetError());
            }
            if (dialogClosed) dialogClosed();
            if (shown && chosen == 1 && requestQuit) requestQuit();
        });
}
