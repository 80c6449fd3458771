/*
 * Cuts one allocation into equal aligned blocks and keeps the free ones on a stack, which take()
 * pops and give() pushes.
 */
#include "engine/platform/sdl/SdlBlockPool.hpp"

#include <cstdint>
#include <functional>

namespace engine {

namespace {
constexpr std::size_t kAlign = alignof(std::max_align_t);
}

SdlBlockPool::SdlBlockPool(std::size_t blockSize, std::size_t blocks)
    : m_blockSize((blockSize + kAlign - 1) / kAlign * kAlign),
      m_storage(new std::byte[m_blockSize * blocks + kAlign]),
      m_bytes(m_blockSize * blocks) {
    m_free.reserve(blocks);
    auto* base = m_storage.get();
    // Moves up by at most kAlign - 1 bytes, which the extra kAlign bytes of storage cover.
    auto* aligned = base + (kAlign - reinterpret_cast<std::uintptr_t>(base) % kAlign) % kAlign;
    // Pushed last to first, so the lowest block is handed out first.
    for (std::size_t i = blocks; i-- > 0;) m_free.push_back(aligned + i * m_blockSize);
}

void* SdlBlockPool::take(std::size_t size) {
    if (size > m_blockSize || m_free.empty()) return nullptr;
    void* p = m_free.back();
    m_free.pop_back();
    return p;
}

void SdlBlockPool::give(void* p) { m_free.push_back(p); }

bool SdlBlockPool::owns(const void* p) const {
    const auto* b = static_cast<const std::byte*>(p);
    // std::less orders unrelated pointers too, as heap ones are here.
    std::less<const std::byte*> before;
    return !before(b, m_storage.get()) && before(b, m_storage.get() + m_bytes + kAlign);
}

}  // namespace engine
