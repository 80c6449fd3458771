// Where the frame-loop thread allocates: the runner plays a script headless and every heap
// allocation made inside a frame is recorded with its call stack. The stacks of steady
// frames (not a switch between scenes nor the few frames after one) are printed grouped by
// scene, most frequent first, with the frames they happened on.
//
//   alloc_trace --script FILE [--size WxH] [--store KEY=VALUE,...] [--seed N] [--all]
//               [--skip WORD,...] [--frames N] [--plain]
//
// --store starts from a store holding those integers (a station opened, say); --all lists
// the switch frames' allocations too; --skip leaves out the stacks passing through a
// function whose name holds one of the words (SdlRenderer::,ImageDecoder:: to see the
// logic alone); --frames is how many frame numbers each stack lists; --plain runs without
// --draw-every-frame, as a plain headless run draws (only for its screenshots). Build it with debug
// information (RelWithDebInfo) for readable stacks.

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/DesktopRunner.hpp"
#include "desktop/NodeInspector.hpp"
#include "desktop/ProductHooks.hpp"
#include "engine/core/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/storage/KeyValueStore.hpp"

namespace {

// Addresses kept per stack. Callers further out than this are cut off, so two allocations that
// differ only beyond the twentieth address fall into one group.
constexpr int kDepth = 20;

// Fixed size with no owning members, so filling one never touches the heap that is being watched.
// Entries of stack from depth onwards are left uninitialised.
struct Record {
    std::uint64_t frame;
    std::size_t bytes;
    int depth;
    std::array<void*, kDepth> stack;
};

// Raw storage for kCapacity records, obtained in main before the first frame. It is null until
// then, and note() keeps away from it because g_inFrame is still false.
Record* g_records = nullptr;
std::size_t g_count = 0;
// 1048576 records, at 184 bytes each on a 64-bit build about 193 MB. Once full, further
// allocations are neither stored nor counted, so a printed total of exactly this number means the
// trace was cut short.
constexpr std::size_t kCapacity = 1u << 20;
bool g_inFrame = false;
std::uint64_t g_frame = 0;
// Set in main for the duration of the run. Other threads see their own copy, which stays false, so
// a single thread writes g_records and g_count and they need no lock.
thread_local bool t_frameThread = false;
// Guards against re-entry: if backtrace() allocates, the replaced malloc calls note() again, which
// would otherwise recurse and record the tracer itself.
thread_local bool t_busy = false;

// Called by each replaced allocator before the real one, so a request that then fails is recorded
// as well. Nothing in here may allocate outside the t_busy span.
void note(std::size_t bytes) {
    if (!t_frameThread || !g_inFrame || t_busy || g_count >= kCapacity) return;
    t_busy = true;
    Record& r = g_records[g_count++];
    r.frame = g_frame;
    r.bytes = bytes;
    r.depth = backtrace(r.stack.data(), kDepth);
    t_busy = false;
}

}  // namespace

extern "C" {
// glibc's own entry points behind the public names. The replacements below must forward to these,
// as calling malloc from malloc would never end.
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);

// A definition in the executable takes precedence over the C library's, so allocations by shared
// libraries arrive here too, including those of the standard operator new. free is not replaced:
// the blocks still come from glibc's heap and go back to it.
void* malloc(std::size_t n) {
    note(n);
    return __libc_malloc(n);
}
void* calloc(std::size_t a, std::size_t b) {
    note(a * b);
    return __libc_calloc(a, b);
}
// Counts as a new allocation of the full new size, not of the growth: going from 100 to 150 bytes
// adds 150.
void* realloc(void* p, std::size_t n) {
    note(n);
    return __libc_realloc(p, n);
}
void* memalign(std::size_t a, std::size_t n) {
    note(n);
    return __libc_memalign(a, n);
}
void* aligned_alloc(std::size_t a, std::size_t n) {
    note(n);
    return __libc_memalign(a, n);
}
int posix_memalign(void** out, std::size_t a, std::size_t n) {
    note(n);
    *out = __libc_memalign(a, n);
    return *out ? 0 : ENOMEM;
}
}

