// The real game's frame cost: the runner plays a scripted round (game_round.script)
// headless through the real scenes at several window sizes, and every frame's time, draw
// time and heap allocations on the frame-loop thread are recorded. Per scene and size it
// reports ms per frame (median and worst of the steady frames), the draw's median, the
// allocations per steady frame and the worst frame of the switch into the scene, and the
// memory the renderer keeps for its copies, its frame and its scratch.
//
//   game_frame [--runs N] [--sizes 480x800,768x1024,1920x1080] [--modes draw,plain]
//              [--script FILE --store KEY=VALUE,... --seed N]   (another station's round)
//
// Each size runs in child processes (the engine's singletons live once per process), in
// both headless modes: drawing every frame, and plain (drawing only for screenshots, as a
// headless run does by default; its draw column is then the screenshots' only). A frame's
// time is the median of its runs, the round being the same frames every time.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/DesktopRunner.hpp"
#include "desktop/NodeInspector.hpp"
#include "desktop/ProductHooks.hpp"
#include "engine/assets/Texture.hpp"
#include "engine/assets/TextureCache.hpp"
#include "engine/core/BlockAllocator.hpp"
#include "engine/core/Director.hpp"
#include "engine/platform/sdl/SdlRenderer.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/storage/KeyValueStore.hpp"
#include "support/HeapCount.hpp"

// Allocations are counted on the frame-loop thread only (the tests' counter, alive for the
// whole run there): the decoder threads' work is not the frame's.
namespace {
const HeapCount* g_heap = nullptr;
long long allocationsSoFar() { return g_heap ? g_heap->allocations() : 0; }
}  // namespace

namespace {

using Clock = std::chrono::steady_clock;

double usBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

/// Passes the frame on to the real renderer and times the draw (scene walk included).
class TimingRenderer final : public engine::Renderer {
public:
    explicit TimingRenderer(engine::Renderer& inner)
        : m_inner(inner), m_sdl(dynamic_cast<engine::SdlRenderer*>(&inner)) {}
    void beginFrame(engine::Size canvas) override {
        m_start = Clock::now();
        m_allocsAtStart = allocationsSoFar();
        m_inner.beginFrame(canvas);
    }
    void drawQuad(const engine::Texture* t, const engine::Quad& q, engine::BlendMode b,
                  const void* s) override {
        m_inner.drawQuad(t, q, b, s);
    }
    void endFrame() override {
        m_inner.endFrame();
        drawUs += usBetween(m_start, Clock::now());
        drawAllocs += allocationsSoFar() - m_allocsAtStart;
        if (m_sdl) {
            copiesMade += m_sdl->lastFrameStats().copiesMade;
            stretched += m_sdl->lastFrameStats().stretched;
            copyBytes = std::max(copyBytes, m_sdl->scaledCopyBytes());
            pageBytes = std::max(pageBytes, m_sdl->scaledCopyBudget());
            scratchBytes = std::max(scratchBytes, m_sdl->scratchBytes());
        }
    }
    void invalidateTextures() override { m_inner.invalidateTextures(); }

