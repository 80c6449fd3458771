/*
 * Runs picture-decoding jobs from one queue, guarded by m_mutex. submit() appends a job and wakes
 * a worker; each worker loops in work(), taking the oldest job and running it with the lock
 * released. With no threads the queue fills the same way, but jobs run only inside runOne() or
 * waitUntilIdle(), on the caller's thread.
 */
#include "engine/assets/TextureDecoder.hpp"

#include <algorithm>

namespace engine {

bool TextureDecoder::available() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return false;
#else
    return true;
#endif
}

std::unique_ptr<TextureDecoder> TextureDecoder::create(unsigned workers) {
    if (!available()) return nullptr;
    if (workers == 0) {
        // A scene's pictures decode side by side; the frame-loop thread keeps a core.
        const unsigned cores = std::thread::hardware_concurrency();
        // hardware_concurrency() may return 0 when unknown, which gives one worker; 2 cores also
        // give 1, 8 cores give 3.
        workers = std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 3u);
    }
    return std::unique_ptr<TextureDecoder>(new TextureDecoder(workers));
}

std::unique_ptr<TextureDecoder> TextureDecoder::createWithoutWorkers() {
    return std::unique_ptr<TextureDecoder>(new TextureDecoder(0));
}

TextureDecoder::TextureDecoder(unsigned workers) {
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    for (unsigned i = 0; i < workers; ++i) m_threads.emplace_back([this] { work(); });
#else
    (void)workers;
#endif
}

TextureDecoder::~TextureDecoder() {
    {
        std::lock_guard lock(m_mutex);
        // Set under the lock, so a worker about to sleep can't test m_stop too early and then miss
        // the wake-up.
        m_stop = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads) t.join();
}

std::shared_ptr<DecodeJob> TextureDecoder::submit(std::filesystem::path file,
                                                  DecodeJob::Work work) {
    auto job = std::make_shared<DecodeJob>(std::move(file), work);
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(job);
    }
    m_wake.notify_one();
    return job;
}

void TextureDecoder::waitUntilIdle() {
    if (m_threads.empty()) {
        while (runOne()) {
        }
        return;
    }
    std::unique_lock lock(m_mutex);
    // An empty queue isn't enough: a job already taken may still be running, and m_busy counts
    // those.
    m_idle.wait(lock, [this] { return (m_queue.empty() && m_busy == 0) || m_stop; });
}

bool TextureDecoder::runOne() {
    if (!m_threads.empty()) return false;
    for (;;) {
        std::shared_ptr<DecodeJob> job;
        {
            std::lock_guard lock(m_mutex);
            if (m_queue.empty()) return false;
            job = std::move(m_queue.front());
            m_queue.pop_front();
        }
        // A picture already drawn took its pixels itself; only the ones still waiting are
        // worth a frame's spare time.
        if (job->finished()) continue;
        job->run();
        return true;
    }
}

void TextureDecoder::work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
        // Tested before the queue, so stopping leaves waiting jobs unrun.
        if (m_stop) break;
        std::shared_ptr<DecodeJob> job = std::move(m_queue.front());
        m_queue.pop_front();
        ++m_busy;
        lock.unlock();
        job->run();
        // Dropped before relocking, so a last reference frees its job outside the mutex.
        job.reset();  // a cancelled texture's job ends here
        lock.lock();
        --m_busy;
        if (m_queue.empty() && m_busy == 0) m_idle.notify_all();
    }
    m_idle.notify_all();
}

}  // namespace engine
