/*
 * Fills a GameHooks table with the game's own entry points, so code holding the table can start,
 * seed and inspect the game without naming those functions. The lambdas capture nothing and leave
 * the work to the calls they wrap.
 */
#include "desktop/ProductHooks.hpp"

#include "desktop/DesktopHost.hpp"
#include "shell/bridge/HostBridge.hpp"
#include "shell/startup/GameStartup.hpp"
#include "toolkit/FitnessUtil.hpp"

GameHooks productHooks() {
    GameHooks h;
    h.start = [](int w, int hgt) { ft_startGame(w, hgt); };
    h.enteredBackground = [] { ft_enterBackground(); };
    h.enteringForeground = [] { ft_enterForeground(); };
    // The game's source takes 32 bits; larger seeds fold their high half in.
    h.seed = [](std::uint64_t seed) {
        // Seeds below 2^32 pass unchanged; 0x100000002 becomes 3, since its high half 1 is mixed
        // into its low half 2.
        FitnessUtil::seedRandom(static_cast<std::uint32_t>(seed ^ (seed >> 32)));
    };
    h.installHost = [](bool headless, std::function<void()> quit,
                       std::function<void(std::unique_ptr<ModalDialog>)> openDialog) {
        DesktopHost::install(headless, std::move(quit), std::move(openDialog));
    };
    h.resourceMarker = "manifest.txt";
    h.pictureManifest = "manifest.txt";
    h.windowIcon = "icon.png";
    h.hostLog = [](std::uint64_t logsSince) {
        // Made an array up front: a default json is null, and a log without records must still
        // come out as [].
        nlohmann::json log = nlohmann::json::array();
        for (const HostCallRecord& r : HostBridge::callLogSince(logsSince)) {
            log.push_back({{"name", r.name},
                           {"signature", r.signature},
                           {"argument", r.argument},
                           {"frame", r.frame},
                           {"scriptFrame", r.driverFrame},
                           {"outcome", hostCallOutcomeName(r.outcome)}});
        }
        return log;
    };
    return h;
}
