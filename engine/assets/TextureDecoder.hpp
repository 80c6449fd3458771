#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/assets/DecodeJob.hpp"

namespace engine {

/// Decodes picture files on a few worker threads, taken in the order they were asked
/// for, so a picture is usually ready before the frame that first draws it. The texture cache hands
/// it every picture it creates while one is installed (TextureCache::setDecoder). Its
/// destruction stops and joins the workers: jobs they had not begun stay with their
/// textures, which then decode on first use as they would without it. Made without
/// workers, it decodes only when its owner says, one job at a time on the frame-loop
/// thread (a page without threads, in its frames' spare time).
class TextureDecoder {
public:
    /// Whether this build can run the worker (a browser page without threads cannot).
    [[nodiscard]] static bool available();
    /// Starts `workers` threads (0: a few, fewer than the machine's cores); null where
    /// threads are not available.
    [[nodiscard]] static std::unique_ptr<TextureDecoder> create(unsigned workers = 0);
    /// A decoder whose jobs wait for runOne(); any build.
    [[nodiscard]] static std::unique_ptr<TextureDecoder> createWithoutWorkers();
    ~TextureDecoder();
    TextureDecoder(const TextureDecoder&) = delete;
    TextureDecoder& operator=(const TextureDecoder&) = delete;

    /// Queues the decode of `file` (or the read of its size). Frame-loop thread.
    [[nodiscard]] std::shared_ptr<DecodeJob> submit(std::filesystem::path file,
                                                    DecodeJob::Work work = DecodeJob::Work::Pixels);
    /// Blocks until every job queued so far is done (tests, benchmarks); without workers,
    /// runs them.
    void waitUntilIdle();
    /// Without workers: runs the oldest queued job that still has work (one already
    /// taken by its texture or cancelled is dropped on the way) on this thread. False
    /// when there was none. Frame-loop thread.
    bool runOne();

private:
    explicit TextureDecoder(unsigned workers);
    void work();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::shared_ptr<DecodeJob>> m_queue;
    unsigned m_busy = 0;  // workers at work on a job
    bool m_stop = false;
    std::vector<std::thread> m_threads;  // last: started once the rest is built
};

}  // namespace engine
