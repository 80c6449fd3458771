#pragma once

// Shared by the end-to-end rounds that the real runner plays: a store laid out as earlier
// stations would have left it, a headless run from a script, and reading the state dumps
// it writes. The rounds are built by ft_round_e2e_test (tests/e2e/tests.cmake), which
// defines FT_GAME_RUNNER and FT_RESOURCES_DIR for them.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/storage/KeyValueStore.hpp"

namespace test::e2e {

using nlohmann::json;

/// Keys and values of a store as earlier rounds would have left it.
using Progress = std::span<const std::pair<const char*, int>>;

inline std::string lastPart(const std::string& name) { return name.substr(name.rfind('/') + 1); }

inline void walk(const json& node, const std::function<void(const json&)>& f) {
    f(node);
    if (const auto c = node.find("children"); c != node.end()) {
        for (const json& child : *c) walk(child, f);
    }
}

/// Nodes of a dump's tree that show `image` (compared by its last path part), visible or
/// not: the dump lists hidden nodes too.
inline std::vector<const json*> showing(const json& tree, const std::string& image) {
    std::vector<const json*> out;
    walk(tree, [&](const json& n) {
        if (n.contains("image") && lastPart(n["image"].get<std::string>()) == image) {
            out.push_back(&n);
        }
    });
    return out;
}

/// The first node showing `image`, depth first, or null.
inline const json* firstShowing(const json& tree, const std::string& image) {
    const auto found = showing(tree, image);
    return found.empty() ? nullptr : found[0];
}

/// The visible nodes among showing().
inline std::vector<const json*> visibleShowing(const json& tree, const std::string& image) {
    std::vector<const json*> out;
    for (const json* n : showing(tree, image)) {
        if (n->value("visible", false)) out.push_back(n);
    }
    return out;
}

/// The one node showing `image`; a failure, and an empty object, when there is not
/// exactly one.
inline const json& only(const json& tree, const std::string& image) {
    static const json none = json::object();
    const auto found = showing(tree, image);
    EXPECT_EQ(found.size(), 1u) << image;
    return found.size() == 1 ? *found[0] : none;
}

/// The first node of a class, depth first, or null.
inline const json* firstOf(const json& tree, const std::string& cls) {
    const json* found = nullptr;
    walk(tree, [&](const json& n) {
        if (!found && n.value("class", "") == cls) found = &n;
    });
    return found;
}

inline bool hasClass(const json& tree, const std::string& cls) {
    return firstOf(tree, cls) != nullptr;
}

/// The map's station button whose picture is `image`, or null.
inline const json* stationShowing(const json& tree, const std::string& image) {
    const json* station = nullptr;
    walk(tree, [&](const json& n) {
        if (n.value("class", "") != "MenuItemImage") return;
        for (const json& c : n["children"]) {
            if (lastPart(c.value("image", "")) == image) station = &n;
        }
    });
    return station;
}

/// Text of the digit labels below `node` whose glyphs are `prefix` + digit + ".png".
inline std::string digits(const json& node, const std::string& prefix) {
    std::string text;
    walk(node, [&](const json& n) {
        if (!n.contains("image")) return;
        const std::string name = lastPart(n["image"].get<std::string>());
        if (name.size() == prefix.size() + 5 && name.starts_with(prefix))
            text += name[prefix.size()];
    });
    return text;
}

/// A button of a dump: whether it takes presses, and the picture it shows.
struct ButtonView {
    bool enabled = false;
    std::string shown;
};

/// The lock-item buttons tagged `firstTag` to `firstTag + count - 1`, in tag order.
inline std::vector<ButtonView> buttonsByTag(const json& tree, int firstTag, int count) {
    std::vector<ButtonView> out(static_cast<std::size_t>(count));
    walk(tree, [&](const json& n) {
        const int tag = n.value("tag", -1);
        if (n.value("class", "") != "SHMenuLockItemImage" || tag < firstTag ||
            tag >= firstTag + count)
            return;
        ButtonView& v = out[static_cast<std::size_t>(tag - firstTag)];
        v.enabled = n.value("enabled", false);
        for (const json& c : n["children"]) {
            if (c.value("visible", false)) v.shown = lastPart(c.value("image", ""));
        }
    });
    return out;
}

/// The top scene of a dump, as the text of its children's class list.
inline std::string topScene(const json& d) {
    return d["scenes"].empty() ? "" : d["scenes"].back().dump();
}

/// The frames on which a dump's audio log played the effect `file`, in order.
inline std::vector<int> effectFrames(const json& d, const std::string& file) {
    std::vector<int> frames;
    for (const json& e : d["audio"]) {
        if (e.value("call", "") == "playEffect" && e.value("file", "") == file) {
            frames.push_back(e.value("frame", -1));
        }
    }
    return frames;
}

/// A fresh store file holding `progress`, written by the game's own store.
inline bool writeStore(const std::filesystem::path& file, Progress progress) {
    std::filesystem::remove(file);
    engine::KeyValueStore store(file);
    for (const auto& [key, value] : progress) store.setIntegerForKey(key, value);
    return store.isPersistent() && store.flush();
}

/// How the real runner plays a round headless.
struct ScriptRun {
    /// The script file; the commands' relative paths are taken from the run's folder.
    const char* script = nullptr;
    /// "480x800" and the like; null for the runner's default screen.
    const char* size = nullptr;
    /// The store the round starts from; empty for a first start with no store at all.
    Progress progress = {};
    /// The random seed; null for the runner's default.
    const char* seed = nullptr;
    const char* resources = FT_RESOURCES_DIR;
    const char* runner = FT_GAME_RUNNER;
};

/// Runs `run` in `dir` as it stands, its output in out.txt and err.txt there, its store in
/// data/. Returns the runner's exit code, or -1 when it could not be run.
inline int runScript(const std::filesystem::path& dir, const ScriptRun& run) {
    std::string cmd = "cd '" + dir.string() + "' && '" + run.runner + "' --headless --mute";
    if (run.seed) cmd += std::string(" --seed ") + run.seed;
    if (run.size) cmd += std::string(" --size ") + run.size;
    cmd += std::string(" --resources '") + run.resources + "' --data-dir data --script '" +
           run.script + "' >out.txt 2>err.txt";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// Plays `run` in `dir`, emptied first, with an empty shots/ folder for its screenshots
/// and a store holding its progress. Returns the runner's exit code, or -1 when it could
/// not be run.
inline int playScript(const std::filesystem::path& dir, const ScriptRun& run) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "shots");
    if (!run.progress.empty() && !writeStore(dir / "data" / "store.sqlite", run.progress)) {
        return -1;
    }
    return runScript(dir, run);
}

/// Plays `run` once at each of `sizes`, in `root`/<size>, as playScript(); the exit codes in
/// the order of `sizes`.
inline std::vector<int> playAtSizes(const std::filesystem::path& root,
                                    std::span<const char* const> sizes, ScriptRun run) {
    std::vector<int> codes;
    for (const char* size : sizes) {
        run.size = size;
        codes.push_back(playScript(root / size, run));
    }
    return codes;
}

/// A whole file ("" when it cannot be read).
inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

/// A window size ("480x800") as a test's name ("480_800").
inline std::string sizeName(const ::testing::TestParamInfo<const char*>& size) {
    std::string name = size.param;
    std::replace(name.begin(), name.end(), 'x', '_');
    return name;
}

/// A dump the script wrote in `dir`, or an empty object (and a failure) when it is missing.
inline json readDump(const std::filesystem::path& dir, const std::string& name) {
    const std::string text = readFile(dir / name);
    EXPECT_FALSE(text.empty()) << name << " was not written; see " << (dir / "err.txt");
    return text.empty() ? json::object() : json::parse(text);
}

}  // namespace test::e2e
