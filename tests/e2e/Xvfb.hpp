// Window tests on a virtual X display, shared by the test binaries that open real windows.
#pragma once

#include <cstdlib>
#include <string>

namespace test::e2e {

/// Whether xvfb-run and xdotool are installed, and each of `more` (command names separated
/// by spaces).
inline bool haveXvfb(const std::string& more = "") {
    std::string check = "command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1";
    std::size_t at = 0;
    while (at < more.size()) {
        const std::size_t end = std::min(more.find(' ', at), more.size());
        if (end > at) check += " && command -v " + more.substr(at, end - at) + " >/dev/null 2>&1";
        at = end + 1;
    }
    return std::system(check.c_str()) == 0;
}

/// The command that runs a shell script on a virtual X display. Two xvfb-run -a started at
/// once can pick the same display and fail; the lock, one for every test binary, lets one
/// window test at a time have the screen. No window manager runs there, as on a kiosk or
/// a bare display.
inline std::string underXvfb(const std::string& script, const std::string& screen = "800x1000",
                             int timeoutSeconds = 60) {
    return "flock /tmp/fitness-trail-xvfb.lock timeout " + std::to_string(timeoutSeconds) +
           " xvfb-run -a -s '-screen 0 " + screen + "x24' sh " + script;
}

}  // namespace test::e2e
