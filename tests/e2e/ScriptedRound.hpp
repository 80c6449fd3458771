#pragma once

// Shared by the end-to-end rounds that the real runner plays from a script: a store laid
// out as earlier stations would have left it, one headless run per screen size, and
// reading the state dumps the script writes.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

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

namespace test::e2e {

using nlohmann::json;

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

/// The visible nodes among showing().
inline std::vector<const json*> visibleShowing(const json& tree, const std::string& image) {
    std::vector<const json*> out;
    for (const json* n : showing(tree, image)) {
        if (n->value("visible", false)) out.push_back(n);
    }
    return out;
}

inline bool hasClass(const json& tree, const std::string& cls) {
    bool found = false;
    walk(tree, [&](const json& n) { found |= n.value("class", "") == cls; });
    return found;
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

/// A fresh store file holding `progress`, in the layout the game's store reads.
inline bool writeStore(const std::filesystem::path& file,
                       std::span<const std::pair<const char*, int>> progress) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    bool ok = sqlite3_exec(db, "CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER) WITHOUT ROWID",
                           nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* insert = nullptr;
    ok = ok &&
         sqlite3_prepare_v2(db, "INSERT INTO kv VALUES(?, ?)", -1, &insert, nullptr) == SQLITE_OK;
    for (const auto& [key, value] : progress) {
        if (!ok) break;
        sqlite3_bind_text(insert, 1, key, -1, SQLITE_STATIC);
        sqlite3_bind_int(insert, 2, value);
        ok = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return ok;
}

/// Plays `script` headless at `size` ("480x800") in `dir` (emptied first), on a store
/// holding `progress`; the script's relative paths land in `dir`. Returns the runner's
/// exit code, or -1 when it could not be run.
inline int playScript(const std::filesystem::path& dir, const char* size, const char* runner,
                      const char* resources, const char* script,
                      std::span<const std::pair<const char*, int>> progress) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "shots");
    std::filesystem::create_directories(dir / "data");
    if (!writeStore(dir / "data" / "store.sqlite", progress)) return -1;
    const std::string cmd = "cd '" + dir.string() + "' && '" + runner +
                            "' --headless --mute --size " + size + " --resources '" + resources +
                            "' --data-dir data --script '" + script + "' >out.txt 2>err.txt";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// A dump the script wrote in `dir`, or an empty object (and a failure) when it is missing.
inline json readDump(const std::filesystem::path& dir, const std::string& name) {
    std::ifstream in(dir / name);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    EXPECT_FALSE(text.empty()) << name << " was not written; see " << (dir / "err.txt");
    return text.empty() ? json::object() : json::parse(text);
}

}  // namespace test::e2e
