// Sounds: synthesised from code, written as WAV; MP3 files are encoded with
// lame, the spoken words come from espeak-ng. The tools are started with
// fixed argument lists (no shell).
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <vector>

#include "gfx.hpp"
#include "pack.hpp"

// Each sound starts as a buffer of doubles at one shared sample rate, built by the oscillator and
// noise generators and layered with offsets in seconds. Levelling and end fades come last, once
// the layers are in place. The two button sounds are then written straight to the output directory
// as WAV, while the others pass through a temporary WAV that an external encoder turns into MP3.
// Spoken words travel the other way: a speech program writes a WAV, which is read back into a
// buffer and mixed over a tone.
extern char** environ;

namespace ag {

// The generators, mixInto, finish and the WAV header all convert between seconds and samples with
// this one rate, so buffers can be added sample by sample. Half a second is 11025 samples.
static const int kRate = 22050;
using Buf = std::vector<double>;

// Starts a program found through PATH and blocks until it ends. True means it exited by itself
// with status 0; a failed start, a non-zero status and death by signal all give false with a
// message on stderr. The argument pointers refer into args, which outlives the call.
static bool run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    // The argument array must end with a null pointer, as for the exec family.
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        std::cerr << "assetgen: cannot start " << args[0] << "\n";
        return false;
    }
    int st = 0;
    waitpid(pid, &st, 0);
    if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) {
        std::cerr << "assetgen: " << args[0] << " failed\n";
        return false;
    }
    return true;
}

// Writes 16-bit mono PCM behind a 44-byte header. The numbers go out in the host's byte order, and
// WAV wants them little-endian, so this relies on a little-endian machine.
static void writeWav(const std::string& path, const Buf& b) {
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t n = uint32_t(b.size());
    f.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file: 44 header bytes minus 8 is 36, plus
    // two bytes per sample. For 1000 samples it is 2036.
    u32(36 + n * 2);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(n * 2);
    for (double v : b) {
        // Samples outside -1..1 are clipped before scaling, so the conversion to 16 bits cannot
        // overflow. Full scale maps to 32000, a little below the 32767 limit.
        double c = std::max(-1.0, std::min(1.0, v));
        int16_t s = int16_t(std::lround(c * 32000));
        u16(uint16_t(s));
    }
}

// Walks the RIFF chunks and returns the first channel as values in -1..1, with the rate from the
// format chunk stored in *rate. A file that cannot be opened gives an empty buffer and leaves
// *rate at kRate.
static Buf readWav(const std::string& path, int* rate) {
    std::ifstream f(path, std::ios::binary);
    std::vector<char> d((std::istreambuf_iterator<char>(f)), {});
    Buf out;
    size_t p = 12;
    int ch = 1, bits = 16;
    *rate = kRate;
    while (p + 8 <= d.size()) {
        std::string id(d.data() + p, 4);
        uint32_t sz;
        memcpy(&sz, d.data() + p + 4, 4);
        if (id == "fmt ") {
            uint16_t c, bt;
            uint32_t r;
            // Offsets count from the chunk's start: 8 bytes of id and size, then the format tag at
            // 8, channel count at 10, sample rate at 12 and bits per sample at 22.
            memcpy(&c, d.data() + p + 10, 2);
            memcpy(&r, d.data() + p + 12, 4);
            memcpy(&bt, d.data() + p + 22, 2);
            ch = c;
            bits = bt;
            *rate = int(r);
        } else if (id == "data") {
            // A size of all ones, or one reaching past the end of the file, is cut to the bytes
            // really present, so a header whose length was not filled in still yields its samples.
            if (sz == 0xffffffffu || p + 8 + sz > d.size()) sz = uint32_t(d.size() - p - 8);
            for (size_t i = 0; i + 2 * ch <= sz; i += 2 * ch) {
                int16_t s;
                memcpy(&s, d.data() + p + 8 + i, 2);
                out.push_back(s / 32768.0);
            }
            break;
        }
        // Chunks are padded to an even length and the padding byte is not part of sz, hence the
        // extra step for odd sizes.
        p += 8 + sz + (sz & 1);
    }
    (void)bits;
    return out;
}

