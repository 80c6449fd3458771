#include "engine/assets/TextureCache.hpp"

#include "engine/assets/FileUtils.hpp"
#include "engine/assets/ImageDecoder.hpp"
#include "engine/assets/TextureDecoder.hpp"

namespace engine {

TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

Texture* TextureCache::addImage(std::string_view name) {
    if (name.empty()) return nullptr;
    std::string kept;
    if (auto it = m_textures.find(name); it != m_textures.end()) {
        Entry& entry = it->second;
        if (entry.checked) return entry.texture.get();
        if (sizeHolds(*entry.texture)) {
            entry.checked = true;
            // Decoded only to check it, where its copy is drawn instead.
            if (m_detailsDrawn && entry.texture->detail) entry.texture->dropDecodeAhead();
            return entry.texture.get();
        }
        // Not what the manifest said: made from its header now. The name may be the erased
        // entry's own (a caller passing a texture's name), so it is kept first.
        kept = name;
        name = kept;
        m_textures.erase(it);
    } else if (m_missing.find(name) != m_missing.end()) {
        return nullptr;  // looked for already and reported
    }
    Texture* tex = create(std::string(name));
    if (!tex) return nullptr;
    m_groups.forEachSibling(name, [this](const PictureGroups::Member& sibling) {
        if (!m_textures.count(sibling.name)) createUnchecked(sibling);
    });
    if (auto folder = m_groups.folderOf(name); folder && !m_foldersMade[*folder]) {
        m_foldersMade[*folder] = true;
        m_groups.forEachInFolder(*folder, [this](const PictureGroups::Member& picture) {
            if (!m_textures.count(picture.name)) createUnchecked(picture);
        });
    }
    return tex;
}

Texture* TextureCache::create(std::string name) {
    auto& files = FileUtils::shared();
    auto path = files.fullPathForFilename(name);
    // Only the header now: sprites need the size at once, the pixels only when drawn.
    auto size = path.empty() ? std::nullopt : ImageDecoder::readPngSize(path);
    if (!size) {
        files.reportMissing(name);
        m_missing.insert(std::move(name));
        return nullptr;
    }
    auto* tex = new Texture(name, std::move(path), size->width, size->height);
    m_textures.emplace(std::move(name), Entry{Ref<Texture>(tex)});
    tex->release();  // the cache's Ref holds it now
    decodeAheadOf(*tex, true);
    return tex;
}

void TextureCache::createUnchecked(const PictureGroups::Member& member) {
    std::string name(member.name);
    auto path = FileUtils::shared().fullPathForFilename(name);
    if (path.empty()) return;
    auto* tex = new Texture(name, std::move(path), member.width, member.height);
    m_textures.emplace(std::move(name), Entry{Ref<Texture>(tex), false});
    tex->release();
    decodeAheadOf(*tex, false);
}

bool TextureCache::sizeHolds(const Texture& texture) {
    auto size = texture.sizeDecodedAhead();
    if (!size && texture.source()) size = ImageDecoder::readPngSize(*texture.source());
    return size && size->width == texture.pixelsWide() && size->height == texture.pixelsHigh();
}

void TextureCache::decodeAheadOf(Texture& texture, bool checked) {
    if (!m_decoder) return;
    if (m_detailsDrawn && lookUpDetail(texture)) {
        texture.detail->decodeAhead(*m_decoder);
        // Drawn in its place from now on: the picture itself is needed only to check
        // its size, read ahead so that the frame that first asks for it reads no file.
        // One made before details were drawn drops the pixels it was decoding for that.
        texture.dropDecodeAhead();
        if (!checked) texture.readSizeAhead(*m_decoder);
        return;
    }
    texture.decodeAhead(*m_decoder);
}

Texture* TextureCache::textureForKey(std::string_view name) const {
    auto it = m_textures.find(name);
    return it == m_textures.end() ? nullptr : it->second.texture.get();
}

// Both "iphone/a.png" and "a.png" become "ipad/a.png".
std::string TextureCache::detailName(const std::string& name) {
    static const std::string phone = "iphone/";
    if (name.rfind(phone, 0) == 0) return "ipad/" + name.substr(phone.size());
    return "ipad/" + name;
}

bool TextureCache::lookUpDetail(const Texture& texture) {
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
            }
        }
    }
    return static_cast<bool>(texture.detail);
}

const Texture& TextureCache::detailFor(const Texture& texture) {
    if (m_decoder && !m_detailsDrawn) {
        // The renderer draws details: have every picture's copy made ahead from now on.
        m_detailsDrawn = true;
        for (auto& [name, entry] : m_textures) decodeAheadOf(*entry.texture, entry.checked);
    }
    if (!texture.detailLookedUp && lookUpDetail(texture) && m_decoder) {
        texture.detail->decodeAhead(*m_decoder);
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
    for (auto& [name, entry] : m_textures) {
        reload(*entry.texture);
        if (entry.texture->detail) reload(*entry.texture->detail);
    }
    if (m_decoder) setDecoder(m_decoder);
}

void TextureCache::setDecoder(TextureDecoder* decoder) {
    m_decoder = decoder;
    if (!decoder) {
        m_detailsDrawn = false;
        return;
    }
    for (auto& [name, entry] : m_textures) decodeAheadOf(*entry.texture, entry.checked);
}

void TextureCache::setPictureGroups(PictureGroups groups) {
    m_groups = std::move(groups);
    m_foldersMade.assign(m_groups.folderCount(), false);
}

void TextureCache::removeAllTextures() {
    m_textures.clear();
    m_missing.clear();
    m_foldersMade.assign(m_groups.folderCount(), false);
}

std::size_t TextureCache::pixelBytes() const {
    std::size_t bytes = 0;
    for (const auto& [name, entry] : m_textures) {
        bytes += entry.texture->pixelBytes();
        if (entry.texture->detail) bytes += entry.texture->detail->pixelBytes();
    }
    return bytes;
}

}  // namespace engine
