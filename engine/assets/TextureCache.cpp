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
    // Only the header now: sprites need the size at once, the pixels only when drawn.
    auto size = path.empty() ? std::nullopt : ImageDecoder::readPngSize(path);
    if (!size) {
        files.reportMissing(name);
        return nullptr;
    }
    auto* tex = new Texture(name, std::move(path), size->width, size->height);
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
        const auto path = FileUtils::shared().fullPathForFilename(name);
        if (auto size = ImageDecoder::readPngSize(path); size && tex->source()) {
            tex->reloadFromSource(size->width, size->height);
        } else if (auto image = ImageDecoder::decodePng(path)) {
            tex->replacePixels(image->width, image->height, std::move(image->rgba));
        } else {
            // Gone or broken now: keep what we have, uploaded afresh.
            tex->replacePixels(tex->pixelsWide(), tex->pixelsHigh(), tex->pixels());
        }
    }
}

void TextureCache::removeAllTextures() { m_textures.clear(); }

}  // namespace engine
