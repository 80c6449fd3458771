/*
 * Plays generated sounds through the SDL audio backend and checks its state, partly by asking
 * SDL_mixer directly. The dummy device stands in for real hardware, so the tests need no sound
 * card. Music is tried in both modes: streamed by the mixer, or decoded and played on a channel
 * kept apart from the effects. The remaining tests cover files that do not load, a device that
 * does not open, and the promise that playing a preloaded effect allocates no memory.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/platform/sdl/SdlAudioBackend.hpp"
#include "support/HeapCount.hpp"

using namespace engine;

namespace {

/// A short 16-bit mono PCM WAV of a square wave.
std::filesystem::path writeWav(const std::string& name, int samples) {
    // The folder is shared by the tests, and a file of the same name is written anew.
    const auto dir = std::filesystem::temp_directory_path() / "ft_sdl_audio";
    std::filesystem::create_directories(dir);
    const auto file = dir / name;
    std::ofstream out(file, std::ios::binary);
    // Numbers go out in the machine's own byte order, which is the order WAV wants on a
    // little-endian machine.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const std::uint32_t bytes = static_cast<std::uint32_t>(samples) * 2;
    out.write("RIFF", 4);
    // The 36 is what follows this field before the samples: 4 for "WAVE", 24 for the format chunk
    // and 8 for the data chunk's header.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    // At 22050 samples a second and 2 bytes each, the byte rate in the next field is 44100. A file
    // of 22050 samples therefore lasts one second.
    u32(22050);
    u32(44100);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    // The sign flips every 50 samples, so a full wave takes 100, about 220 Hz.
    for (int i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>((i / 50) % 2 ? 8000 : -8000));
    return file;
}

// Collects log lines for as long as it lives. The sink holds a pointer to this object, so the
// destructor has to take it out before the lines are gone.
struct LogCapture {
    LogCapture() {
        setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { setLogSink(nullptr); }
    // Counts the lines that contain the text, not how often it occurs in them.
    int count(const std::string& part) const {
        int n = 0;
        for (const auto& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
    std::vector<std::string> lines;
};

}  // namespace

TEST(SdlAudioBackend, DummyDevicePlaysMusicAndEffects) {
    const auto music = writeWav("music.wav", 22050);
    const auto effect = writeWav("click.wav", 2000);
    SdlAudioBackend audio(SdlAudioBackend::Device::Dummy);
    ASSERT_TRUE(audio.isOpen());

    audio.preloadEffect(effect.string());
    audio.preloadEffect(effect.string());
    EXPECT_EQ(audio.loadedEffects(), 1u);  // preloaded once
    audio.playEffect(effect.string());
    audio.stopAllEffects();

    audio.preloadMusic(music.string());
    audio.playMusic(music.string(), true);
    audio.setMusicVolume(0.8f);
    // 0.8 of 128 is 102.4, cut to 102. Passing -1 asks for the volume without changing it.
    EXPECT_EQ(Mix_VolumeMusic(-1), 102);  // 0.8 of the mixer's 128
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.pauseMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.setMusicVolume(7.0f);  // out of range is clamped
    EXPECT_EQ(Mix_VolumeMusic(-1), 128);
    audio.stopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
}

TEST(SdlAudioBackend, DecodedMusicPlaysOnItsOwnChannelThatEffectsLeaveAlone) {
    const auto music = writeWav("music.wav", 22050);
    // 20000 samples last about 0.9 seconds, long enough for the effects to be still playing when
    // the channels are counted.
    const auto effect = writeWav("click.wav", 20000);
    SdlAudioBackend audio(SdlAudioBackend::Device::Dummy, SdlAudioBackend::Music::Decoded);
    ASSERT_TRUE(audio.isOpen());
    audio.preloadMusic(music.string());
    audio.setMusicVolume(0.8f);  // before it plays: the play takes it
    audio.playMusic(music.string(), true);
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_EQ(Mix_PlayingMusic(), 0);  // not the mixer's stream
    // Channel 0 is the one the decoded music plays on, so its volume is the music's.
    EXPECT_EQ(Mix_Volume(0, -1), 102);

    // More effects than channels: the busy ones drop, none takes the music's.
    audio.preloadEffect(effect.string());
    for (int i = 0; i < 40; ++i) audio.playEffect(effect.string());
    EXPECT_TRUE(audio.isMusicPlaying());
    // All 16 channels are busy: the music's and 15 effects. The other 25 of the 40 plays found no
    // free channel.
    EXPECT_EQ(Mix_Playing(-1), 16);
    audio.stopAllEffects();
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_EQ(Mix_Playing(-1), 1);

    audio.pauseMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());
    // Below the range the volume is clamped to 0, the lower end of the same rule.
    audio.setMusicVolume(-3.0f);
    EXPECT_EQ(Mix_Volume(0, -1), 0);
    audio.stopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.playMusic(music.string(), false);  // again, from the start, once
    EXPECT_TRUE(audio.isMusicPlaying());
}

TEST(SdlAudioBackend, BrokenFilesAreLoggedOnceAndIgnored) {
    LogCapture logs;
    const auto dir = std::filesystem::temp_directory_path() / "ft_sdl_audio";
    std::filesystem::create_directories(dir);
    const auto garbage = dir / "garbage.mp3";
    std::ofstream(garbage) << "not a sound";
    for (const auto mode : {SdlAudioBackend::Music::Streamed, SdlAudioBackend::Music::Decoded}) {
        // The capture outlives both backends, so without this the second mode would count the
        // first one's lines too.
        logs.lines.clear();
        SdlAudioBackend audio(SdlAudioBackend::Device::Dummy, mode);
        // Three tries must give one line per file, or a broken sound played on each tap would
        // flood the log.
        for (int i = 0; i < 3; ++i) {
            audio.playEffect((dir / "missing.wav").string());
            audio.playMusic(garbage.string(), true);
        }
        EXPECT_EQ(logs.count("missing.wav"), 1);
        EXPECT_EQ(logs.count("garbage.mp3"), 1);
        EXPECT_FALSE(audio.isMusicPlaying());
        EXPECT_EQ(audio.loadedEffects(), 0u);
    }
}

TEST(SdlAudioBackend, NoSoundDeviceIsSilentNotAFailure) {
    // The override priority beats an audio driver set in the environment, so opening fails on
    // every machine.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
    {
        SdlAudioBackend audio(SdlAudioBackend::Device::Default);
        EXPECT_FALSE(audio.isOpen());
        const auto effect = writeWav("click2.wav", 100);
        // With no device open, each call has to return quietly, as the game makes them without
        // asking first.
        audio.preloadMusic(effect.string());
        audio.playMusic(effect.string(), true);
        audio.setMusicVolume(0.5f);
        audio.pauseMusic();
        audio.resumeMusic();
        audio.preloadEffect(effect.string());
        audio.playEffect(effect.string());
        audio.stopAllEffects();
        audio.stopMusic();
        EXPECT_FALSE(audio.isMusicPlaying());
    }
    // The hint holds for the whole process, so it is put back for later tests, after the inner
    // scope has destroyed the backend.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, nullptr, SDL_HINT_OVERRIDE);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

TEST(SdlAudioBackend, APreloadedEffectPlayedOnEveryTapAllocatesNothing) {
    if (!HeapCount::available()) GTEST_SKIP() << "the sanitizer owns the allocator";
    // The path is made into a string ahead of the loop, so that its own allocation is not counted
    // against the backend.
    const std::string effect = writeWav("tap.wav", 2000).string();
    SdlAudioBackend audio(SdlAudioBackend::Device::Dummy);
    ASSERT_TRUE(audio.isOpen());
    audio.preloadEffect(effect);
    audio.playEffect(effect);  // the mixer's first channel set-up
    // Fewer plays than the mixer's 16 channels: whether a channel is free again by the
    // next play depends on the audio thread's pace, and a first "no free channel" makes
    // SDL set up its error text for the thread.
    for (int tap = 0; tap < 12; ++tap) {
        // A new counter for each tap lets a failure name the tap that allocated.
        HeapCount heap;
        audio.playEffect(effect);
        EXPECT_EQ(heap.allocations(), 0) << "tap " << tap;
    }
}
