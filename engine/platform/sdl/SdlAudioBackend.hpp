#pragma once

#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/audio/AudioBackend.hpp"

namespace engine {

/// Plays the audio front's calls through SDL_mixer: one looping music with volume, pause
/// and resume, and effects as preloaded chunks on free channels. When no sound device can
/// be opened it stays silent: every call still succeeds and nothing fails. A file that
/// cannot be decoded is logged once and then ignored.
class SdlAudioBackend final : public AudioBackend {
public:
    enum class Device {
        Default,  // the machine's sound device, silent when there is none
        Dummy,    // SDL's dummy driver (headless runs): mixing happens, nothing is heard
    };

    enum class Music {
        Streamed,  // decoded as it plays (on the desktop, SDL's audio thread does it)
        Decoded,   // decoded once when loaded and played from memory on a channel of its
                   // own: a page's sound runs on its only thread, between its frames
    };

    explicit SdlAudioBackend(Device device, Music music = Music::Streamed);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    void preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    void preloadEffect(const std::string& path) override;
    void playEffect(const std::string& path) override;
    void stopAllEffects() override;

    /// False when no device could be opened (everything is silent then).
    [[nodiscard]] bool isOpen() const { return m_open; }
    [[nodiscard]] std::size_t loadedEffects() const { return m_chunks.size(); }
    [[nodiscard]] bool isMusicPlaying() const;

private:
    struct MusicDeleter {
        void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
    };
    struct ChunkDeleter {
        void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
    };
    Mix_Music* music(const std::string& path);
    Mix_Chunk* chunk(const std::string& path);
    void reportOnce(const std::string& path, const char* what);

    bool m_open = false;
    bool m_subsystemStarted = false;
    Mix_Chunk* decodedMusic(const std::string& path);

    Music m_musicMode;
    float m_musicVolume = 1.0f;
    std::map<std::string, std::unique_ptr<Mix_Music, MusicDeleter>> m_music;
    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>> m_decodedMusic;
    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>> m_chunks;
    std::set<std::string> m_failed;
};

}  // namespace engine
