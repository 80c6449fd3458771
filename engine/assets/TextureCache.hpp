#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/PictureGroups.hpp"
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
    /// decoded ahead on `decoder`'s worker, and so is its double-density copy once a
    /// renderer has asked for one (detailFor), in its place. Null: pictures decode on
    /// first use. The decoder must outlive its setting.
    void setDecoder(TextureDecoder* decoder);
    [[nodiscard]] TextureDecoder* decoder() const { return m_decoder; }
    /// The first picture of a group wanted brings the rest of its group with it, and the
    /// first picture made from a folder brings every picture the manifest lists in that
    /// folder, made at the manifest's size without reading their files, so a digit, a
    /// pose or a station's picture first shown mid-scene costs its frame no allocation
    /// and, with a decoder, is decoded by then. When a member is first asked for its size
    /// is checked against its file (against the decode made ahead, if any, else its
    /// header): one the manifest has wrong is made afresh from the header, one missing on
    /// disk is reported then and gives null, as without groups. Every run makes the same
    /// pictures, drawing or not. Empty: each picture on its own.
    void setPictureGroups(PictureGroups groups);
    /// Bytes of pixels the cached pictures and their copies hold, decoded ahead or in use.
    [[nodiscard]] std::size_t pixelBytes() const;

private:
    struct Entry {
        Ref<Texture> texture;
        /// Its size is its file header's (a group's members are made with the manifest's
        /// and checked when first asked for).
        bool checked = true;
    };
    /// A texture for the file's header; null (reported) when it has none.
    Texture* create(std::string name);
    /// A member of a group not yet asked for, sized as the manifest says.
    void createUnchecked(const PictureGroups::Member& member);
    /// Whether the file's picture has the texture's size.
    static bool sizeHolds(const Texture& texture);
    /// The decode ahead `texture` wants now: its detail's in its place once details are
    /// drawn (and its own too while its size is to be `checked`), else its own.
    void decodeAheadOf(Texture& texture, bool checked);
    /// Finds the detail copy once; false when there is none.
    bool lookUpDetail(const Texture& texture);

    std::map<std::string, Entry, std::less<>> m_textures;
    TextureDecoder* m_decoder = nullptr;
    PictureGroups m_groups;
    std::vector<bool> m_foldersMade;  // by PictureGroups folder
    /// Names that did not load: asked for again, they give null at once, reported once.
    std::set<std::string, std::less<>> m_missing;
    bool m_detailsDrawn = false;
};

}  // namespace engine
