#pragma once

// The generator's report of every text it draws (assetgen --text-report): what each text's
// letters are filled with and what they stand against in their own picture. The rule a
// child's eyes need: a contrast of 4.5:1 between the letters and what is right around them,
// either their own outline (at least 0.75 px wide in the phone set) or the pixels under them.
#include <stdlib.h>
#include <sys/wait.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace test::text {

inline constexpr double kMinContrast = 4.5;

struct Rgb {
    double r = 0, g = 0, b = 0;
};

inline double luminance(Rgb c) {
    auto lin = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

inline double contrast(double la, double lb) {
    return la > lb ? (la + 0.05) / (lb + 0.05) : (lb + 0.05) / (la + 0.05);
}

inline Rgb fromHex(const std::string& h) {
    const unsigned v = static_cast<unsigned>(std::stoul(h, nullptr, 16));
    return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
}

struct Entry {
    std::string picture;  // "jiFenUi/calorie.png", "stagelv.png"
    std::string fillHex, outlineHex;
    Rgb fill, outline;
    double outlinePx = 0, fillOnOutline = 0, fillOnBackground = 0, transparentShare = 0;
    std::string text;

    /// A layer drawn in its outline's colour is the thick rim of the text drawn over it.
    [[nodiscard]] bool isBacking() const { return fillHex == outlineHex; }
    [[nodiscard]] bool outlineCarriesIt() const {
        return outlinePx >= 0.75 && fillOnOutline >= kMinContrast;
    }
    /// Passes in its own picture: by its outline, or by the opaque pixels under it.
    [[nodiscard]] bool readableInItsPicture() const {
        return isBacking() || outlineCarriesIt() ||
               (transparentShare < 0.05 && fillOnBackground >= kMinContrast);
    }
    /// Its letters stand over see-through pixels: what they meet is the scene's.
    [[nodiscard]] bool overTheScene() const { return !isBacking() && transparentShare > 0.5; }
    [[nodiscard]] std::string describe() const {
        std::ostringstream o;
        o << picture << " \"" << text << "\" fill #" << fillHex << " outline #" << outlineHex
          << " (" << outlinePx << " px, " << fillOnOutline << ":1), on its picture "
          << fillOnBackground << ":1, " << 100 * transparentShare << "% over see-through";
        return o.str();
    }
};

/// Runs the generator for its report into `file`; the entries, empty when it failed.
inline std::vector<Entry> generateReport(const std::string& assetgen,
                                         const std::filesystem::path& file) {
    const std::string cmd = "'" + assetgen + "' --text-report '" + file.string() + "'";
    const int status = std::system(cmd.c_str());
    std::vector<Entry> out;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::size_t start = 0;
        for (int i = 0; i < 7; ++i) {
            const std::size_t tab = line.find('\t', start);
            if (tab == std::string::npos) break;
            f.push_back(line.substr(start, tab - start));
            start = tab + 1;
        }
        if (f.size() != 7) continue;
        Entry e;
        e.picture = f[0];
        e.fillHex = f[1];
        e.outlineHex = f[2];
        e.fill = fromHex(f[1]);
        e.outline = fromHex(f[2]);
        e.outlinePx = std::stod(f[3]);
        e.fillOnOutline = std::stod(f[4]);
        e.fillOnBackground = std::stod(f[5]);
        e.transparentShare = std::stod(f[6]);
        e.text = line.substr(start);
        out.push_back(e);
    }
    return out;
}

}  // namespace test::text
