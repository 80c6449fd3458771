#pragma once

#include <functional>
#include <memory>

#include "desktop/ModalDialog.hpp"

/// The host services of a desktop run, filled into the host bridge's native table:
/// the exit confirmation is the game's own dialog in its window (`openDialog`; headless
/// runs answer "keep playing"), the portal opens the address in FITNESS_TRAIL_PORTAL_URL
/// with the desktop's URL opener (nothing when unset), ads show nothing, analytics events
/// stay in the log.
class DesktopHost {
public:
    static void install(bool headless, std::function<void()> requestQuit,
                        std::function<void(std::unique_ptr<ModalDialog>)> openDialog);
};
