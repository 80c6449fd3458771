#pragma once

#include <map>
#include <string>

#include "engine/assets/Texture.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

/// Loads each picture once and keeps it for the life of the process. A missing or broken
/// file is reported once by name and yields null. Frame-loop thread.
class TextureCache {
public:
    static TextureCache& shared();

    /// The texture for a resource name, loading it on first use; null when it can't load.
    Texture* addImage(const std::string& name);
    [[nodiscard]] Texture* textureForKey(const std::string& name) const;
    /// Decodes every cached texture again from its file (after a lost graphics context).
    void reloadAllTextures();
    void removeAllTextures();
    [[nodiscard]] std::size_t size() const { return m_textures.size(); }

private:
    std::map<std::string, Ref<Texture>> m_textures;
};

}  // namespace engine
