/*
 * Fills the host bridge's table with the page's handlers, each under a method name and a
 * signature; those that need the page pass the call on to its ft_page functions.
 */
#include "web/WebHost.hpp"

#include "engine/core/Log.hpp"
#include "shell/bridge/HostBridge.hpp"
#include "web/PageCalls.hpp"

void WebHost::install() {
    // Ignores its argument, so one handler serves the ad calls with and without a flag. They stay
    // registered though they do nothing.
    auto nothing = [](const HostArg&) {};
    HostBridge::setNativeHost("loadAD", "()V", nothing);
    HostBridge::setNativeHost("showAD", "(Z)V", nothing);
    HostBridge::setNativeHost("showInmobi", "(Z)V", nothing);
    HostBridge::setNativeHost("showADInterstritial", "()V", nothing);
    HostBridge::setNativeHost("logFlurryEvent", "(Ljava/lang/String;)V", [](const HostArg& arg) {
        engine::log("analytics event (kept on this device): %s", hostArgText(arg).c_str());
    });
    // page.js checks the configured address (http or https only) before opening it.
    HostBridge::setNativeHost("openQorviUrl", "()V", [](const HostArg&) { ft_page_open_portal(); });
    HostBridge::setNativeHost("showExitConfirmDlg", "()V",
                              [](const HostArg&) { ft_page_confirm_exit(); });
}
