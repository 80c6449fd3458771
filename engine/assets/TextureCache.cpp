#include "engine/assets/TextureCache.hpp"

#include "engine/assets/FileUtils.hpp"
#include "engine/assets/ImageDecoder.hpp"
#include "engine/assets/TextureDecoder.hpp"

namespace engine {

TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

Texture* TextureCache::addImage(std::string_view nameView) {
    if (nameView.empty()) return nullptr;
    if (auto it = m_textures.find(nameView); it != m_textures.end()) return it->second.get();
    std::string name(nameView);
    auto& files = FileUtils::shared();
    auto path = files.fullPathForFilename(name);
    // Only the header now: sprites need the size at once, the pixels only when drawn.
    auto size = path.empty() ? std::nullopt : ImageDecoder::readPngSize(path);
    if (!size) {
        files.reportMissing(name);
        return nullptr;
    }
    auto* tex = new Texture(name, std::move(path), size->width, size->height);
    m_textures.emplace(std::move(name), Ref<Texture>(tex));
    tex->release();  // the cache's Ref holds it now
    if (m_decoder) tex->decodeAhead(*m_decoder);
    return tex;
}

Texture* TextureCache::textureForKey(std::string_view name) const {
    auto it = m_textures.find(name);
    return it == m_textures.end() ? nullptr : it->second.get();
}

std::string TextureCache::detailName(const std::string& name) {
    static const std::string phone = "iphone/";
    if (name.rfind(phone, 0) == 0) return "ipad/" + name.substr(phone.size());
    return "ipad/" + name;
}

const Texture& TextureCache::detailFor(const Texture& texture) {
    if (!texture.detailLookedUp) {
        texture.detailLookedUp = true;
        const std::string name = detailName(texture.name());
        auto& files = FileUtils::shared();
        if (texture.name().rfind("ipad/", 0) != 0 && files.exists(name)) {
            // Its header now, its pixels when the renderer draws with it.
            auto path = files.fullPathForFilename(name);
            auto size = ImageDecoder::readPngSize(path);
            if (size && size->width == 2 * texture.pixelsWide() &&
                size->height == 2 * texture.pixelsHigh()) {
                texture.detail =
                    Ref<Texture>(new Texture(name, std::move(path), size->width, size->height));
                texture.detail->release();  // the Ref holds it now
                if (m_decoder) texture.detail->decodeAhead(*m_decoder);
            }
        }
    }
    return texture.detail ? *texture.detail : texture;
}

void TextureCache::reloadAllTextures() {
    auto reload = [](Texture& tex) {
        const auto path = FileUtils::shared().fullPathForFilename(tex.name());
        if (auto size = ImageDecoder::readPngSize(path); size && tex.source()) {
            tex.reloadFromSource(size->width, size->height);
        } else if (auto image = ImageDecoder::decodePng(path)) {
            tex.replacePixels(image->width, image->height, std::move(image->rgba));
        } else {
            // Gone or broken now: keep what we have, uploaded afresh.
            tex.replacePixels(tex.pixelsWide(), tex.pixelsHigh(), tex.pixels());
        }
    };
    for (auto& [name, tex] : m_textures) {
        reload(*tex);
        if (tex->detail) reload(*tex->detail);
    }
    if (m_decoder) setDecoder(m_decoder);
}

void TextureCache::setDecoder(TextureDecoder* decoder) {
    m_decoder = decoder;
    if (!decoder) return;
    for (auto& [name, tex] : m_textures) {
        tex->decodeAhead(*decoder);
        if (tex->detail) tex->detail->decodeAhead(*decoder);
    }
}

void TextureCache::removeAllTextures() { m_textures.clear(); }

}  // namespace engine
