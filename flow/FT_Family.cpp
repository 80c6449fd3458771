/*
 * Keeps the children who share the device, their settings and their separate progress in one
 * store. The progress of the active child lives in the ordinary kv table, so game code needs no
 * notion of children; that of the others is parked in child_kv, and switchTo() swaps the two.
 * Reading creates no tables: until the first write, a store without a family reads as one default
 * child. Writes put familyStart() ahead of their own statements, so the tables and the first child
 * exist by then.
 */
#include "flow/FT_Family.hpp"

#include <algorithm>
#include <cstdint>

#include "engine/storage/KeyValueStore.hpp"

namespace {

engine::KeyValueStore& store() { return engine::KeyValueStore::shared(); }

// The device's counters (the ad facade's pacing, the host's saved pictures) belong to no
// child: they stay in the key-value table whoever plays.
constexpr const char* kDeviceKey1 = "FITNESS_GAME_LOAD_AD_TIMES";
constexpr const char* kDeviceKey2 = "CAKE_PICTURE";

constexpr const char* kCreateChildren =
    "CREATE TABLE IF NOT EXISTS family_child("
    "id INTEGER PRIMARY KEY, name TEXT NOT NULL, face INTEGER NOT NULL, "
    "sound INTEGER NOT NULL, daily_limit INTEGER NOT NULL, gentle INTEGER NOT NULL)";
// The check on id allows a single row, so there is one active child at most.
constexpr const char* kCreateState =
    "CREATE TABLE IF NOT EXISTS family_state("
    "id INTEGER PRIMARY KEY CHECK(id = 1), active INTEGER NOT NULL)";
constexpr const char* kCreateParked =
    "CREATE TABLE IF NOT EXISTS child_kv("
    "child INTEGER NOT NULL, key TEXT NOT NULL, value INTEGER NOT NULL, "
    "PRIMARY KEY(child, key)) WITHOUT ROWID";

// Asked before the family tables are read, since they are missing until something is first
// written.
bool tableExists(const char* name) {
    bool found = false;
    store().query("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1",
                  std::vector<engine::StoreParam>{std::string_view(name)},
                  [&](std::span<const engine::StoreCell>) { found = true; });
    return found;
}

std::int64_t asInt(const engine::StoreCell& cell) {
    if (const auto* v = std::get_if<std::int64_t>(&cell)) return *v;
    return 0;
}

std::string asText(const engine::StoreCell& cell) {
    if (const auto* v = std::get_if<std::string>(&cell)) return *v;
    return {};
}

// Clamps before narrowing: a stored 4294967297 becomes the last face instead of wrapping round to
// 1.
int clampedFace(std::int64_t face) {
    return static_cast<int>(std::clamp<std::int64_t>(face, 0, FT_Family::kFaceCount - 1));
}

int cleanLimit(int minutes) {
    // Only the choices the page offers; anything else (an edited store) is off.
    for (int allowed : {15, 30, 45, 60}) {
        if (minutes == allowed) return minutes;
    }
    return 0;
}

// Must match the row familyStart() inserts (empty name, face 0, sound on, no limit, not gentle),
// or the first child would change at the first write.
FT_Child defaultFirstChild() {
    FT_Child first;
    first.id = FT_Family::kFirstChildId;
    return first;
}

// Has to name the same keys as the NOT IN lists in switchTo(), so that progressOf() reports the
// same set of keys for active and parked children.
bool isDeviceKey(std::string_view key) { return key == kDeviceKey1 || key == kDeviceKey2; }

/// The statements that make the family's tables, and its first child from the progress
/// already stored, when there is no family yet.
std::vector<engine::StoreStatement> familyStart() {
    // Harmless to repeat: existing tables and rows are left alone, so an existing family keeps its
    // first child's settings and its active child. The kv table is not touched, which is how the
    // progress already there becomes the first child's.
    std::vector<engine::StoreStatement> s{
        {kCreateChildren, {}}, {kCreateState, {}}, {kCreateParked, {}}};
    s.push_back(
        {"INSERT OR IGNORE INTO family_child(id, name, face, sound, daily_limit, gentle) "
         "VALUES(?1, '', 0, 1, 0, 0)",
         {std::int64_t{FT_Family::kFirstChildId}}});
    s.push_back({"INSERT OR IGNORE INTO family_state(id, active) VALUES(1, ?1)",
                 {std::int64_t{FT_Family::kFirstChildId}}});
    return s;
}

}  // namespace

