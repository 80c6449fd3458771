#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/ImageDecoder.hpp"
#include "engine/core/Geometry.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

class DecodeJob;
class TextureDecoder;

/// A picture: straight-alpha RGBA8 pixels, rows top to bottom, kept in memory so a
/// backend can (re)upload it at any time. Owned by the texture cache; sprites retain it.
/// A texture loaded from a file knows its size from the file's header and decodes the
/// pixels the first time something asks for them, so a run that never draws a picture
/// never pays for decoding it, unless a decoder is asked to make them ahead
/// (decodeAhead), off the frame-loop thread.
class Texture : public Object {
public:
    Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba);
    /// Pixels decoded from `source` on first use; `width` and `height` are its header's.
    Texture(std::string name, std::filesystem::path source, int width, int height);

    [[nodiscard]] const std::string& name() const { return m_name; }
    [[nodiscard]] int pixelsWide() const { return m_width; }
    [[nodiscard]] int pixelsHigh() const { return m_height; }
    /// Size in design units (the content scale factor is always 1).
    [[nodiscard]] Size contentSize() const {
        return {static_cast<float>(m_width), static_cast<float>(m_height)};
    }
    /// The pixels, decoded now if they are not yet. A file that fails to decode gives no
    /// pixels (reported once by name): the picture draws nothing, its size stays.
    [[nodiscard]] const std::vector<std::uint8_t>& pixels() const;
    /// Whether pixels() has been asked for (a decode made ahead does not count until then).
    [[nodiscard]] bool pixelsDecoded() const { return !m_source || m_decoded; }
    /// Has `decoder` decode the file now, so pixels() finds it done; nothing when the
    /// pixels are here or already on their way.
    void decodeAhead(TextureDecoder& decoder);
    /// The size of the file's picture as decoded ahead; nothing until that is done.
    [[nodiscard]] std::optional<ImageSize> sizeDecodedAhead() const;
    /// Forgets a decode made ahead (pixels() then decodes the file itself, if ever asked).
    void dropDecodeAhead();
    /// Replaces the pixels (a reload after a lost context); bumps the generation.
    void replacePixels(int width, int height, std::vector<std::uint8_t> rgba);
    /// Forgets the decoded pixels of a file's texture so the next use decodes the file
    /// again, now `width` by `height` (a reload after a lost context); bumps the generation.
    void reloadFromSource(int width, int height);
    /// Bytes of pixels held: decoded, or decoded ahead and not yet taken.
    [[nodiscard]] std::size_t pixelBytes() const;
    [[nodiscard]] const std::filesystem::path* source() const {
        return m_source ? &m_sourcePath : nullptr;
    }

    /// Backend-owned handle of the uploaded copy; valid while `backendGeneration()` equals
    /// `generation()`. Backends set both in `Renderer::drawQuad`.
    void* backendHandle = nullptr;
    std::uint64_t backendGeneration = 0;
    [[nodiscard]] std::uint64_t generation() const { return m_generation; }
    /// Called by a backend when a texture dies so it can free its upload.
    static void (*onDestroy)(Texture&);
    /// Pictures decoded from files so far in this process, ahead or on first use, on any
    /// thread (for benchmarks and tests).
    [[nodiscard]] static std::uint64_t filesDecoded();

    /// The same picture at twice the density, which a backend may draw in this one's place
    /// on a big screen; found once by TextureCache::detailFor (null: none).
    mutable Ref<Texture> detail;
    mutable bool detailLookedUp = false;

    ~Texture() override;

private:
    std::string m_name;
    int m_width;
    int m_height;
    mutable std::vector<std::uint8_t> m_rgba;
    std::uint64_t m_generation;
    std::filesystem::path m_sourcePath;
    bool m_source = false;
    mutable bool m_decoded = false;
    /// The decode made ahead, until pixels() takes its result.
    mutable std::shared_ptr<DecodeJob> m_job;
};

}  // namespace engine