// Linear interpolation to kRate. From 44100 the ratio is 2, so every second input sample is taken;
// from 11025 it is 0.5 and a midpoint is put between neighbours. The loop stops before the last
// sample because in[i + 1] is read.
static Buf resample(const Buf& in, int from) {
    if (from == kRate) return in;
    Buf out;
    double ratio = double(from) / kRate;
    for (double t = 0; t < in.size() - 1; t += ratio) {
        size_t i = size_t(t);
        double fr = t - i;
        out.push_back(in[i] * (1 - fr) + in[i + 1] * fr);
    }
    return out;
}

// tone with exponential pitch glide and an attack/decay envelope
static Buf tone(double sec, double f0, double f1, double attack, double decay, int wave = 0,
                double vol = 0.6) {
    size_t n = size_t(sec * kRate);
    Buf b(n);
    double ph = 0;
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / kRate, u = t / sec;
        // The glide is even in pitch, not in hertz: from 1400 to 900 the midpoint is about 1122,
        // the geometric mean. Both frequencies must be above zero.
        double f = f0 * std::pow(f1 / f0, u);
        // The phase is summed step by step instead of computed as f * t, so a changing frequency
        // bends the wave without jumps.
        ph += 2 * M_PI * f / kRate;
        double s;
        switch (wave) {
            case 1:
                s = std::sin(ph) > 0 ? 0.6 : -0.6;
                break;  // square
            case 2:
                s = 2 / M_PI * std::asin(std::sin(ph));
                break;  // triangle
            default:
                s = std::sin(ph) + 0.2 * std::sin(2 * ph);
                break;
        }
        // A linear rise over the attack is multiplied by an exponential fall that runs from time
        // zero; decay is the time to drop to about 37 percent. The lower bound of 1e-4 lets
        // callers pass 0 without a division by zero.
        double env =
            std::min(1.0, t / std::max(attack, 1e-4)) * std::exp(-t / std::max(decay, 1e-4));
        b[i] = s * env * vol;
    }
    return b;
}

// White noise through two one-pole low-pass filters in a row, whose cutoff slides linearly from
// lp0 to lp1 in hertz. Both attack and decay are plain divisors here, so they must be above zero.
static Buf noise(double sec, double lp0, double lp1, double decay, unsigned seed, double vol = 0.6,
                 double attack = 0.002) {
    size_t n = size_t(sec * kRate);
    Buf b(n);
    Rng r(seed);
    double y = 0, y2 = 0;
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / kRate, u = t / sec;
        double fc = lp0 + (lp1 - lp0) * u;
        // Turns the cutoff into the filter's step per sample: 400 Hz gives about 0.11, a dull
        // rumble, and 8000 Hz about 0.90, which lets most of the hiss through.
        double a = 1 - std::exp(-2 * M_PI * fc / kRate);
        double x = r.uni() * 2 - 1;
        y += a * (x - y);
        y2 += a * (y - y2);
        double env = std::min(1.0, t / attack) * std::exp(-t / decay);
        b[i] = y2 * env * vol * 2.5;
    }
    return b;
}

// Adds src to dst from the given second on, extending dst with silence if src reaches past its
// end. The offset is rounded down to a sample, so 0.07 s is sample 1543; it must not be negative.
static void mixInto(Buf& dst, const Buf& src, double at, double gain = 1) {
    size_t o = size_t(at * kRate);
    if (dst.size() < o + src.size()) dst.resize(o + src.size(), 0.0);
    for (size_t i = 0; i < src.size(); ++i) dst[o + i] += src[i] * gain;
}

// Scales the loudest sample to peak, then fades both ends. It belongs after the last mixInto,
// since later additions would change the level again. The tiny starting value of m keeps a silent
// buffer from dividing by zero.
static void finish(Buf& b, double peak = 0.85) {
    double m = 1e-9;
    for (double v : b) m = std::max(m, std::abs(v));
    for (double& v : b) v *= peak / m;
    // 4 ms fades: no click at either end
    size_t f = size_t(0.004 * kRate);
    for (size_t i = 0; i < f && i < b.size(); ++i) {
        b[i] *= double(i) / f;
        b[b.size() - 1 - i] *= double(i) / f;
    }
}

