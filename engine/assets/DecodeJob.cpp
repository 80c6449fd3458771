/*
 * Hands one file's decode between a worker calling run() and a consumer calling take(), through a
 * state guarded by m_mutex. Whichever call first moves the state out of Queued claims the work.
 * The file is read with the mutex released, so other callers do not block on it.
 */
#include "engine/assets/DecodeJob.hpp"

#include <atomic>

namespace engine {

namespace {
// Relaxed order is enough: the count publishes no other data.
std::atomic<std::uint64_t> g_filesDecoded{0};
}  // namespace

DecodeJob::DecodeJob(std::filesystem::path file, Work work)
    : m_file(std::move(file)), m_work(work) {}

std::optional<DecodedImage> DecodeJob::decode(const std::filesystem::path& file) {
    auto image = ImageDecoder::decodePng(file);
    // Failed decodes count too.
    g_filesDecoded.fetch_add(1, std::memory_order_relaxed);
    return image;
}

std::uint64_t DecodeJob::filesDecoded() { return g_filesDecoded.load(std::memory_order_relaxed); }

std::optional<DecodedImage> DecodeJob::take() {
    std::unique_lock lock(m_mutex);
    if (m_work == Work::Size || m_state == State::Queued) {
        // Made here: the worker makes no pixels for a size check, and for a job it has not
        // reached yet waiting would only add its queue.
        if (m_state == State::Queued) m_state = State::Taken;
        lock.unlock();
        return decode(m_file);
    }
    // Only pixel jobs get here. One already taken or cancelled passes the wait at once and yields
    // nothing.
    m_done.wait(lock, [this] { return m_state != State::Running; });
    if (m_state != State::Done) return std::nullopt;
    m_state = State::Taken;
    return std::move(m_image);
}

void DecodeJob::cancel() {
    std::lock_guard lock(m_mutex);
    // A job in Running is left alone: it still ends in Done and keeps its pixels for take().
    if (m_state == State::Queued) m_state = State::Taken;
}

void DecodeJob::run() {
    {
        std::lock_guard lock(m_mutex);
        if (m_state != State::Queued) return;
        m_state = State::Running;
    }
    if (m_work == Work::Size) {
        const auto size = ImageDecoder::readPngSize(m_file);
        std::lock_guard lock(m_mutex);
        m_size = size;
        m_state = State::Done;
    } else {
        auto image = decode(m_file);
        std::lock_guard lock(m_mutex);
        m_image = std::move(image);
        m_state = State::Done;
    }
    m_done.notify_all();
}

bool DecodeJob::finished() const {
    std::lock_guard lock(m_mutex);
    return m_state == State::Done || m_state == State::Taken;
}

std::optional<ImageSize> DecodeJob::decodedSize() const {
    std::lock_guard lock(m_mutex);
    if (m_state != State::Done) return std::nullopt;
    if (m_work == Work::Size) return m_size;
    if (!m_image) return std::nullopt;
    return ImageSize{m_image->width, m_image->height};
}

std::size_t DecodeJob::bytesHeld() const {
    std::lock_guard lock(m_mutex);
    // The state test is needed because moving from m_image in take() leaves the optional engaged.
    return m_state == State::Done && m_image ? m_image->rgba.capacity() : 0;
}

}  // namespace engine