    double drawUs = 0;
    long long drawAllocs = 0;
    int copiesMade = 0;
    int stretched = 0;
    std::size_t copyBytes = 0;
    // over the whole run
    std::size_t pageBytes = 0;
    std::size_t scratchBytes = 0;

private:
    engine::Renderer& m_inner;
    engine::SdlRenderer* m_sdl;
    Clock::time_point m_start;
    long long m_allocsAtStart = 0;
};

// Depth-first search that looks at the node itself and at most depth levels below it. With depth 2
// that is the scene, its children and its grandchildren; with depth 0, just the node.
bool hasClass(const engine::Node& n, const char* cls, int depth) {
    if (NodeInspector::className(n) == cls) return true;
    if (depth == 0) return false;
    for (const engine::Node* c : n.getChildren()) {
        if (hasClass(*c, cls, depth - 1)) return true;
    }
    return false;
}

/// What the player sees at the end of a frame.
std::string sceneLabel(bool resultSeen) {
    auto* director = engine::Director::getInstance();
    const engine::Scene* s = director->getRunningScene();
    if (!s) return "none";
    // Tested before the scene classes, so a frame in the middle of a transition is not credited to
    // whichever scene is then the running one. report later assigns it to the scene that follows.
    if (director->isInTransition()) return "transition";
    if (hasClass(*s, "StartScene", 2)) return "title";
    // The round visits the map twice; the flag gives the second visit its own label and so its own
    // row in the table.
    if (hasClass(*s, "FT_MapScene", 2)) return resultSeen ? "map again" : "map";
    if (hasClass(*s, "FT_Reminder", 2)) return "reminder";
    if (hasClass(*s, "FT_Result", 2)) return "result";
    if (hasClass(*s, "FT_RopeSkippingScene", 2)) {
        // The panel and the countdown are looked for inside the rope scene, one level deeper than
        // the scenes themselves. If both are present, game over wins.
        if (hasClass(*s, "FT_GameOver", 3)) return "game over";
        if (hasClass(*s, "FT_CountDownLayer", 3)) return "countdown";
        return "rope round";
    }
    return "other";
}

struct FrameRecord {
    std::string label;
    double us = 0;
    double drawUs = 0;
    long long allocs = 0;
    long long drawAllocs = 0;
    int copiesMade = 0;
    int stretched = 0;
    std::size_t copyBytes = 0;
};

/// One run of the round at one size; writes "start <us> <block bytes>" and one line per frame.
int childMode(const std::string& size, const std::string& outFile, bool drawEveryFrame,
              const std::string& scriptFile, const std::string& store, const std::string& seed) {
    const HeapCount heap;
    g_heap = &heap;
    const std::string dataDir = "/tmp/ft_game_frame_" + std::to_string(getpid());
    std::filesystem::remove_all(dataDir);
    // Scripts write their screenshots to shots/ beside them: here, in the run's own folder.
    std::filesystem::create_directories(std::filesystem::path(dataDir) / "shots");
    if (::chdir(dataDir.c_str()) != 0) return 1;
    if (!store.empty()) {
        // A round of another station starts from a store that has opened it.
        engine::KeyValueStore kv(std::filesystem::path(dataDir) / "store.sqlite");
        std::stringstream list(store);
        for (std::string item; std::getline(list, item, ',');) {
            const auto eq = item.find('=');
            kv.setIntegerForKey(item.substr(0, eq), std::atoi(item.c_str() + eq + 1));
        }
        kv.flush();
    }

    std::vector<FrameRecord> frames;
    frames.reserve(4096);
    TimingRenderer* timing = nullptr;
    Clock::time_point frameStart;
    long long allocsAtStart = 0;
    double startUs = 0;
    bool resultSeen = false;
    std::size_t pictures = 0;      // the texture cache's pictures
    std::size_t pictureBytes = 0;  // the most pixels they held at once

    GameHooks hooks = productHooks();
    auto start = hooks.start;
    hooks.start = [&](int w, int h) {
        const auto t0 = Clock::now();
        start(w, h);
        startUs += usBetween(t0, Clock::now());
        auto* director = engine::Director::getInstance();
        if (!timing && director->renderer()) {
            timing = new TimingRenderer(*director->renderer());
            director->setRenderer(timing);
        }
    };
    hooks.frameBegin = [&](std::uint64_t) {
        if (timing) {
            timing->drawUs = 0;
            timing->drawAllocs = 0;
            timing->copiesMade = 0;
            timing->stretched = 0;
            timing->copyBytes = 0;
        }
        allocsAtStart = allocationsSoFar();
        frameStart = Clock::now();
    };
    hooks.frameDone = [&](std::uint64_t) {
        const auto end = Clock::now();
        FrameRecord r;
        r.us = usBetween(frameStart, end);
        r.allocs = allocationsSoFar() - allocsAtStart;
        if (timing) {
            r.drawUs = timing->drawUs;
            r.drawAllocs = timing->drawAllocs;
            r.copiesMade = timing->copiesMade;
            r.stretched = timing->stretched;
            r.copyBytes = timing->copyBytes;
        }
        // Outside the measured span: naming the scene allocates.
        r.label = sceneLabel(resultSeen);
        resultSeen = resultSeen || r.label == "result";
        if (frames.size() % 30 == 0) {
            auto& cache = engine::TextureCache::shared();
            pictures = std::max(pictures, cache.size());
            pictureBytes = std::max(pictureBytes, cache.pixelBytes());
        }
        frames.push_back(std::move(r));
        return true;
    };

    const std::string resources = std::string("--resources=") + FT_RESOURCES_DIR;
    const std::string data = "--data-dir=" + dataDir;
    const std::string script = "--script=" + scriptFile;
    // Headless runs draw only for screenshots unless told otherwise; the draw is measured.
    std::vector<std::string> args = {"fitness-trail", "--headless", "--mute", "--size", size,
                                     resources,       data,         script};
    if (drawEveryFrame) args.emplace_back("--draw-every-frame");
    if (!seed.empty()) {
        args.emplace_back("--seed");
        args.push_back(seed);
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = DesktopRunner::main(static_cast<int>(args.size()), argv.data(), hooks);
    auto* director = engine::Director::getInstance();
    if (director->renderer() == timing) director->setRenderer(nullptr);
    const std::size_t pageBytes = timing ? timing->pageBytes : 0;
    const std::size_t scratchBytes = timing ? timing->scratchBytes : 0;
    delete timing;
    if (::chdir("/") != 0) return 1;
    std::filesystem::remove_all(dataDir);
    if (rc != 0) return rc;

    std::ofstream out(outFile);
    out << "start " << startUs << ' ' << engine::BlockAllocator::shared().reservedBytes() << "\n";
    out << "memory " << pageBytes << ' ' << scratchBytes << "\n";
    out << "pictures " << pictures << ' ' << pictureBytes << "\n";
    for (const FrameRecord& r : frames) {
        out << r.us << ' ' << r.drawUs << ' ' << r.allocs << ' ' << r.drawAllocs << ' '
            << r.copiesMade << ' ' << r.stretched << ' ' << r.copyBytes << ' ' << r.label << '\n';
    }
    g_heap = nullptr;  // the counter ends with this function
    return out ? 0 : 1;
}

struct Run {
    double startUs = 0;
    std::size_t blockBytes = 0;    // what the engine's block allocator holds at the end
    std::size_t pageBytes = 0;     // the software renderer's pages for copies
    std::size_t scratchBytes = 0;  // and its scratch
    std::size_t pictures = 0;      // pictures the texture cache made
    std::size_t pictureBytes = 0;  // the most pixels they held at once, decoded or ahead
    std::vector<FrameRecord> frames;
};

bool readRun(const std::string& file, Run& run) {
    std::ifstream in(file);
    std::string word;
    if (!(in >> word >> run.startUs >> run.blockBytes) || word != "start") return false;
    if (!(in >> word >> run.pageBytes >> run.scratchBytes) || word != "memory") return false;
    if (!(in >> word >> run.pictures >> run.pictureBytes) || word != "pictures") return false;
    FrameRecord r;
    while (in >> r.us >> r.drawUs >> r.allocs >> r.drawAllocs >> r.copiesMade >> r.stretched >>
           r.copyBytes) {
        in.get();
        std::getline(in, r.label);
        run.frames.push_back(r);
    }
    return !run.frames.empty();
}

// Sorts its own copy, so the caller's frame order survives. An even count yields the upper of the
// two middle values: 1, 2, 3, 4 gives 3. Scenes without steady frames give 0.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// One table row. The allocation sum serves the mean and the maxima stand beside it;
// switchWorstFrame is a zero-based index into the round's frames.
struct SceneFigures {
    std::vector<double> steadyMs;
    std::vector<double> steadyDrawMs;
    long long steadyAllocsMax = 0;
    long long steadyDrawAllocsMax = 0;
    long long steadyAllocs = 0;
    double switchWorstMs = 0;
    std::size_t switchWorstFrame = 0;
};

/// Frames that change what is shown, the transitions and a few frames after them are the
/// switch into the next scene; the rest are steady.
constexpr std::size_t kSettleFrames = 3;

void report(const std::string& size, const std::vector<Run>& runs) {
    const Run& first = runs.front();
    const std::size_t n = first.frames.size();
    // The median time of each frame over the runs (same frames each run).
    std::vector<double> ms(n), drawMs(n);
    for (std::size_t i = 0; i < n; ++i) {
        std::vector<double> us, drawUs;
        for (const Run& r : runs) {
            if (r.frames.size() != n || r.frames[i].label != first.frames[i].label) {
                std::fprintf(stderr, "runs at %s differ at frame %zu\n", size.c_str(), i);
                continue;
            }
            us.push_back(r.frames[i].us);
            drawUs.push_back(r.frames[i].drawUs);
        }
        ms[i] = median(us) / 1000.0;
        drawMs[i] = median(drawUs) / 1000.0;
    }
    // Each frame belongs to the scene shown at its end; a transition to the scene after it.
    std::vector<std::string> scene(n);
    std::vector<bool> switching(n, false);
    std::string next = "none";
    for (std::size_t i = n; i-- > 0;) {
        if (first.frames[i].label != "transition") next = first.frames[i].label;
        scene[i] = next;
    }
    std::size_t settle = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const bool changed = i == 0 || first.frames[i].label == "transition" ||
                             first.frames[i].label != first.frames[i - 1].label;
        if (changed) settle = kSettleFrames + 1;
        switching[i] = settle > 0;
        if (settle > 0) --settle;
    }
    std::vector<std::string> order;
    std::map<std::string, SceneFigures> figures;
    for (std::size_t i = 0; i < n; ++i) {
        if (!figures.count(scene[i])) order.push_back(scene[i]);
        SceneFigures& f = figures[scene[i]];
        const FrameRecord& r = first.frames[i];
        if (switching[i]) {
            if (ms[i] > f.switchWorstMs) {
                f.switchWorstMs = ms[i];
                f.switchWorstFrame = i;
            }
        } else {
            f.steadyMs.push_back(ms[i]);
            f.steadyDrawMs.push_back(drawMs[i]);
            f.steadyAllocsMax = std::max(f.steadyAllocsMax, r.allocs);
            f.steadyDrawAllocsMax = std::max(f.steadyDrawAllocsMax, r.drawAllocs);
            f.steadyAllocs += r.allocs;
        }
    }
    std::vector<double> starts;
    for (const Run& r : runs) starts.push_back(r.startUs);
    const double startMs = median(starts) / 1000.0;

    std::size_t copyBytes = 0;
    for (const FrameRecord& r : first.frames) copyBytes = std::max(copyBytes, r.copyBytes);
    std::printf(
        "\n%s, %zu runs (start-up before the first frame %.1f ms, pre-scaled copies "
        "at most %.1f MB of a %.1f MB budget, frame and scratch %.1f MB, "
        "engine blocks %.0f KB, %zu pictures holding at most %.1f MB of pixels)\n",
        size.c_str(), runs.size(), startMs, static_cast<double>(copyBytes) / 1048576.0,
        static_cast<double>(first.pageBytes) / 1048576.0,
        static_cast<double>(first.scratchBytes) / 1048576.0,
        static_cast<double>(first.blockBytes) / 1024.0, first.pictures,
        static_cast<double>(first.pictureBytes) / 1048576.0);
    std::printf(
        "| scene      | steady frames | ms/frame median | worst | draw median | "
        "allocs/frame max (draw) | mean | worst switch frame ms (frame) |\n");
    std::printf(
        "|------------|--------------:|----------------:|------:|------------:|"
        "------------------------:|-----:|------------------------------:|\n");
    for (const std::string& name : order) {
        const SceneFigures& f = figures[name];
        const double worst =
            f.steadyMs.empty() ? 0 : *std::max_element(f.steadyMs.begin(), f.steadyMs.end());
        const double mean = f.steadyMs.empty() ? 0
                                               : static_cast<double>(f.steadyAllocs) /
                                                     static_cast<double>(f.steadyMs.size());
        std::printf(
            "| %-10s | %13zu | %15.3f | %5.2f | %11.3f | %16lld (%lld) | %4.1f | %22.2f (%zu) |\n",
            name.c_str(), f.steadyMs.size(), median(f.steadyMs), worst, median(f.steadyDrawMs),
            f.steadyAllocsMax, f.steadyDrawAllocsMax, mean, f.switchWorstMs, f.switchWorstFrame);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 8 && std::strcmp(argv[1], "child") == 0) {
        return childMode(argv[2], argv[3], std::strcmp(argv[4], "draw") == 0, argv[5],
                         std::strcmp(argv[6], "-") == 0 ? "" : argv[6],
                         std::strcmp(argv[7], "-") == 0 ? "" : argv[7]);
    }
    std::string scriptFile = FT_BENCH_SCRIPT, store = "-", seed = "-";
    int runs = 5;
    std::string sizes = "480x800,768x1024,1920x1080";
    std::string modes = "draw,plain";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--sizes") == 0 && i + 1 < argc) {
            sizes = argv[++i];
        } else if (std::strcmp(argv[i], "--modes") == 0 && i + 1 < argc) {
            modes = argv[++i];
        } else if (std::strcmp(argv[i], "--script") == 0 && i + 1 < argc) {
            scriptFile = std::filesystem::absolute(argv[++i]).string();
        } else if (std::strcmp(argv[i], "--store") == 0 && i + 1 < argc) {
            store = argv[++i];
        } else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
            seed = argv[++i];
        } else {
            std::fprintf(
                stderr,
                "usage: %s [--runs N] [--sizes WxH,...] [--modes draw,plain] [--script FILE "
                "--store K=V,... --seed N]\n",
                argv[0]);
            return 2;
        }
    }
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::stringstream modeList(modes);
    std::string mode;
    while (std::getline(modeList, mode, ',')) {
        std::stringstream list(sizes);
        std::string size;
        while (std::getline(list, size, ',')) {
            std::vector<Run> done;
            for (int k = 0; k < runs; ++k) {
                const std::string out = "/tmp/ft_game_frame_" + std::to_string(getpid()) + ".txt";
                const std::string cmd = "'" + self + "' child " + size + " " + out + " " + mode +
                                        " '" + scriptFile + "' '" + store + "' '" + seed +
                                        "' >/dev/null 2>&1";
                Run run;
                if (std::system(cmd.c_str()) != 0 || !readRun(out, run)) {
                    std::fprintf(stderr, "the round at %s failed\n", size.c_str());
                    return 1;
                }
                std::filesystem::remove(out);
                done.push_back(std::move(run));
            }
            report(size + (mode == "draw" ? ", drawing every frame" : ", plain headless"), done);
        }
    }
    return 0;
}
