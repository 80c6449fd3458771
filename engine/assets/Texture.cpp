#include "engine/assets/Texture.hpp"

#include <atomic>

namespace engine {

namespace {
// Generations are unique across textures so a recycled address never matches a stale upload.
std::uint64_t nextGeneration() {
    static std::uint64_t g = 0;
    return ++g;
}
}  // namespace

void (*Texture::onDestroy)(Texture&) = nullptr;

Texture::Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : m_name(std::move(name)),
      m_width(width),
      m_height(height),
      m_rgba(std::move(rgba)),
      m_generation(nextGeneration()) {}

Texture::~Texture() {
    if (onDestroy && backendHandle) onDestroy(*this);
}

void Texture::replacePixels(int width, int height, std::vector<std::uint8_t> rgba) {
    m_width = width;
    m_height = height;
    m_rgba = std::move(rgba);
    m_generation = nextGeneration();
}

}  // namespace engine
