#pragma once

#include <string>

/// What the parent sets for one child.
struct FT_ChildSettings {
    bool sound = true;
    /// Minutes of active play a day after which a round's end closes the session; 0: off.
    int dailyLimitMinutes = 0;
    /// Gentle rules for younger children; false plays every rule as designed.
    bool gentle = false;
};

/// One child of the family sharing the device. Ids are the store's (the first child, whose
/// progress was the store's before there was a family, is 1).
struct FT_Child {
    int id = 0;
    std::string name;  // as the parent typed it, UTF-8; may be empty
    int face = 0;      // 0 .. FT_Family::kFaceCount - 1
    FT_ChildSettings settings;
};