static Buf spoken(const std::string& word, const std::string& tmp, double pitch) {
    std::string wav = tmp + "/say_" + word + ".wav";
    if (!run({"espeak-ng", "-v", "en-us", "-s", "150", "-p", std::to_string(int(pitch)), "-a",
              "180", "-w", wav, word}))
        return {};
    int rate = kRate;
    Buf b = resample(readWav(wav, &rate), rate);
    // trim silence
    size_t s = 0, e = b.size();
    while (s < e && std::abs(b[s]) < 0.01) ++s;
    while (e > s && std::abs(b[e - 1]) < 0.01) --e;
    // If no sample reaches the 0.01 threshold, s and e meet and the result is empty, which callers
    // treat just like a speech program that failed.
    return Buf(b.begin() + long(s), b.begin() + long(e));
}

// --- the looping tune: C major, 120 bpm, 12 bars of 4/4 = 24 s
static Buf tune() {
    const double bpm = 120, beat = 60 / bpm;
    const int bars = 12;
    const double len = bars * 4 * beat;
    Buf out(size_t(len * kRate) + 1, 0.0);
    // Equal temperament: note 69 is 440 Hz and 12 steps double the frequency, so 72 comes out near
    // 523 Hz.
    auto midi = [](int n) { return 440.0 * std::pow(2.0, (n - 69) / 12.0); };
    // chords per bar (root midi notes): C G Am F C G F G | C Am F G
    const int roots[12] = {48, 55, 57, 53, 48, 55, 53, 55, 48, 57, 53, 55};
    const bool minor[12] = {false, false, true,  false, false, false,
                            false, false, false, true,  false, false};
    // melody (midi, beats); 0 = rest. 48 beats total.
    const std::vector<std::pair<int, double>> mel = {
        {72, 1}, {76, 0.5}, {79, 0.5}, {76, 1},   {72, 1}, {74, 1}, {79, 0.5}, {77, 0.5},
        {76, 1}, {74, 1},   {72, 1},   {76, 1},   {81, 1}, {79, 1}, {77, 1.5}, {76, 0.5},
        {74, 1}, {72, 1},   {72, 0.5}, {74, 0.5}, {76, 1}, {79, 1}, {76, 1},   {74, 1},
        {79, 1}, {83, 1},   {79, 1},   {77, 1},   {81, 1}, {77, 1}, {76, 1},   {74, 2},
        {0, 2},  {79, 1},   {76, 1},   {72, 1},   {76, 1}, {81, 1}, {79, 1},   {76, 1},
        {72, 1}, {77, 1},   {76, 1},   {74, 1},   {72, 1}, {74, 2}, {71, 1},   {0, 1}};
    // Indexes wrap at the buffer's size, so out must have its full length before the first call
    // and must not grow afterwards.
    auto add = [&](const Buf& b, double at, double g) {
        size_t o = size_t(at * kRate);
        for (size_t i = 0; i < b.size(); ++i)
            out[(o + i) % out.size()] += b[i] * g;  // wrap: seamless loop
    };
    double t = 0;
    for (auto [n, d] : mel) {
        // A note sounds for 95 percent of its time, leaving a small gap before the next. A rest
        // adds nothing but still moves t on.
        if (n) add(tone(d * beat * 0.95, midi(n), midi(n), 0.01, d * beat * 0.8, 2, 0.5), t, 0.55);
        t += d * beat;
    }
    for (int b = 0; b < bars; ++b) {
        double bt = b * 4 * beat;
        int r = roots[b];
        // Semitones above the root: 3 or 4 for the third, 7 for the fifth. Bar index 2 has root 57
        // and is minor, giving 57, 60, 64.
        int third = r + (minor[b] ? 3 : 4), fifth = r + 7;
        for (int q = 0; q < 4; ++q) {
            // bass on every beat, octave jump on 2 and 4
            add(tone(beat * 0.9, midi(r - 12 + (q % 2 ? 12 : 0)), midi(r - 12 + (q % 2 ? 12 : 0)),
                     0.005, 0.25, 0, 0.7),
                bt + q * beat, 0.5);
            // off-beat chord stabs
            for (int nn : {r + 12, third + 12, fifth + 12})
                add(tone(beat * 0.3, midi(nn), midi(nn), 0.005, 0.08, 1, 0.25),
                    bt + q * beat + beat / 2, 0.18);
            // drums: kick on 1 and 3, snare on 2 and 4, hats on eighths
            if (q % 2 == 0)
                add(tone(0.18, 120, 45, 0.001, 0.07, 0, 1.0), bt + q * beat, 0.6);
            else
                add(noise(0.16, 3000, 2000, 0.05, unsigned(b * 4 + q), 0.5), bt + q * beat, 0.45);
            // Hat seeds run from 1000 to 1095 without repeats and stay clear of the snare seeds,
            // which are below 48.
            for (int e = 0; e < 2; ++e)
                add(noise(0.05, 8000, 8000, 0.012, unsigned(1000 + b * 8 + q * 2 + e), 0.3),
                    bt + q * beat + e * beat / 2, 0.25);
        }
    }
    finish(out, 0.8);
    return out;
}

