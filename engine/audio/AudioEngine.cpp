#include "engine/audio/AudioEngine.hpp"

#include <algorithm>

#include "engine/assets/FileUtils.hpp"
#include "engine/core/FrameCounter.hpp"

namespace engine {

AudioEngine& AudioEngine::shared() {
    static AudioEngine a;
    return a;
}

namespace {
// Room for a long session's calls before the log first grows (each growth is a copy).
constexpr std::size_t kLogReserve = 1024;
}  // namespace

AudioEngine::AudioEngine() : m_backend(std::make_unique<SilentAudioBackend>()) {
    m_log.reserve(kLogReserve);
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    // Null falls back to silence, so m_backend can be used everywhere without a check. The new
    // backend is not told the current track or volume, so install it before music starts.
    m_backend = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
}

void AudioEngine::setMuted(bool muted) {
    // Without this, a repeated unmute would restart the track from playMusic.
    if (muted == m_muted) return;
    m_muted = muted;
    if (muted) {
        m_backend->stopMusic();
        m_backend->stopAllEffects();
        return;
    }
    // Bring the backend back to where the game thinks the music is; effects are too short
    // to be worth restarting.
    if (!m_musicPath.empty() && (m_musicPlaying || m_musicPaused)) {
        // Volume goes first so the track starts at the stored level, including one set while
        // muted.
        m_backend->setMusicVolume(m_musicVolume);
        m_backend->playMusic(m_musicPath, m_musicLoop);
        // Paused music is started and paused at once, so that a later resume has a track to
        // continue.
        if (m_musicPaused) m_backend->pauseMusic();
    }
}

void AudioEngine::record(const char* call, const char* file, double value) {
    m_log.push_back(AudioLogEntry{currentFrame(), driverFrame(), call, file ? file : "", value});
}

const std::string& AudioEngine::resolve(const char* file) {
    static const std::string none;
    if (!file || !*file) return none;
    auto& files = FileUtils::shared();
    if (files.resourceRoot().native() != m_resolvedRoot) {
        m_resolved.clear();
        m_resolvedRoot = files.resourceRoot().native();
    }
    if (auto it = m_resolved.find(std::string_view(file)); it != m_resolved.end()) {
        return it->second;
    }
    // A missing file is looked for again next time: it may be put in place meanwhile.
    if (!files.exists(file)) {
        files.reportMissing(file);
        return none;
    }
    return m_resolved.emplace(file, files.fullPathForFilename(file).string()).first->second;
}

void AudioEngine::preloadBackgroundMusic(const char* file) {
    record("preloadBackgroundMusic", file, 0);
    const std::string& path = resolve(file);
    if (!m_muted && !path.empty()) m_backend->preloadMusic(path);
}

void AudioEngine::playBackgroundMusic(const char* file, bool loop) {
    record("playBackgroundMusic", file, loop ? 1 : 0);
    // Resolved even while muted, because unmuting plays from this path. The playing flag is set
    // for a missing track too: it tells what the game asked for.
    m_musicPath = resolve(file);
    m_musicLoop = loop;
    m_musicPlaying = true;
    m_musicPaused = false;
    if (m_muted) return;
    // A missing track still replaces the old one: the game asked for different music.
    if (m_musicPath.empty()) {
        m_backend->stopMusic();
    } else {
        m_backend->playMusic(m_musicPath, loop);
    }
}

void AudioEngine::stopBackgroundMusic() {
    record("stopBackgroundMusic", nullptr, 0);
    // The path stays, but with both flags down neither unmuting nor resuming starts it again.
    m_musicPlaying = false;
    m_musicPaused = false;
    if (!m_muted) m_backend->stopMusic();
}

void AudioEngine::pauseBackgroundMusic() {
    record("pauseBackgroundMusic", nullptr, 0);
    // Pausing twice, or with nothing playing, leaves the flags as they are.
    if (!m_musicPlaying) return;
    m_musicPlaying = false;
    m_musicPaused = true;
    if (!m_muted) m_backend->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    record("resumeBackgroundMusic", nullptr, 0);
    // Only paused music comes back: music the game stopped (the title's sound switch) must
    // stay off across a trip to the background.
    if (!m_musicPaused) return;
    m_musicPaused = false;
    m_musicPlaying = true;
    if (!m_muted) m_backend->resumeMusic();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    record("setBackgroundMusicVolume", nullptr, volume);
    // The log holds the raw value and the backend gets the clamped one: 1.5 is logged as 1.5 and
    // played as 1.
    m_musicVolume = std::clamp(volume, 0.0f, 1.0f);
    if (!m_muted) m_backend->setMusicVolume(m_musicVolume);
}

void AudioEngine::preloadEffect(const char* file) {
    record("preloadEffect", file, 0);
    const std::string& path = resolve(file);
    if (!m_muted && !path.empty()) m_backend->preloadEffect(path);
}

void AudioEngine::playEffect(const char* file) {
    record("playEffect", file, 0);
    const std::string& path = resolve(file);
    if (!m_muted && !path.empty()) m_backend->playEffect(path);
}

void AudioEngine::stopAllEffects() {
    record("stopAllEffects", nullptr, 0);
    if (!m_muted) m_backend->stopAllEffects();
}

}  // namespace engine
