#pragma once

// Reading a digit label back the way a player sees it.

#include <string>

#include "engine/scene/Node.hpp"

namespace test {

/// The characters an FT_ImageLabelSprite shows, read from its glyph pictures: a name
/// ending in a digit ("blackNum_7.png") is that digit, one ending in "ian" ("blackDian.png",
/// "Timedian.png") the point, one ending in "S" ("ScoreS.png") the "s"; '?' for anything
/// else.
inline std::string labelText(const engine::Node* label) {
    std::string text;
    for (const engine::Node* glyph : label->getChildren()) {
        std::string name = glyph->resourceName();
        name = name.substr(name.rfind('/') + 1);
        const std::string stem = name.ends_with(".png") ? name.substr(0, name.size() - 4) : name;
        const char last = stem.empty() ? '?' : stem.back();
        if (last >= '0' && last <= '9')
            text += last;
        else if (stem.ends_with("ian"))
            text += '.';
        else if (last == 'S')
            text += 's';
        else
            text += '?';
    }
    return text;
}

}  // namespace test
