#pragma once

#include <functional>

/// The host services of a desktop run, filled into the host bridge's native table:
/// the exit confirmation is an SDL message box (headless runs answer "keep playing"),
/// the portal opens the address in FITNESS_TRAIL_PORTAL_URL with the desktop's URL
/// opener (nothing when unset), ads show nothing, analytics events stay in the log.
/// `dialogClosed` runs when the exit confirmation closes, before its answer is acted on.
class DesktopHost {
public:
    static void install(bool headless, std::function<void()> requestQuit,
                        std::function<void()> dialogClosed);
};