namespace {

// Depth-first search in which depth is the number of levels below n still to visit: 0 tests n
// alone, 3 reaches down to its great-grandchildren.
bool hasClass(const engine::Node& n, const char* cls, int depth) {
    if (NodeInspector::className(n) == cls) return true;
    if (depth == 0) return false;
    for (const engine::Node* c : n.getChildren()) {
        if (hasClass(*c, cls, depth - 1)) return true;
    }
    return false;
}

/// The scene's layer classes and its overlays: changes whenever what is shown switches.
std::string sceneLabel() {
    auto* director = engine::Director::getInstance();
    const engine::Scene* s = director->getRunningScene();
    if (!s) return "none";
    // main later assigns frames with this label to the scene that follows them, so the word must
    // stay the same in both places.
    if (director->isInTransition()) return "transition";
    std::string label;
    // Direct children only, in their current order: a scene holding A and B gives "A+B". A
    // reordering therefore counts as a change of label too.
    for (const engine::Node* c : s->getChildren()) {
        if (!label.empty()) label += "+";
        label += NodeInspector::className(*c);
    }
    // Overlays can sit deeper than the direct children, hence the search. The fixed order of this
    // list gives the same set of overlays the same text.
    for (const char* overlay : {"FT_GameOver", "FT_CountDownLayer", "FT_PauseLayer"}) {
        if (hasClass(*s, overlay, 3)) label += std::string(" [") + overlay + "]";
    }
    return label;
}

// Finds the module holding the address, then asks addr2line for the function and source line at
// that offset. It starts a process per call, so main caches the results and calls it only after
// the run.
std::string symbolize(void* address) {
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname) return "?";
    // The return address points after the call; one byte back lands inside it.
    const auto pc = reinterpret_cast<std::uintptr_t>(address) - 1;
    // addr2line wants the offset within the module, not the run-time address: with a load base of
    // 0x7f0000000000, pc 0x7f0000002123 becomes 0x2123.
    const auto base = reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    char cmd[1024];
    // With -f each location is preceded by its function's name, and -i adds the callers it was
    // inlined into, so one address can yield several pairs of lines.
    std::snprintf(cmd, sizeof cmd, "addr2line -C -f -i -e '%s' 0x%lx 2>/dev/null", info.dli_fname,
                  static_cast<unsigned long>(pc - base));
    std::string out;
    if (FILE* p = popen(cmd, "r")) {
        char line[2048];
        int n = 0;
        while (std::fgets(line, sizeof line, p)) {
            std::string s = line;
            if (!s.empty() && s.back() == '\n') s.pop_back();
            // Function and file:line alternate; inlined frames come first.
            if (n % 2 == 0) {
                // main splits the text at the newline and strips everything up to the arrow, so
                // this separator and that parsing must change together.
                if (!out.empty()) out += "\n      <- ";
                out += s.substr(0, 140);
            } else {
                // Our own files relative to the source tree, marked so the summary finds them.
                const std::string_view root = FT_SOURCE_DIR "/";
                const auto at = s.find(root);
                out += at == std::string::npos ? "  " + s : "  @" + s.substr(at + root.size());
            }
            ++n;
        }
        pclose(p);
    }
    if (out.empty() || out.rfind("??", 0) == 0) {
        if (info.dli_sname) {
            int status = 0;
            // The demangled text comes from malloc, hence the free deleter. A name that is not a
            // mangled C++ one gives a non-zero status and is used as it is.
            std::unique_ptr<char, void (*)(void*)> d(
                abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status), std::free);
            return std::string(status == 0 ? d.get() : info.dli_sname).substr(0, 140);
        }
        return std::filesystem::path(info.dli_fname).filename().string();
    }
    return out;
}

