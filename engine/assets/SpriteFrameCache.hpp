#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/assets/SpriteFrame.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

/// Named frames of sprite sheets. A sheet is an XML property list with a "frames" dict
/// (name -> "frame" "{{x,y},{w,h}}", or x/y/width/height numbers) and "metadata" naming
/// its image ("textureFileName", next to the list). Frame-loop thread.
class SpriteFrameCache {
public:
    static SpriteFrameCache& shared();

    /// Loads every frame of a sheet once; false when the list or its image is missing.
    bool addSpriteFramesWithFile(const std::string& plistName);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    /// A lookup costs no allocation.
    [[nodiscard]] SpriteFrame* spriteFrameByName(std::string_view name) const;
    void removeAll();

private:
    std::map<std::string, Ref<SpriteFrame>, std::less<>> m_frames;
    std::set<std::string, std::less<>> m_loadedSheets;
};

}  // namespace engine
