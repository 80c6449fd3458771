#include "engine/assets/TextureCache.hpp"

#include "engine/assets/FileUtils.hpp"
#include "engine/assets/ImageDecoder.hpp"

namespace engine {

TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

Texture* TextureCache::addImage(const std::string& name) {
    if (name.empty()) return nullptr;
    if (auto it = m_textures.find(name); it != m_textures.end()) return it->second.get();
    auto& files = FileUtils::shared();
    auto path = files.fullPathForFilename(name);
    auto image = path.empty() ? std::nullopt : ImageDecoder::decodePng(path);
    if (!image) {
        files.reportMissing(name);
        return nullptr;
    }
    auto* tex = new Texture(name, image->width, image->height, std::move(image->rgba));
    m_textures.emplace(name, Ref<Texture>(tex));
    tex->release();  // the cache's Ref holds it now
    return tex;
}

Texture* TextureCache::textureForKey(const std::string& name) const {
    auto it = m_textures.find(name);
    return it == m_textures.end() ? nullptr : it->second.get();
}

void TextureCache::reloadAllTextures() {
    for (auto& [name, tex] : m_textures) {
        auto image = ImageDecoder::decodePng(FileUtils::shared().fullPathForFilename(name));
        if (image)
            tex->replacePixels(image->width, image->height, std::move(image->rgba));
        else
            tex->replacePixels(tex->pixelsWide(), tex->pixelsHigh(), tex->pixels());
    }
}

void TextureCache::removeAllTextures() { m_textures.clear(); }

}  // namespace engine
