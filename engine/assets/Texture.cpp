#include "engine/assets/Texture.hpp"

#include "engine/assets/DecodeJob.hpp"
#include "engine/assets/FileUtils.hpp"
#include "engine/assets/TextureDecoder.hpp"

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

Texture::Texture(std::string name, std::filesystem::path source, int width, int height)
    : m_name(std::move(name)),
      m_width(width),
      m_height(height),
      m_generation(nextGeneration()),
      m_sourcePath(std::move(source)),
      m_source(true) {}

Texture::~Texture() {
    if (m_job) m_job->cancel();
    if (onDestroy && backendHandle) onDestroy(*this);
}

void Texture::decodeAhead(TextureDecoder& decoder) {
    if (m_source && !m_decoded && !m_job) m_job = decoder.submit(m_sourcePath);
}

std::optional<ImageSize> Texture::sizeDecodedAhead() const {
    return m_job ? m_job->decodedSize() : std::nullopt;
}

void Texture::dropDecodeAhead() {
    if (m_job) m_job->cancel();
    m_job.reset();
}

const std::vector<std::uint8_t>& Texture::pixels() const {
    if (m_source && !m_decoded) {
        m_decoded = true;
        auto image = m_job ? m_job->take() : DecodeJob::decode(m_sourcePath);
        m_job.reset();
        // A file changed under us to another size would not fit the size the scene was
        // laid out with; it draws nothing rather than stretched.
        if (image && image->width == m_width && image->height == m_height) {
            m_rgba = std::move(image->rgba);
        } else {
            m_rgba.clear();
            FileUtils::shared().reportMissing(m_name);
        }
    }
    return m_rgba;
}

void Texture::replacePixels(int width, int height, std::vector<std::uint8_t> rgba) {
    m_width = width;
    m_height = height;
    m_rgba = std::move(rgba);
    dropDecodeAhead();
    m_source = false;
    m_decoded = false;
    m_generation = nextGeneration();
}

void Texture::reloadFromSource(int width, int height) {
    if (!m_source) return;
    m_width = width;
    m_height = height;
    m_rgba.clear();
    m_rgba.shrink_to_fit();
    dropDecodeAhead();  // what was decoded ahead is the old file's
    m_decoded = false;
    m_generation = nextGeneration();
}

std::size_t Texture::pixelBytes() const {
    return m_rgba.capacity() + (m_job ? m_job->bytesHeld() : 0);
}

std::uint64_t Texture::filesDecoded() { return DecodeJob::filesDecoded(); }

}  // namespace engine
