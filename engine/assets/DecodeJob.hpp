#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>

#include "engine/assets/ImageDecoder.hpp"

namespace engine {

/// One picture file's decode, shared between the texture that wants the pixels and the
/// worker that may make them ahead. Whoever comes first does the work: the worker when it
/// reaches the job in its queue, the texture when it needs the pixels before that. A
/// texture that arrives while the worker is at it waits for the result, so the pixels
/// are the file's whichever thread decoded them, and a file is decoded once.
/// Any thread.
class DecodeJob {
public:
    explicit DecodeJob(std::filesystem::path file);
    DecodeJob(const DecodeJob&) = delete;
    DecodeJob& operator=(const DecodeJob&) = delete;

    /// The picture (nothing for a broken file): the worker's, waited for if it is at work
    /// on it, or decoded on this thread if it has not begun. Once; later calls give nothing.
    std::optional<DecodedImage> take();
    /// Nobody wants the picture any more: the worker skips it unless already at work.
    void cancel();
    /// The worker's side: decodes unless taken or cancelled meanwhile.
    void run();
    [[nodiscard]] bool finished() const;
    /// The size of the picture the worker has decoded; nothing until then, or when the
    /// file did not decode.
    [[nodiscard]] std::optional<ImageSize> decodedSize() const;

    /// Bytes of pixels decoded and not yet taken.
    [[nodiscard]] std::size_t bytesHeld() const;
    /// Decodes `file` and counts it.
    [[nodiscard]] static std::optional<DecodedImage> decode(const std::filesystem::path& file);
    /// Picture files decoded so far in this process, on any thread.
    [[nodiscard]] static std::uint64_t filesDecoded();

private:
    enum class State { Queued, Running, Done, Taken };

    mutable std::mutex m_mutex;
    std::condition_variable m_done;
    State m_state = State::Queued;
    const std::filesystem::path m_file;
    std::optional<DecodedImage> m_image;
};

}  // namespace engine
