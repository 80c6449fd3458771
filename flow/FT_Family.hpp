#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "flow/FT_Child.hpp"

/// The children who share the device, each with their own progress.
///
/// The key-value table always holds the progress of the child playing now, under today's
/// keys, so everything that reads or writes progress works unchanged, and a store from a
/// build without families is simply the first child's. The progress of the others is parked
/// in a table of their own (`child_kv`) and swapped in when a child is picked, in one
/// transaction. The device's own counters (the ads' pacing, the saved pictures) are nobody's
/// progress and stay where they are.
class FT_Family {
public:
    FT_Family() = delete;

    static constexpr int kMaxChildren = 6;
    static constexpr int kFaceCount = 6;
    static constexpr int kFirstChildId = 1;
    /// Names longer than this (in bytes, cut at a character's boundary) are cut when stored.
    static constexpr std::size_t kMaxNameBytes = 120;

    /// Every child, in the order they were added. A store without a family has one: the
    /// first child, unnamed, with face 0 and the default settings.
    [[nodiscard]] static std::vector<FT_Child> children();
    [[nodiscard]] static int childCount();
    /// The child whose progress is in the key-value table.
    [[nodiscard]] static int activeChildId();
    [[nodiscard]] static FT_Child activeChild();

    /// Adds a child with a fresh progress (nothing played). The child playing now stays
    /// active. Returns the new id, or 0 when six are there or the store cannot be written.
    static int addChild(std::string_view name, int face);
    /// False for an unknown child or when the store cannot be written.
    static bool rename(int id, std::string_view name);
    static bool setFace(int id, int face);
    static bool setSettings(int id, const FT_ChildSettings& settings);
    /// Makes `id` the child playing: the progress in the key-value table (pending writes
    /// included) is parked under the child playing until now and `id`'s comes in, all in one
    /// transaction. True when `id` is playing afterwards.
    static bool switchTo(int id);

    /// The stored progress of a child (the key-value table's for the active one, without the
    /// device's own counters).
    [[nodiscard]] static std::map<std::string, int> progressOf(int id);

    /// `name` cut to kMaxNameBytes without splitting a character, invalid bytes dropped.
    [[nodiscard]] static std::string cleanName(std::string_view name);
};
