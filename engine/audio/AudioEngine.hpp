#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.hpp"

namespace engine {

/// One call the game made to the audio front, stamped with its frame.
struct AudioLogEntry {
    std::uint64_t frame;
    std::uint64_t driverFrame;  // engine::driverFrame(): counts on in the background
    std::string call;           // e.g. "playEffect", "playBackgroundMusic"
    std::string file;           // the name as the game passed it (may be empty)
    double value;               // loop flag, volume, ... where the call has one
};

/// The game's audio front: background music and sound effects by resource name.
/// Resolves names under the resource root, forwards to the backend (silent by default)
/// and records every call in an in-memory log. Frame-loop thread only.
class AudioEngine {
public:
    static AudioEngine& shared();

    void setBackend(std::unique_ptr<AudioBackend> backend);
    /// Mute: calls are still logged but nothing reaches the backend. Muting silences what
    /// plays; unmuting restarts the music the game has playing (or paused).
    void setMuted(bool muted);
    [[nodiscard]] bool isMuted() const { return m_muted; }

    void preloadBackgroundMusic(const char* file);
    void playBackgroundMusic(const char* file, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    /// Resumes paused music; a stopped track stays stopped.
    void resumeBackgroundMusic();
    void setBackgroundMusicVolume(float volume);
    [[nodiscard]] bool isBackgroundMusicPlaying() const { return m_musicPlaying; }
    void preloadEffect(const char* file);
    void playEffect(const char* file);
    void stopAllEffects();

    [[nodiscard]] const std::vector<AudioLogEntry>& log() const { return m_log; }
    void clearLog() { m_log.clear(); }

private:
    AudioEngine();
    void record(const char* call, const char* file, double value);
    /// Full path of a resource name, or empty (logged once) when it is missing. Found
    /// paths are kept, so an effect played on every tap builds no path.
    const std::string& resolve(const char* file);

    std::unique_ptr<AudioBackend> m_backend;
    bool m_muted = false;
    bool m_musicPlaying = false;
    bool m_musicPaused = false;
    std::string m_musicPath;  // resolved path of the current track, empty if none or missing
    bool m_musicLoop = false;
    float m_musicVolume = 1.0f;
    std::vector<AudioLogEntry> m_log;
    std::map<std::string, std::string, std::less<>> m_resolved;
    std::string m_resolvedRoot;  // the resource root m_resolved was found under
};

}  // namespace engine