// File names with their kind. The names repeat those written by writeSounds, so a new or renamed
// sound needs a change in both places.
std::vector<Sound> soundList() {
    return {
        {"game.mp3", "music"},        {"sub_button.wav", "effect"},  {"main_button.wav", "effect"},
        {"danche1.mp3", "effect"},    {"danche2.mp3", "effect"},     {"danche3.mp3", "effect"},
        {"bengchuang.mp3", "effect"}, {"zhuangqiang.mp3", "effect"}, {"go.mp3", "effect"},
        {"ready.mp3", "effect"},      {"fall.mp3", "effect"},        {"shadai.mp3", "effect"},
        {"impact.mp3", "effect"},     {"jump.mp3", "effect"}};
}

// Makes all the sounds, going on after a failure so that one bad sound does not stop the rest.
// Returns false if an encoder run fails or a spoken word comes back empty. Both directories must
// already exist.
bool writeSounds(const std::string& out, const std::string& tmp) {
    auto mp3 = [&](const std::string& name, const Buf& b, const std::string& kbps) {
        // The encoder's input keeps the full target name, as in go.mp3.wav, so it lies apart from
        // the speech file say_go!.wav in the same directory.
        std::string wav = tmp + "/" + name + ".wav";
        writeWav(wav, b);
        return run({"lame", "--quiet", "-m", "m", "--cbr", "-b", kbps, "--noreplaygain", "-q", "2",
                    wav, out + "/" + name});
    };
    bool ok = true;
    {  // button click: short bright pop
        Buf b = tone(0.09, 1400, 900, 0.001, 0.03, 0, 0.8);
        mixInto(b, noise(0.02, 6000, 3000, 0.005, 1, 0.3), 0);
        finish(b);
        writeWav(out + "/sub_button.wav", b);
    }
    {  // main button: two rising blips
        Buf b = tone(0.07, 660, 700, 0.002, 0.04, 2, 0.8);
        mixInto(b, tone(0.1, 990, 1050, 0.002, 0.05, 2, 0.8), 0.07);
        finish(b);
        writeWav(out + "/main_button.wav", b);
    }
    for (int i = 1; i <= 3; ++i) {  // pedal / lift whooshes
        // Each step brightens the whoosh: the cutoff sweeps 650 to 2900 Hz for i = 1 and 1150 to
        // 3700 Hz for i = 3. The 0.06 s attack makes it swell instead of strike.
        Buf b = noise(0.28, 400 + i * 250, 2500 + i * 400, 0.09, unsigned(10 + i), 0.8, 0.06);
        mixInto(b, tone(0.2, 180 + i * 30, 120 + i * 20, 0.03, 0.07, 2, 0.3), 0.02);
        finish(b, 0.7);
        ok &= mp3("danche" + std::to_string(i) + ".mp3", b, "48");
    }
    {  // trampoline boing
        size_t n = size_t(0.55 * kRate);
        Buf b(n);
        double ph = 0;
        for (size_t i = 0; i < n; ++i) {
            double t = double(i) / kRate;
            // The pitch climbs from 180 to 400 Hz in the first tenth of a second, then holds, with
            // a 14 Hz wobble of up to 30 Hz that dies away.
            double f = 180 + 220 * std::min(1.0, t * 10) +
                       30 * std::sin(2 * M_PI * 14 * t) * std::exp(-t * 4);
            ph += 2 * M_PI * f / kRate;
            b[i] = std::sin(ph) * std::exp(-t * 5) * 0.8;
        }
        finish(b);
        ok &= mp3("bengchuang.mp3", b, "48");
    }
    {  // roof crash: thud + crack + rubble
        Buf b = tone(0.3, 110, 40, 0.001, 0.09, 0, 1.0);
        mixInto(b, noise(0.6, 5000, 800, 0.16, 21, 0.9), 0);
        for (int k = 0; k < 5; ++k)
            mixInto(b, noise(0.08, 3000, 1500, 0.02, unsigned(30 + k), 0.5), 0.15 + k * 0.08);
        finish(b);
        ok &= mp3("zhuangqiang.mp3", b, "48");
    }
    {
        Buf b = spoken("ready", tmp, 70);
        Buf c = tone(0.25, 660, 660, 0.005, 0.1, 2, 0.4);
        Buf m = c;
        mixInto(m, b, 0.0, 1.0);
        // The speech decides the length, so the mix is cut at 0.85 s at most. The cut comes before
        // finish so that the fade falls on the new end.
        if (m.size() > size_t(0.85 * kRate)) m.resize(size_t(0.85 * kRate));
        finish(m);
        ok &= !b.empty() && mp3("ready.mp3", m, "48");
    }
    {
        Buf b = spoken("go!", tmp, 80);
        Buf m = tone(0.35, 990, 990, 0.005, 0.15, 2, 0.4);
        mixInto(m, tone(0.35, 1320, 1320, 0.005, 0.15, 2, 0.3), 0);
        mixInto(m, b, 0.0, 1.0);
        if (m.size() > size_t(0.85 * kRate)) m.resize(size_t(0.85 * kRate));
        finish(m);
        // Without speech the encoder is not run at all, and the result counts as a failure
        // although the tones exist.
        ok &= !b.empty() && mp3("go.mp3", m, "48");
    }
    {  // fall: descending slide whistle + bump
        size_t n = size_t(0.75 * kRate);
        Buf b(n);
        double ph = 0;
        for (size_t i = 0; i < n; ++i) {
            double t = double(i) / kRate;
            // The whistle falls from about 1350 Hz towards 150; at 0.6 s, where its volume starts
            // to drop, it is near 400 Hz. The bump mixed in at 0.58 s ends at 0.73 s, inside the
            // buffer.
            double f = 1200 * std::exp(-t * 2.6) + 150 + 12 * std::sin(2 * M_PI * 7 * t);
            ph += 2 * M_PI * f / kRate;
            b[i] = std::sin(ph) * 0.5 * (t < 0.6 ? 1 : std::exp(-(t - 0.6) * 30));
        }
        mixInto(b, tone(0.15, 90, 50, 0.001, 0.05, 0, 1.0), 0.58);
        finish(b);
        ok &= mp3("fall.mp3", b, "48");
    }
    {  // punch on the sandbag
        Buf b = tone(0.2, 150, 60, 0.001, 0.05, 0, 1.0);
        mixInto(b, noise(0.12, 2500, 600, 0.03, 51, 0.8), 0);
        finish(b);
        ok &= mp3("shadai.mp3", b, "48");
    }
    {  // impact (tripping over the rope)
        Buf b = tone(0.25, 100, 50, 0.001, 0.08, 0, 1.0);
        mixInto(b, noise(0.3, 1800, 400, 0.07, 61, 0.8), 0);
        mixInto(b, tone(0.12, 700, 400, 0.002, 0.04, 2, 0.3), 0.05);
        finish(b);
        ok &= mp3("impact.mp3", b, "48");
    }
    {  // jump: rising chirp
        Buf b = tone(0.22, 300, 900, 0.005, 0.12, 2, 0.8);
        finish(b);
        ok &= mp3("jump.mp3", b, "48");
    }
    ok &= mp3("game.mp3", tune(), "56");
    return ok;
}

}  // namespace ag
