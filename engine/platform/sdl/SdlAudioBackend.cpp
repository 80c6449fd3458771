#include "engine/platform/sdl/SdlAudioBackend.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace engine {

namespace {

constexpr int kChannels = 16;
// Decoded music plays on the first channel, kept from the effects; they are a group of
// their own, so stopping every effect leaves the music alone.
constexpr int kMusicChannel = 0;
constexpr int kEffectGroup = 1;

// Decodes a whole file. The file is opened and closed here: SDL_mixer 2.6 left it open
// when it failed to decode a broken MP3 it was asked to close.
Mix_Chunk* loadChunk(const std::string& path) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 0);
    SDL_RWclose(file);
    return chunk;
}

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
#endif

// ALSA writes a line to the terminal for every step of looking for a card that is not
// there (eight on a machine without one) before SDL says it found no device; SDL's own
// one-line answer is the one a player needs. SDL loads the library itself, by this name,
// so the handler set here is the one its calls meet.
void quietAlsa() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    static void* const library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!library) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    auto set = reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler"));
    if (set) set(&ignoreAlsaMessage);
#endif
}

}  // namespace

SdlAudioBackend::SdlAudioBackend(Device device, Music music) : m_musicMode(music) {
    // Override: an SDL_AUDIODRIVER in the environment must not make a headless run audible.
    if (device == Device::Dummy) {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    }
    if (device == Device::Default) quietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("no sound device, playing muted (%s)", SDL_GetError());
        return;
    }
    m_subsystemStarted = true;
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("no sound device, playing muted (%s)", Mix_GetError());
        return;
    }
    Mix_AllocateChannels(kChannels);
    if (m_musicMode == Music::Decoded) {
        Mix_ReserveChannels(1);
        Mix_GroupChannels(kMusicChannel + 1, kChannels - 1, kEffectGroup);
    }
    m_open = true;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (m_open) {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
    }
    m_music.clear();
    m_decodedMusic.clear();
    m_chunks.clear();
    if (m_open) Mix_CloseAudio();
    if (m_subsystemStarted) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioBackend::reportOnce(const std::string& path, const char* what) {
    // insert() reports true the first time only. The set is shared, so a path that failed as music
    // is not tried as an effect either.
    if (m_failed.insert(path).second)
        log("cannot load %s %s: %s", what, path.c_str(), Mix_GetError());
}

Mix_Music* SdlAudioBackend::music(const std::string& path) {
    if (!m_open || m_failed.count(path)) return nullptr;
    auto it = m_music.find(path);
    if (it != m_music.end()) return it->second.get();
    Mix_Music* m = Mix_LoadMUS(path.c_str());
    if (!m) {
        reportOnce(path, "music");
        return nullptr;
    }
    // The map owns the music from here; callers get a borrowed pointer that stays valid until
    // destruction, since no entry is erased earlier.
    m_music.emplace(path, m);
    return m;
}

Mix_Chunk* SdlAudioBackend::chunk(const std::string& path) {
    if (!m_open || m_failed.count(path)) return nullptr;
    auto it = m_chunks.find(path);
    if (it != m_chunks.end()) return it->second.get();
    Mix_Chunk* c = loadChunk(path);
    if (!c) {
        reportOnce(path, "effect");
        return nullptr;
    }
    m_chunks.emplace(path, c);
    return c;
}

Mix_Chunk* SdlAudioBackend::decodedMusic(const std::string& path) {
    if (!m_open || m_failed.count(path)) return nullptr;
    auto it = m_decodedMusic.find(path);
    if (it != m_decodedMusic.end()) return it->second.get();
    Mix_Chunk* c = loadChunk(path);
    if (!c) {
        reportOnce(path, "music");
        return nullptr;
    }
    m_decodedMusic.emplace(path, c);
    return c;
}

void SdlAudioBackend::preloadMusic(const std::string& path) {
    if (m_musicMode == Music::Decoded) {
        decodedMusic(path);
    } else {
        music(path);
    }
}

void SdlAudioBackend::playMusic(const std::string& path, bool loop) {
    if (m_musicMode == Music::Streamed) {
        if (Mix_Music* m = music(path)) Mix_PlayMusic(m, loop ? -1 : 1);
        return;
    }
    if (Mix_Chunk* c = decodedMusic(path)) {
        Mix_PlayChannel(kMusicChannel, c, loop ? -1 : 0);
        Mix_Volume(kMusicChannel, static_cast<int>(std::lround(m_musicVolume * MIX_MAX_VOLUME)));
    }
}

void SdlAudioBackend::stopMusic() {
    if (!m_open) return;
    if (m_musicMode == Music::Decoded) {
        Mix_HaltChannel(kMusicChannel);
    } else {
        Mix_HaltMusic();
    }
}

void SdlAudioBackend::pauseMusic() {
    if (!m_open) return;
    if (m_musicMode == Music::Decoded) {
        Mix_Pause(kMusicChannel);
    } else {
        Mix_PauseMusic();
    }
}

void SdlAudioBackend::resumeMusic() {
    if (!m_open) return;
    if (m_musicMode == Music::Decoded) {
        Mix_Resume(kMusicChannel);
    } else {
        Mix_ResumeMusic();
    }
}

void SdlAudioBackend::setMusicVolume(float volume) {
    if (!m_open) return;
    m_musicVolume = std::clamp(volume, 0.0f, 1.0f);
    const int v = static_cast<int>(std::lround(m_musicVolume * MIX_MAX_VOLUME));
    if (m_musicMode == Music::Decoded) {
        Mix_Volume(kMusicChannel, v);
    } else {
        Mix_VolumeMusic(v);
    }
}

void SdlAudioBackend::preloadEffect(const std::string& path) { chunk(path); }

void SdlAudioBackend::playEffect(const std::string& path) {
    // No free channel just drops the effect, as a busy mixer would.
    if (Mix_Chunk* c = chunk(path)) Mix_PlayChannel(-1, c, 0);
}

void SdlAudioBackend::stopAllEffects() {
    if (!m_open) return;
    if (m_musicMode == Music::Decoded) {
        Mix_HaltGroup(kEffectGroup);
    } else {
        Mix_HaltChannel(-1);
    }
}

bool SdlAudioBackend::isMusicPlaying() const {
    if (!m_open) return false;
    if (m_musicMode == Music::Decoded) {
        return Mix_Playing(kMusicChannel) != 0 && Mix_Paused(kMusicChannel) == 0;
    }
    return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

}  // namespace engine
