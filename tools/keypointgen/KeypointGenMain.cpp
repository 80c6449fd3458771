// ft-keypointgen: writes a keypoint recording of the stick figure doing one gesture.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "KeypointSynth.hpp"

namespace {
int usage() {
    std::string names;
    for (const std::string& g : KeypointSynth::gestures()) names += " " + g;
    std::fprintf(stderr,
                 "usage: ft-keypointgen GESTURE [--seconds S] [--start S] [--fps N] [--noise N]\n"
                 "       [--dropout P] [--seed N] [--period S] [--first S] [--x X] [--height H]\n"
                 "       [--bystander] [--out FILE]\ngestures:%s\n",
                 names.c_str());
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    KeypointSynth::Options o;
    std::string out;
    // Options begin at index 2 because argv[1] is the gesture, which only make() checks, after all
    // the options have been read.
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        // Steps i on to the value and so consumes it: call it once per option, and only after
        // hasValue has held. Text that is no number gives 0, which the range test below turns away
        // for --fps and --seconds.
        auto number = [&] { return std::strtod(argv[++i], nullptr); };
        if (a == "--bystander") {
            // Tested ahead of hasValue because it takes no value and so may stand last on the
            // line.
            o.bystander = true;
        } else if (!hasValue) {
            return usage();
        } else if (a == "--seconds") {
            o.seconds = number();
        } else if (a == "--start") {
            o.start = number();
        } else if (a == "--fps") {
            o.fps = number();
        } else if (a == "--noise") {
            o.noise = static_cast<float>(number());
        } else if (a == "--dropout") {
            o.dropout = static_cast<float>(number());
        } else if (a == "--seed") {
            o.seed = static_cast<std::uint32_t>(number());
        } else if (a == "--period") {
            o.period = number();
        } else if (a == "--first") {
            o.first = number();
        } else if (a == "--x") {
            o.place.centreX = static_cast<float>(number());
        } else if (a == "--height") {
            o.place.height = static_cast<float>(number());
        } else if (a == "--out") {
            out = argv[++i];
        } else {
            return usage();
        }
    }
    // Put as a negated "all in range" so that NaN, which strtod accepts and which fails every
    // comparison, ends in usage as well. At the limits, 600 s at 240 fps ask for 144000 pictures.
    if (!(o.fps > 0 && o.fps <= 240 && o.seconds > 0 && o.seconds <= 600)) return usage();
    engine::KeypointRecording r;
    if (!KeypointSynth::make(argv[1], o, r)) return usage();
    const std::string text = r.write();
    if (out.empty()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    std::ofstream f(out, std::ios::binary);
    f << text;
    // A file that could not be opened leaves the stream failed and the write does not clear that,
    // so the status is then 1, apart from usage's 2.
    return f ? 0 : 1;
}
