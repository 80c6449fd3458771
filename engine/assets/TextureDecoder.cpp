#include "engine/assets/TextureDecoder.hpp"

namespace engine {

bool TextureDecoder::available() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return false;
#else
    return true;
#endif
}

std::unique_ptr<TextureDecoder> TextureDecoder::create() {
    if (!available()) return nullptr;
    return std::unique_ptr<TextureDecoder>(new TextureDecoder());
}

TextureDecoder::TextureDecoder() {
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    m_thread = std::thread([this] { work(); });
#endif
}

TextureDecoder::~TextureDecoder() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

std::shared_ptr<DecodeJob> TextureDecoder::submit(std::filesystem::path file) {
    auto job = std::make_shared<DecodeJob>(std::move(file));
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(job);
    }
    m_wake.notify_one();
    return job;
}

void TextureDecoder::waitUntilIdle() {
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return (m_queue.empty() && !m_busy) || m_stop; });
}

void TextureDecoder::work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
        if (m_stop) break;
        std::shared_ptr<DecodeJob> job = std::move(m_queue.front());
        m_queue.pop_front();
        m_busy = true;
        lock.unlock();
        job->run();
        job.reset();  // a cancelled texture's job ends here
        lock.lock();
        m_busy = false;
        if (m_queue.empty()) m_idle.notify_all();
    }
    m_busy = false;
    m_idle.notify_all();
}

}  // namespace engine
