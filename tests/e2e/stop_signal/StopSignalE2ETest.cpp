// The real game in a window under Xvfb, ended by a signal as a logout, a shutdown or a
// parent process ends it: with the exit confirmation up (brought up by a real Escape key,
// drawn by the game in its window, the game held under it) and without. Either way the game
// must close as when its window is closed: a clean exit soon after the signal and the store
// just as it was. Killed outright, the game cannot close, but its store must stay sound.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "engine/storage/KeyValueStore.hpp"
#include "tests/e2e/ScriptedRound.hpp"
#include "tests/e2e/Xvfb.hpp"

namespace fs = std::filesystem;
using namespace test::e2e;

namespace {

constexpr std::pair<const char*, int> kProgress[] = {
    {"GAME_CALORIE", 26}, {"GAME_ROPESKIP_BESTSCORE", 13}, {"BLINKID", 1}};

/// Starts the game in a window, opens the exit confirmation with Escape when `dialog`, sends
/// `signal` and waits up to 20 s for the game to end. Leaves in `dir`: status.txt (the exit
/// status as the shell gives it), box.txt ("up" when the confirmation came up), hung.txt
/// (only when the game outlived the wait) and trace.txt (when each step happened, for a
/// failure's report). Whatever is still running at the end is killed by its pid. A loaded
/// machine (the sanitizer build on two cores beside other tests) can take many seconds to
/// start the game, so the waits before the signal are long and end as soon as their step is
/// seen.
std::string windowScript(int signal, bool dialog) {
    std::string s =
        "t0=$(date +%s%N)\n"
        "t() { echo \"$(( ($(date +%s%N) - t0) / 1000000 )) ms: $*\" >>trace.txt; }\n"
        // The X11 and GL libraries a real window loads keep allocations for the life of the
        // process; in the sanitizer build their leaks are not ours to report.
        "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" '" FT_GAME_RUNNER
        "' --size 480x800 --mute --resources '" FT_RESOURCES_DIR
        "' --data-dir data --script s.txt >out.txt 2>err.txt &\n"
        "pid=$!\n"
        "t \"game started ($pid)\"\n"
        "ended() { s=$(awk '{ print $3 }' /proc/$pid/stat 2>/dev/null); [ -z \"$s\" ] || "
        "[ \"$s\" = Z ]; }\n"
        // The game's own window, found by its process: never another game's on the display.
        "wid=$(timeout 60 xdotool search --sync --onlyvisible --pid \"$pid\" | head -n 1)\n"
        "t \"window shown ($wid)\"\n"
        "for i in $(seq 1200); do [ -s ready.json ] && break; sleep 0.05; done\n"
        "if [ -s ready.json ]; then t 'frame 10 dumped'; else t 'no frame 10 after 60 s'; fi\n";
    if (dialog) {
        s +=
            // No window manager gives the window the focus: the keys go where the pointer is.
            // On a loaded machine a key sent the moment the pointer arrives can be lost; a
            // press again is safe while the question is not up (once it is, Escape would
            // answer it, so the presses stop as soon as the game says it is up).
            "box=''\n"
            "for attempt in $(seq 20); do\n"
            "  xdotool mousemove --window \"$wid\" 240 400 key Escape\n"
            "  t \"Escape pressed ($attempt)\"\n"
            "  for i in $(seq 60); do grep -q 'exit confirmation: up' err.txt && box=up && "
            "break 2; sleep 0.05; done\n"
            "done\n"
            "t \"confirmation: ${box:-none}\"\n"
            "echo $box >box.txt\n"
            "sleep 0.5\n";
    }
    s += "kill -" + std::to_string(signal) +
         " $pid\n"
         "t 'signal sent'\n"
         "for i in $(seq 400); do ended && break; sleep 0.05; done\n"
         "ended || { echo still running >hung.txt; kill -9 $pid; }\n"
         "wait $pid; echo $? >status.txt\n"
         "t \"game ended ($(cat status.txt))\"\n"
         "exit 0\n";
    return s;
}

struct Case {
    const char* name;
    int signal;
    bool dialog;
    /// The exit status the shell reports.
    const char* status;
};

TEST(StopSignal, EndsTheGameAsClosingItsWindowDoesWithOrWithoutTheExitConfirmationUp) {
    if (!haveXvfb("awk")) GTEST_SKIP() << "xvfb-run, xdotool or awk is not installed";
    const Case cases[] = {
        {"term_with_the_box_up", SIGTERM, true, "0\n"},
        {"interrupt_with_the_box_up", SIGINT, true, "0\n"},
        {"hangup_with_the_box_up", SIGHUP, true, "0\n"},
        {"term_on_the_title", SIGTERM, false, "0\n"},
        // Nothing can be closed then, but nothing may be lost either.
        {"kill_with_the_box_up", SIGKILL, true, "137\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = fs::path(FT_ROUND_RUN_DIR) / c.name;
        fs::remove_all(dir);
        fs::create_directories(dir);
        ASSERT_TRUE(writeStore(dir / "data" / "store.sqlite", kProgress));
        std::ofstream(dir / "s.txt") << "10 dump ready.json\n";
        std::ofstream(dir / "run.sh") << windowScript(c.signal, c.dialog);
        const std::string cmd =
            "cd '" + dir.string() + "' && " + underXvfb("run.sh", "800x1000", 240);
        ASSERT_EQ(std::system(cmd.c_str()), 0) << "see " << dir;

        if (fs::exists(dir / "hung.txt")) {
            ADD_FAILURE() << "the game outlived the signal by 20 s\n"
                          << readFile(dir / "trace.txt");
            continue;
        }
        EXPECT_EQ(readFile(dir / "status.txt"), c.status) << readFile(dir / "err.txt");
        if (c.dialog) {
            EXPECT_EQ(readFile(dir / "box.txt"), "up\n")
                << "Escape brought up no exit confirmation\n"
                << readFile(dir / "trace.txt") << "the game's log:\n"
                << readFile(dir / "err.txt");
        }

        std::error_code ec;
        // No journal is left; the lock file that keeps a second copy off the folder stays.
        for (const auto& e : fs::directory_iterator(dir / "data", ec)) {
            EXPECT_TRUE(e.path().filename() == "store.sqlite" ||
                        e.path().filename() == "store.lock")
                << "beside the store: " << e.path();
        }
        engine::KeyValueStore store(dir / "data" / "store.sqlite");
        EXPECT_TRUE(store.isPersistent());
        for (const auto& [key, value] : kProgress) {
            EXPECT_EQ(store.getIntegerForKey(key, -1), value) << key;
        }
    }
}

}  // namespace
