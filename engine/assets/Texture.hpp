#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Geometry.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

/// A decoded picture: straight-alpha RGBA8 pixels, rows top to bottom, kept in memory so
/// a backend can (re)upload it at any time. Owned by the texture cache; sprites retain it.
class Texture : public Object {
public:
    Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba);

    [[nodiscard]] const std::string& name() const { return m_name; }
    [[nodiscard]] int pixelsWide() const { return m_width; }
    [[nodiscard]] int pixelsHigh() const { return m_height; }
    /// Size in design units (the content scale factor is always 1).
    [[nodiscard]] Size contentSize() const {
        return {static_cast<float>(m_width), static_cast<float>(m_height)};
    }
    [[nodiscard]] const std::vector<std::uint8_t>& pixels() const { return m_rgba; }
    /// Replaces the pixels (a reload after a lost context); bumps the generation.
    void replacePixels(int width, int height, std::vector<std::uint8_t> rgba);

    /// Backend-owned handle of the uploaded copy; valid while `backendGeneration()` equals
    /// `generation()`. Backends set both in `Renderer::drawQuad`.
    void* backendHandle = nullptr;
    std::uint64_t backendGeneration = 0;
    [[nodiscard]] std::uint64_t generation() const { return m_generation; }
    /// Called by a backend when a texture dies so it can free its upload.
    static void (*onDestroy)(Texture&);

    /// The same picture at twice the density, which a backend may draw in this one's place
    /// on a big screen; found once by TextureCache::detailFor (null: none).
    mutable Ref<Texture> detail;
    mutable bool detailLookedUp = false;

    ~Texture() override;

private:
    std::string m_name;
    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_rgba;
    std::uint64_t m_generation;
};

}  // namespace engine
