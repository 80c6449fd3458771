#pragma once

/// The host services of the web page, filled into the host bridge's native table as the
/// desktop's are: the exit confirmation is a dialog on the page in the game's look (its
/// "quit" ends the game on the page), the portal opens the page's configured web address
/// in a new tab (nothing when none is configured), ads show nothing, analytics events stay
/// in the browser's console.
class WebHost {
public:
    static void install();
};
