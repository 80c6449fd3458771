// How much faster than real time a whole headless round of rope skipping runs, from
// launch to the map after the result: the title, the map, the reminder, the countdown, 30
// seconds of play with 13 jumps, the game-over panel, the result and the map again (2550
// frames, 42.5 seconds of game time). Each run starts from a fresh store in a child process.
//
//   rope_round_speed [runs]
//
// Three figures, medians over the runs:
//   in-process  from the runner's start to its end, inside a process whose libraries are
//               already loaded (what the game costs);
//   process     the whole `fitness-trail` process, as a shell would start it (adds exec
//               and loading some 80 shared libraries);
//   drawing     the in-process figure with every frame drawn, as headless runs did before
//               they drew only for screenshots.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "desktop/DesktopRunner.hpp"
#include "desktop/ProductHooks.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kGameSeconds = 2550.0 / 60.0;

constexpr const char* kScript = R"(40 tap-image start1.png
90 tap-image anniu2.png
150 tap-image next1.png
365 tap-image jump1.png
439 tap-image jump1.png
513 tap-image jump1.png
587 tap-image jump1.png
661 tap-image jump1.png
735 tap-image jump1.png
809 tap-image jump1.png
883 tap-image jump1.png
957 tap-image jump1.png
1031 tap-image jump1.png
1105 tap-image jump1.png
1179 tap-image jump1.png
1253 tap-image jump1.png
2175 tap-image ok1.png
2490 tap-image done1.png
2550 quit
)";

/// A folder for the runs' stores: in memory where the machine has one, so the figure is
/// the game's and not the disk's flushes.
fs::path scratch() {
    std::error_code ec;
    if (fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) {
        return fs::path("/dev/shm") / ("ft_rope_speed_" + std::to_string(::getpid()));
    }
    return fs::temp_directory_path() / ("ft_rope_speed_" + std::to_string(::getpid()));
}

std::vector<std::string> runnerArgs(const fs::path& dir, bool drawEveryFrame) {
    std::vector<std::string> a = {"--headless",  "--mute",
                                  "--resources", FT_RESOURCES_DIR,
                                  "--data-dir",  (dir / "data").string(),
                                  "--script",    (dir / "rope.script").string()};
    if (drawEveryFrame) a.emplace_back("--draw-every-frame");
    return a;
}

/// Child: runs the round in this process and reports its seconds on the pipe.
[[noreturn]] void child(int fd, const fs::path& dir, bool drawEveryFrame) {
    std::vector<std::string> args = runnerArgs(dir, drawEveryFrame);
    args.insert(args.begin(), "fitness-trail");
    std::vector<char*> argv;
    for (auto& s : args) argv.push_back(s.data());
    argv.push_back(nullptr);
    const auto t0 = Clock::now();
    const int rc = DesktopRunner::main(static_cast<int>(args.size()), argv.data(), productHooks());
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    const double out = rc == 0 ? s : -1.0;
    const ssize_t n = ::write(fd, &out, sizeof out);
    ::_exit(n == sizeof out ? 0 : 1);
}

double inProcess(const fs::path& dir, bool drawEveryFrame) {
    fs::remove_all(dir / "data");
    int p[2];
    if (::pipe(p) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(p[0]);
        // The runner's messages are not the benchmark's.
        if (std::freopen("/dev/null", "w", stderr) == nullptr) ::_exit(1);
        child(p[1], dir, drawEveryFrame);
    }
    ::close(p[1]);
    double s = -1;
    if (::read(p[0], &s, sizeof s) != sizeof s) s = -1;
    ::close(p[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return s;
}

double wholeProcess(const fs::path& dir) {
    fs::remove_all(dir / "data");
    std::string cmd = "'" FT_RUNNER_BINARY "'";
    for (const auto& a : runnerArgs(dir, false)) cmd += " '" + a + "'";
    cmd += " >/dev/null 2>&1";
    const auto t0 = Clock::now();
    const int rc = std::system(cmd.c_str());
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    return rc == 0 ? s : -1;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void report(const char* what, const std::vector<double>& runs) {
    const double m = median(runs);
    std::printf("%-11s %8.2f ms  %7.0f times real time\n", what, m * 1000.0, kGameSeconds / m);
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const fs::path dir = scratch();
    fs::create_directories(dir);
    std::ofstream(dir / "rope.script") << kScript;
    std::vector<double> fast;
    std::vector<double> process;
    std::vector<double> drawing;
    inProcess(dir, false);  // warms the file cache
    for (int i = 0; i < runs; ++i) {
        fast.push_back(inProcess(dir, false));
        process.push_back(wholeProcess(dir));
        if (i < std::max(1, runs / 3)) drawing.push_back(inProcess(dir, true));
    }
    fs::remove_all(dir);
    for (const auto* v : {&fast, &process, &drawing}) {
        if (std::find(v->begin(), v->end(), -1.0) != v->end()) {
            std::fprintf(stderr, "a run failed\n");
            return 1;
        }
    }
    std::printf("a headless rope round from launch, %.1f s of game time, %d runs:\n", kGameSeconds,
                runs);
    report("in-process", fast);
    report("process", process);
    report("drawing", drawing);
    return 0;
}