std::string FT_Family::cleanName(std::string_view name) {
    std::string out;
    std::size_t i = 0;
    while (i < name.size()) {
        const auto lead = static_cast<unsigned char>(name[i]);
        // The top bits of the lead byte give the length of the character: 0xC3 starts two bytes,
        // 0xE2 three and 0xF0 four. A continuation byte such as 0x80 gets 0 and counts as invalid.
        std::size_t len = lead < 0x80           ? 1
                          : (lead >> 5) == 0x6  ? 2
                          : (lead >> 4) == 0xE  ? 3
                          : (lead >> 3) == 0x1E ? 4
                                                : 0;
        // The length test also guards the loop below, which would otherwise read past the end of a
        // name cut off inside a character.
        bool valid = len > 0 && i + len <= name.size();
        for (std::size_t k = 1; valid && k < len; ++k) {
            valid = (static_cast<unsigned char>(name[i + k]) & 0xC0) == 0x80;
        }
        if (!valid) {
            ++i;  // a stray byte: dropped, so every name shown is valid text
            continue;
        }
        // Control characters (a pasted newline, a NUL) would only break a line of the page.
        if (len == 1 && (lead < 0x20 || lead == 0x7F)) {
            ++i;
            continue;
        }
        // Stops at the first character that does not fit whole: with one byte left, a two-byte
        // letter ends the name, even if a shorter one follows.
        if (out.size() + len > kMaxNameBytes) break;
        out.append(name.substr(i, len));
        i += len;
    }
    return out;
}

// Never returns an empty list, which activeChildId() relies on when it takes the front. Values are
// cleaned again on reading, so an edited row cannot bring in a bad name, face or limit.
std::vector<FT_Child> FT_Family::children() {
    std::vector<FT_Child> all;
    if (tableExists("family_child")) {
        store().query(
            "SELECT id, name, face, sound, daily_limit, gentle FROM family_child ORDER BY id", {},
            [&](std::span<const engine::StoreCell> row) {
                // Rows come in order of id, so when there are too many the lowest ids are kept.
                if (all.size() >= static_cast<std::size_t>(kMaxChildren)) return;
                FT_Child child;
                child.id = static_cast<int>(asInt(row[0]));
                child.name = cleanName(asText(row[1]));
                child.face = clampedFace(asInt(row[2]));
                child.settings.sound = asInt(row[3]) != 0;
                child.settings.dailyLimitMinutes = cleanLimit(static_cast<int>(asInt(row[4])));
                child.settings.gentle = asInt(row[5]) != 0;
                all.push_back(std::move(child));
            });
    }
    if (all.empty()) all.push_back(defaultFirstChild());
    return all;
}

int FT_Family::childCount() { return static_cast<int>(children().size()); }

int FT_Family::activeChildId() {
    const std::vector<FT_Child> all = children();
    // The lowest id stands in when no state is stored or when it names a child who is not in the
    // list.
    int active = all.front().id;
    if (tableExists("family_state")) {
        store().query("SELECT active FROM family_state WHERE id = 1", {},
                      [&](std::span<const engine::StoreCell> row) {
                          const int id = static_cast<int>(asInt(row[0]));
                          for (const FT_Child& c : all) {
                              if (c.id == id) active = id;
                          }
                      });
    }
    return active;
}

FT_Child FT_Family::activeChild() {
    const int id = activeChildId();
    for (FT_Child& c : children()) {
        if (c.id == id) return c;
    }
    return defaultFirstChild();
}

int FT_Family::addChild(std::string_view name, int face) {
    if (childCount() >= kMaxChildren) return 0;
    // The statement holds a view of this string, so it must live until the transaction has run.
    const std::string clean = cleanName(name);
    std::vector<engine::StoreStatement> s = familyStart();
    s.push_back(
        {"INSERT INTO family_child(name, face, sound, daily_limit, gentle) "
         "VALUES(?1, ?2, 1, 0, 0)",
         {std::string_view(clean), std::int64_t{clampedFace(face)}}});
    if (!store().runTransaction(s)) return 0;
    // SQLite gives a row inserted without an id one more than the highest in the table, so the new
    // child sorts last. In a store without a family, familyStart() first inserts child 1 and the
    // new one becomes 2.
    return children().back().id;
}

