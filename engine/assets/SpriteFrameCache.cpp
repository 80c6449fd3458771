/*
 * Loads sprite sheets into one map of frames by name, shared by all sheets. A sheet's list is
 * parsed, its image is fetched from the texture cache, and each frame's rectangle is cut to that
 * image before it is stored. A sheet is recorded as loaded only after its frames are in, so one
 * that failed is tried again on the next call.
 */
#include "engine/assets/SpriteFrameCache.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/assets/FileUtils.hpp"
#include "engine/assets/PlistParser.hpp"
#include "engine/assets/TextureCache.hpp"
#include "engine/core/Log.hpp"

namespace engine {

namespace {

// "{{x,y},{w,h}}"
bool parseRect(const std::string& s, Rect& out) {
    float x, y, w, h;
    // Spaces in the format match any run of white space, or none. Fewer than four numbers fail,
    // and `out` is then left as it was.
    if (std::sscanf(s.c_str(), " { { %f , %f } , { %f , %f } }", &x, &y, &w, &h) != 4) return false;
    out = Rect(x, y, w, h);
    return true;
}

// The part of `rect` inside a picture of `size`, the part a renderer can read; empty when
// none of it is inside or its numbers are no numbers.
Rect cutToPicture(const Rect& rect, Size size) {
    // In a picture of 100 by 50, {{90,10},{20,20}} spans 90 to 110 across and is cut to
    // {{90,10},{10,20}}.
    const float x0 = std::max(rect.minX(), 0.0f), y0 = std::max(rect.minY(), 0.0f);
    const float x1 = std::min(rect.maxX(), size.width), y1 = std::min(rect.maxY(), size.height);
    const bool finite = std::isfinite(rect.origin.x) && std::isfinite(rect.origin.y) &&
                        std::isfinite(rect.size.width) && std::isfinite(rect.size.height);
    // Written as !(a > b) so that a comparison with NaN also counts as empty.
    if (!finite || !(x1 > x0) || !(y1 > y0)) return {};
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::shared() {
    static SpriteFrameCache cache;
    return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistName) {
    if (m_loadedSheets.count(plistName)) return true;
    auto& files = FileUtils::shared();
    auto path = files.fullPathForFilename(plistName);
    std::ifstream in(path);
    if (path.empty() || !in) {
        files.reportMissing(plistName);
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    auto root = PlistParser::parse(ss.str());
    const PlistValue* frames = root ? root->get("frames") : nullptr;
    if (!frames || !frames->dict()) {
        log("broken sprite sheet: %s", plistName.c_str());
        return false;
    }
    std::string textureName;
    if (const PlistValue* meta = root->get("metadata")) {
        if (const PlistValue* t = meta->get("textureFileName"); t && t->string())
            textureName = *t->string();
    }
    if (textureName.empty()) {
        // "ui/hud.plist" without metadata looks for "ui/hud.png".
        textureName = plistName.substr(0, plistName.rfind('.')) + ".png";
    } else {
        auto slash = plistName.rfind('/');
        // The image is named relative to the list, so the list's folder goes in front.
        if (slash != std::string::npos) textureName = plistName.substr(0, slash + 1) + textureName;
    }
    Texture* texture = TextureCache::shared().addImage(textureName);
    if (!texture) return false;
    for (const auto& [name, def] : *frames->dict()) {
        Rect rect;
        bool ok = false;
        if (const PlistValue* f = def.get("frame"); f && f->string()) {
            ok = parseRect(*f->string(), rect);
        } else if (def.get("x") && def.get("width")) {
            // x and width must be there; a missing y or height counts as 0.
            rect = Rect(static_cast<float>(def.get("x")->number().value_or(0)),
                        static_cast<float>(def.get("y") ? def.get("y")->number().value_or(0) : 0),
                        static_cast<float>(def.get("width")->number().value_or(0)),
                        static_cast<float>(
                            def.get("height") ? def.get("height")->number().value_or(0) : 0));
            ok = true;
        }
        // An entry with no readable rectangle is skipped and the rest of the sheet still loads.
        if (!ok) continue;
        const Size picture = texture->contentSize();
        const Rect inside = cutToPicture(rect, picture);
        if (inside != rect) {
            // A frame that reached outside would have a renderer read past the picture.
            log("broken sprite sheet %s: frame %s {{%g,%g},{%g,%g}} reaches outside its picture "
                "%s (%gx%g); %s",
                plistName.c_str(), name.c_str(), rect.origin.x, rect.origin.y, rect.size.width,
                rect.size.height, textureName.c_str(), picture.width, picture.height,
                inside.size.width > 0 ? "cut to the part inside" : "left out");
            // The width alone tells: cutToPicture gives either an empty rectangle or one with both
            // sides above 0.
            if (!(inside.size.width > 0)) continue;
            rect = inside;
        }
        // Takes the place of a frame with the same name from an earlier sheet or from
        // addSpriteFrame.
        m_frames[name] = SpriteFrame::create(texture, rect, name);
    }
    m_loadedSheets.insert(plistName);
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    m_frames[name] = frame;
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(std::string_view name) const {
    // The map's std::less<> lets find compare the view directly, without building a std::string.
    auto it = m_frames.find(name);
    return it == m_frames.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeAll() {
    m_frames.clear();
    // Forgotten along with the frames; otherwise addSpriteFramesWithFile would return true for a
    // sheet whose frames are gone.
    m_loadedSheets.clear();
}

}  // namespace engine
