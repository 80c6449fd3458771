#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/assets/Texture.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

class TextureDecoder;

/// Loads each picture once and keeps it for the life of the process. A missing or broken
/// file is reported once by name and yields null. Frame-loop thread.
class TextureCache {
public:
    static TextureCache& shared();

    /// The texture for a resource name, loading it on first use; null when it can't load.
    /// A name already cached costs no allocation.
    Texture* addImage(std::string_view name);
    [[nodiscard]] Texture* textureForKey(std::string_view name) const;
    /// The picture to draw for `texture` where a design unit covers more than
    /// kDetailScale pixels: the tablet set's copy of the same name ("ipad/..." for
    /// "iphone/...", "ipad/NAME" for a picture at the root) when it exists and is exactly
    /// twice the size, else `texture` itself. Same place, same size, same texture
    /// coordinates: nothing the game sees changes. Looked up once per texture; a missing
    /// copy is not reported.
    const Texture& detailFor(const Texture& texture);
    static constexpr float kDetailScale = 1.5f;
    /// The name of the double-density copy of a picture.
    [[nodiscard]] static std::string detailName(const std::string& name);
    /// Decodes every cached texture again from its file (after a lost graphics context).
    void reloadAllTextures();
    void removeAllTextures();
    [[nodiscard]] std::size_t size() const { return m_textures.size(); }
    /// While set, every picture created (and every one cached and not yet decoded) is
    /// decoded ahead on `decoder`'s worker. Null: pictures decode on first use. The
    /// decoder must outlive its setting.
    void setDecoder(TextureDecoder* decoder);
    [[nodiscard]] TextureDecoder* decoder() const { return m_decoder; }

private:
    std::map<std::string, Ref<Texture>, std::less<>> m_textures;
    TextureDecoder* m_decoder = nullptr;
};

}  // namespace engine
