#include "engine/assets/SpriteFrameCache.hpp"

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
    if (std::sscanf(s.c_str(), " { { %f , %f } , { %f , %f } }", &x, &y, &w, &h) != 4) return false;
    out = Rect(x, y, w, h);
    return true;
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
        textureName = plistName.substr(0, plistName.rfind('.')) + ".png";
    } else {
        auto slash = plistName.rfind('/');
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
            rect = Rect(static_cast<float>(def.get("x")->number().value_or(0)),
                        static_cast<float>(def.get("y") ? def.get("y")->number().value_or(0) : 0),
                        static_cast<float>(def.get("width")->number().value_or(0)),
                        static_cast<float>(
                            def.get("height") ? def.get("height")->number().value_or(0) : 0));
            ok = true;
        }
        if (!ok) continue;
        m_frames[name] = SpriteFrame::create(texture, rect, name);
    }
    m_loadedSheets.insert(plistName);
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    m_frames[name] = frame;
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(std::string_view name) const {
    auto it = m_frames.find(name);
    return it == m_frames.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeAll() {
    m_frames.clear();
    m_loadedSheets.clear();
}

}  // namespace engine