// Tells allocator and container plumbing from a frame worth showing. It is a plain substring test
// on function and location together, so a path containing "malloc" matches as well. Frames of our
// own sources are not put through it.
bool boring(const std::string& s) {
    for (const char* w :
         {"operator new", "note(", "malloc", "calloc", "realloc", "memalign",
          "__gnu_cxx::new_allocator", "std::__new_allocator", "std::allocator_traits",
          "std::_Vector_base", "std::__cxx11::basic_string<", "_M_create",
          "std::_Function_base::_Base_manager"}) {
        if (s.find(w) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::string script, size = "480x800", store, seed;
    bool all = false;
    bool plain = false;
    int shown = 12;
    std::vector<std::string> skip;
    // An option that lacks its value fails the i + 1 test and ends in the usage message like an
    // unknown one.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--script" && i + 1 < argc)
            script = argv[++i];
        else if (a == "--size" && i + 1 < argc)
            size = argv[++i];
        else if (a == "--store" && i + 1 < argc)
            store = argv[++i];
        else if (a == "--seed" && i + 1 < argc)
            seed = argv[++i];
        else if (a == "--frames" && i + 1 < argc)
            shown = std::atoi(argv[++i]);
        else if (a == "--all")
            all = true;
        else if (a == "--plain")
            plain = true;
        else if (a == "--skip" && i + 1 < argc) {
            std::stringstream words(argv[++i]);
            for (std::string w; std::getline(words, w, ',');) skip.push_back(w);
        } else {
            std::fprintf(stderr,
                         "usage: %s --script FILE [--size WxH] [--store K=V,...] [--seed N] "
                         "[--all] [--plain]\n",
                         argv[0]);
            return 2;
        }
    }
    if (script.empty()) return 2;
    script = std::filesystem::absolute(script).string();
    g_records = static_cast<Record*>(__libc_malloc(sizeof(Record) * kCapacity));
    void* warm[2];
    backtrace(warm, 2);  // loads the unwinder, which allocates, before anything is counted

    // The process id keeps simultaneous runs apart; leftovers under a reused id are cleared first
    // so that the run starts from a known store.
    const std::string dataDir = "/tmp/ft_alloc_trace_" + std::to_string(getpid());
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    if (!store.empty()) {
        // Written and closed in this block, before the runner starts on the same data directory.
        // The item "a=5" has its '=' at 1, giving key "a" and value 5.
        engine::KeyValueStore kv(std::filesystem::path(dataDir) / "store.sqlite");
        std::stringstream list(store);
        std::string item;
        while (std::getline(list, item, ',')) {
            const auto eq = item.find('=');
            kv.setIntegerForKey(item.substr(0, eq), std::atoi(item.c_str() + eq + 1));
        }
        kv.flush();
    }

    // One label per finished frame, so the index is the frame number that frameBegin received.
    std::vector<std::string> labels;
    labels.reserve(1 << 16);
    GameHooks hooks = productHooks();
    hooks.frameBegin = [&](std::uint64_t f) {
        g_frame = f;
        g_inFrame = true;
    };
    hooks.frameDone = [&](std::uint64_t) {
        // Recording must stop before sceneLabel(), whose strings would otherwise show up as
        // allocations of the frame.
        g_inFrame = false;
        labels.push_back(sceneLabel());
        return true;
    };
    // DesktopRunner::main is called from this thread and the hooks run during it, so this is the
    // thread to mark.
    t_frameThread = true;
    std::vector<std::string> args = {"fitness-trail",
                                     "--headless",
                                     "--mute",
                                     "--size",
                                     size,
                                     std::string("--resources=") + FT_RESOURCES_DIR,
                                     "--data-dir=" + dataDir,
                                     "--script=" + script};
    if (!plain) args.push_back("--draw-every-frame");
    if (!seed.empty()) {
        args.push_back("--seed");
        args.push_back(seed);
    }
    std::vector<char*> argv2;
    // The pointers refer into the strings of args, so args must not be changed after this loop.
    // The closing null is not part of the count passed on.
    for (std::string& a : args) argv2.push_back(a.data());
    argv2.push_back(nullptr);
    const int rc = DesktopRunner::main(static_cast<int>(args.size()), argv2.data(), hooks);
    // Turned off at once, since g_inFrame may still be true if the run ended inside a frame and
    // the report below allocates heavily.
    t_frameThread = false;
    std::filesystem::remove_all(dataDir);
    std::fprintf(stderr, "runner exit %d, %zu frames, %zu allocations\n", rc, labels.size(),
                 g_count);

    // Switch frames: a transition, a change of label, and the 3 frames after.
    const std::size_t n = labels.size();
    std::vector<bool> switching(n, false);
    std::vector<std::string> scene(n);
    std::string next = "none";
    // Walks backwards so that a transition takes the name of the scene after it: A, transition,
    // transition, B becomes A, B, B, B. Transitions at the very end have no successor and become
    // "none".
    for (std::size_t i = n; i-- > 0;) {
        if (labels[i] != "transition") next = labels[i];
        scene[i] = next;
    }
    int settle = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // 4 covers the changed frame and three more: a change at frame 10 marks 10 to 13, and 14
        // is steady again. Each transition frame restarts the count.
        if (i == 0 || labels[i] == "transition" || labels[i] != labels[i - 1]) settle = 4;
        switching[i] = settle > 0;
        if (settle > 0) --settle;
    }

    // frames has one entry per allocation, so a frame number repeats if the stack allocated
    // several times in it, and the size of the list is the allocation count.
    struct Group {
        std::vector<std::uint64_t> frames;
        std::size_t bytes = 0;
        const Record* sample = nullptr;
    };
    // scene -> stack -> group
    std::map<std::string, std::map<std::vector<void*>, Group>> groups;
    std::map<std::string, std::size_t> perScene;
    for (std::size_t k = 0; k < g_count; ++k) {
        const Record& r = g_records[k];
        // frameBegin gets the frames run so far: the frame's index.
        const std::size_t i = r.frame;
        // A frame that began but never reached frameDone has no label, so its records are left
        // out.
        if (i >= n) continue;
        if (switching[i] && !all) continue;
        const std::string key = scene[i] + (switching[i] ? " (switch)" : "");
        // Entry 0 is the tracer's own frame, where backtrace() was called, and says nothing about
        // the caller.
        std::vector<void*> stack(r.stack.begin() + 1, r.stack.begin() + r.depth);
        Group& g = groups[key][stack];
        g.frames.push_back(r.frame);
        g.bytes += r.bytes;
        g.sample = &r;
        ++perScene[key];
    }
    std::map<void*, std::string> names;
    // The returned reference stays valid while more names are added, because a std::map does not
    // move its elements on insertion.
    auto name = [&](void* a) -> const std::string& {
        auto it = names.find(a);
        if (it == names.end()) it = names.emplace(a, symbolize(a)).first;
        return it->second;
    };
    for (auto& [key, stacks] : groups) {
        std::printf("\n=== %s: %zu allocations in steady frames\n", key.c_str(), perScene[key]);
        std::vector<std::pair<const std::vector<void*>*, const Group*>> order;
        std::size_t skipped = 0;
        for (auto& [s, g] : stacks) {
            bool drop = false;
            // One match anywhere in the stack drops the whole group. Names hold inlined functions
            // and file paths, so a word can match those too.
            for (void* a : s) {
                for (const std::string& w : skip)
                    drop = drop || name(a).find(w) != std::string::npos;
            }
            if (drop)
                skipped += g.frames.size();
            else
                order.emplace_back(&s, &g);
        }
        std::printf("   (%zu of them skipped)\n", skipped);
        std::sort(order.begin(), order.end(), [](auto& a, auto& b) {
            return a.second->frames.size() > b.second->frames.size();
        });
        for (auto& [s, g] : order) {
            std::printf("-- %zu x (%zu bytes total), frames", g->frames.size(), g->bytes);
            for (std::size_t j = 0; j < g->frames.size() && j < static_cast<std::size_t>(shown);
                 ++j)
                std::printf(" %llu", static_cast<unsigned long long>(g->frames[j]));
            if (g->frames.size() > static_cast<std::size_t>(shown)) std::printf(" ...");
            std::printf("\n");
            // One line: the first outside frame, then our own frames, innermost first.
            std::string line;
            int ours = 0;
            bool first = true;
            for (void* a : *s) {
                const std::string& nm = name(a);
                std::stringstream parts(nm);
                // One address may hold several inlined functions, one to a line, innermost first.
                for (std::string part; std::getline(parts, part);) {
                    const auto arrow = part.find("<- ");
                    if (arrow != std::string::npos) part = part.substr(arrow + 3);
                    while (!part.empty() && part.front() == ' ') part.erase(0, 1);
                    const bool own = part.find("  @") != std::string::npos;
                    // From "void ns::f(int)  @a/b.cpp:7" the cut at the parenthesis and then after
                    // the last space leaves "ns::f", and the location after the double space
                    // shrinks to "b.cpp:7".
                    const auto paren = part.find('(');
                    const auto at = part.rfind("  ");
                    std::string shortName = part.substr(0, paren);
                    if (const auto sp = shortName.rfind(' '); sp != std::string::npos)
                        shortName = shortName.substr(sp + 1);
                    std::string where = at == std::string::npos ? "" : part.substr(at + 2);
                    if (const auto sl = where.rfind('/'); sl != std::string::npos)
                        where = where.substr(sl + 1);
                    if (own) {
                        // Leaves the parts of this address only; the walk goes on with the next
                        // one.
                        if (shortName.find("DesktopRunner::") != std::string::npos) break;
                        if (!where.empty() && where.front() == '@') where.erase(0, 1);
                        line += (line.empty() ? "" : " < ") + shortName + "@" + where;
                        ++ours;
                    } else if (first && !boring(part)) {
                        line += shortName + " ";
                        first = false;
                    }
                }
                // Tested after a whole address, so inlined functions can take the line past six.
                if (ours >= 6) break;
            }
            std::printf("    %s\n", line.c_str());
        }
    }
    return rc;
}