namespace {

bool updateChild(int id, const char* sql, std::vector<engine::StoreParam> params) {
    // An UPDATE that matches no row still succeeds in SQL, so an unknown id is refused here
    // instead of being reported as saved.
    bool known = false;
    for (const FT_Child& c : FT_Family::children()) known = known || c.id == id;
    if (!known) return false;
    std::vector<engine::StoreStatement> s = familyStart();
    // The id goes in front as ?1, so callers number their own parameters from ?2.
    params.insert(params.begin(), std::int64_t{id});
    s.push_back({sql, std::move(params)});
    return store().runTransaction(s);
}

}  // namespace

bool FT_Family::rename(int id, std::string_view name) {
    const std::string clean = cleanName(name);
    return updateChild(id, "UPDATE family_child SET name = ?2 WHERE id = ?1",
                       {std::string_view(clean)});
}

bool FT_Family::setFace(int id, int face) {
    return updateChild(id, "UPDATE family_child SET face = ?2 WHERE id = ?1",
                       {std::int64_t{clampedFace(face)}});
}

// Replaces all three settings at once, so a caller changing one must pass the current values of
// the others. A limit the page does not offer, such as 20, is stored as 0.
bool FT_Family::setSettings(int id, const FT_ChildSettings& settings) {
    return updateChild(
        id, "UPDATE family_child SET sound = ?2, daily_limit = ?3, gentle = ?4 WHERE id = ?1",
        {std::int64_t{settings.sound ? 1 : 0}, std::int64_t{cleanLimit(settings.dailyLimitMinutes)},
         std::int64_t{settings.gentle ? 1 : 0}});
}

bool FT_Family::switchTo(int id) {
    const int from = activeChildId();
    if (id == from) return true;
    bool known = false;
    for (const FT_Child& c : children()) known = known || c.id == id;
    if (!known) return false;
    const std::int64_t old = from;
    const std::int64_t next = id;
    std::vector<engine::StoreStatement> s = familyStart();
    const std::string_view d1 = kDeviceKey1;
    const std::string_view d2 = kDeviceKey2;
    // The order matters from here on. Rows left over for the outgoing child go first, or the copy
    // could collide with them on the primary key. Its progress must be parked before kv is
    // emptied, and kv emptied before the next child's rows move in. A child with nothing parked
    // starts with no progress.
    s.push_back({"DELETE FROM child_kv WHERE child = ?1", {old}});
    s.push_back(
        {"INSERT INTO child_kv(child, key, value) SELECT ?1, key, value FROM kv "
         "WHERE key NOT IN (?2, ?3)",
         {old, d1, d2}});
    s.push_back({"DELETE FROM kv WHERE key NOT IN (?1, ?2)", {d1, d2}});
    s.push_back(
        {"INSERT INTO kv(key, value) SELECT key, value FROM child_kv "
         "WHERE child = ?1 AND key NOT IN (?2, ?3)",
         {next, d1, d2}});
    // The active child keeps no parked copy, so its progress exists once, in kv.
    s.push_back({"DELETE FROM child_kv WHERE child = ?1", {next}});
    s.push_back({"UPDATE family_state SET active = ?1 WHERE id = 1", {next}});
    // Reads the active child back, so success means the switch can be seen in the store.
    return store().runTransaction(s) && activeChildId() == id;
}

std::map<std::string, int> FT_Family::progressOf(int id) {
    std::map<std::string, int> values;
    // The active child's values are read from the live table, since none are parked for it. An id
    // that is not in the family gives an empty map.
    if (id == activeChildId()) {
        for (const auto& [key, value] : store().snapshot()) {
            if (!isDeviceKey(key)) values.emplace(key, value);
        }
        return values;
    }
    if (!tableExists("child_kv")) return values;
    store().query("SELECT key, value FROM child_kv WHERE child = ?1",
                  std::vector<engine::StoreParam>{std::int64_t{id}},
                  [&](std::span<const engine::StoreCell> row) {
                      const std::int64_t v = asInt(row[1]);
                      // Values outside the int range stop at its ends: 3000000000 reads as
                      // 2147483647.
                      values.emplace(asText(row[0]), static_cast<int>(std::clamp<std::int64_t>(
                                                         v, INT32_MIN, INT32_MAX)));
                  });
    return values;
}
