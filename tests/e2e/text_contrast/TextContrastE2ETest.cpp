// Text against what it is drawn on in the real scenes. The generator's report says which
// pictures carry letters over see-through pixels (digits, captions, "Lv" badges); every such
// picture the bike, trampoline and dumbbell rounds show, from the title to the map again, is
// found in the screenshots by the state dump of the same frame, and its letters' colour must
// reach 4.5:1 against the pixels right around them, outline or scene, as a child sees them.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/assets/TextReport.hpp"
#include "tests/e2e/ScriptedRound.hpp"

namespace fs = std::filesystem;
using namespace test::e2e;
namespace tt = test::text;

namespace {

struct Round {
    const char* name;
    Progress progress;
    const char* seed;
};

const std::pair<const char*, int> kBike[] = {
    {"BLINKID", 2}, {"ISBLINK", 0}, {"GAMEPLAYED", 10}, {"CURSTAGEID", 1}, {"GAME_CALORIE", 75},
};
const std::pair<const char*, int> kTrampoline[] = {
    {"BLINKID", 3},     {"ISBLINK", 0},        {"CURSTAGEID", 2},
    {"GAMEPLAYED", 10}, {"GAME_CALORIE", 195}, {"PLAY_GAME_ID", 2},
};
const std::pair<const char*, int> kDumbbell[] = {
    {"BLINKID", 4}, {"ISBLINK", 0}, {"GAMEPLAYED", 10}, {"CURSTAGEID", 3}, {"GAME_CALORIE", 395},
};
const Round kRounds[] = {
    {"bike_round", kBike, nullptr},
    {"trampoline_round", kTrampoline, "7"},
    {"dumbbell_round", kDumbbell, nullptr},
};
const char* const kSizes[] = {"480x800", "768x1024"};

struct Image {
    unsigned w = 0, h = 0;
    std::vector<unsigned char> rgba;
    [[nodiscard]] tt::Rgb at(int x, int y) const {
        const unsigned char* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
        return {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0};
    }
};

Image readPng(const fs::path& path) {
    Image img;
    png_image p;
    std::memset(&p, 0, sizeof p);
    p.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&p, path.c_str())) return img;
    p.format = PNG_FORMAT_RGBA;
    img.rgba.resize(PNG_IMAGE_SIZE(p));
    if (!png_image_finish_read(&p, nullptr, img.rgba.data(), 0, nullptr)) return {};
    img.w = p.width;
    img.h = p.height;
    return img;
}

/// The round's own script with a state dump beside every screenshot (same frame: both
/// show what the frames before it left) and one a frame later, to tell what stands still.
fs::path scriptWithDumps(const Round& r, const fs::path& dir) {
    fs::create_directories(dir);
    std::ifstream in(fs::path(FT_E2E_SOURCE_DIR) / r.name / (std::string(r.name) + ".script"));
    std::vector<std::pair<long, std::string>> lines;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        long frame = 0;
        std::string command, path;
        if (!(words >> frame)) continue;  // comments
        lines.emplace_back(frame, line);
        if (words >> command >> path && command == "screenshot") {
            lines.emplace_back(frame, std::to_string(frame) + " dump " + path + ".json");
            lines.emplace_back(frame + 1,
                               std::to_string(frame + 1) + " dump " + path + ".next.json");
        }
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const fs::path out = dir / (std::string(r.name) + ".script");
    std::ofstream o(out);
    for (const auto& [frame, text] : lines) o << text << "\n";
    return out;
}

/// Every shown picture with its box, as "picture x y w h": a node whose entry is also in
/// the next frame's dump stood still, so the screenshot shows it where the dump says.
std::string placed(const json& n) {
    const json& b = n["box"];
    std::ostringstream o;
    o << n.value("image", std::string()) << " " << b["x"] << " " << b["y"] << " " << b["width"]
      << " " << b["height"];
    return o.str();
}

std::set<std::string> placedPictures(const json& tree) {
    std::set<std::string> out;
    walk(tree, [&](const json& n) {
        if (n.contains("image")) out.insert(placed(n));
    });
    return out;
}

struct Finding {
    std::string where;
    double ratio;
};

/// The picture's own letter pixels (near the fill colour and opaque), placed over the
/// node's box on the screenshot; the ring two pixels out from them that is not letter is
/// what the letters meet. The median luminance of the ring against the fill.
std::optional<double> ringContrast(const Image& shot, const Image& picture, tt::Rgb fill,
                                   double left, double top, double width, double height) {
    if (picture.w == 0 || width < 1 || height < 1) return std::nullopt;
    const int x0 = std::max(static_cast<int>(left) - 3, 0);
    const int y0 = std::max(static_cast<int>(top) - 3, 0);
    const int x1 = std::min(static_cast<int>(left + width) + 3, static_cast<int>(shot.w) - 1);
    const int y1 = std::min(static_cast<int>(top + height) + 3, static_cast<int>(shot.h) - 1);
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    std::vector<char> letter(static_cast<std::size_t>(w) * h, 0);
    int letters = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double u = (x0 + x + 0.5 - left) / width, v = (y0 + y + 0.5 - top) / height;
            if (u < 0 || v < 0 || u >= 1 || v >= 1) continue;
            const unsigned px = std::min(picture.w - 1, static_cast<unsigned>(u * picture.w));
            const unsigned py = std::min(picture.h - 1, static_cast<unsigned>(v * picture.h));
            const unsigned char* p =
                &picture.rgba[(static_cast<std::size_t>(py) * picture.w + px) * 4];
            const double d =
                std::hypot(p[0] / 255.0 - fill.r, p[1] / 255.0 - fill.g, p[2] / 255.0 - fill.b);
            if (p[3] > 240 && d < 0.1) {
                letter[y * w + x] = 1;
                ++letters;
            }
        }
    }
    if (letters < 6) return std::nullopt;  // too small to judge
    std::vector<double> ring;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (letter[y * w + x]) continue;
            bool nearLetter = false, touching = false;
            for (int dy = -2; dy <= 2 && !touching; ++dy) {
                for (int dx = -2; dx <= 2; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h || !letter[ny * w + nx]) continue;
                    if (std::max(std::abs(dx), std::abs(dy)) == 1) touching = true;
                    nearLetter = true;
                }
            }
            // Two pixels out: past the antialiased edge, inside any outline worth its name.
            if (nearLetter && !touching) ring.push_back(tt::luminance(shot.at(x0 + x, y0 + y)));
        }
    }
    if (ring.size() < 6) return std::nullopt;
    std::nth_element(ring.begin(), ring.begin() + ring.size() / 2, ring.end());
    return tt::contrast(tt::luminance(fill), ring[ring.size() / 2]);
}

class SceneText : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const fs::path root = FT_ROUND_RUN_DIR;
        fs::create_directories(root);
        report() = tt::generateReport(FT_ASSETGEN, root / "text-report.tsv");
        for (const Round& r : kRounds) {
            for (const char* size : kSizes) {
                const fs::path dir = root / r.name / size;
                // Beside the run's folder, which playScript empties.
                const std::string script = scriptWithDumps(r, root / r.name).string();
                const ScriptRun run{
                    .script = script.c_str(), .size = size, .progress = r.progress, .seed = r.seed};
                codes().push_back(playScript(dir, run));
                dirs().push_back(dir);
            }
        }
    }
    static std::vector<tt::Entry>& report() {
        static std::vector<tt::Entry> r;
        return r;
    }
    static std::vector<int>& codes() {
        static std::vector<int> c;
        return c;
    }
    static std::map<std::string, Image>& pictures() {
        static std::map<std::string, Image> p;
        return p;
    }
    static std::vector<fs::path>& dirs() {
        static std::vector<fs::path> d;
        return d;
    }
};

TEST_F(SceneText, LettersOverTheSceneReadAgainstWhatIsAroundThemInEveryScreenshot) {
    ASSERT_FALSE(report().empty()) << "the generator wrote no report";
    for (int code : codes()) ASSERT_EQ(code, 0) << "a round did not run to its end";
    std::map<std::string, const tt::Entry*> overScene;
    for (const auto& e : report()) {
        if (!e.overTheScene()) continue;
        // Root pictures are named as they are; the others under the phone set's folder.
        overScene[e.picture] = &e;
        overScene["iphone/FTGames/" + e.picture] = &e;
    }
    std::vector<Finding> unreadable;
    int judged = 0;
    for (const fs::path& dir : dirs()) {
        for (const auto& file : fs::directory_iterator(dir / "shots")) {
            if (file.path().extension() != ".png") continue;
            const Image shot = readPng(file.path());
            const std::string dumpText = readFile(file.path().string() + ".json");
            ASSERT_TRUE(shot.w > 0 && !dumpText.empty()) << file.path();
            const json d = json::parse(dumpText);
            const std::string nextText = readFile(file.path().string() + ".next.json");
            ASSERT_FALSE(nextText.empty()) << file.path();
            const std::set<std::string> still = placedPictures(json::parse(nextText)["tree"]);
            const double cw = d["canvas"]["width"], ch = d["canvas"]["height"];
            const double scale = std::min(shot.w / cw, shot.h / ch);
            const double offX = (shot.w - cw * scale) / 2, offY = (shot.h - ch * scale) / 2;
            // A modal panel dims everything under it on purpose: only what it shows is read.
            const json* modal = nullptr;
            walk(d["tree"], [&](const json& n) {
                if (n.value("class", std::string()).find("PopLayer") != std::string::npos &&
                    n.value("visible", true) && n.value("opacity", 0) > 0 &&
                    n["box"].value("width", 0.0) >= cw - 0.5) {
                    modal = &n;
                }
            });
            std::function<void(const json&, double, bool)> visit = [&](const json& n, double turned,
                                                                       bool shown) {
                shown = shown && n.value("visible", true);
                turned += n.value("rotation", 0.0);
                const auto found = overScene.find(n.value("image", std::string()));
                const bool standsStill = found != overScene.end() && still.count(placed(n)) > 0;
                if (shown && standsStill && std::abs(turned) < 0.01 &&
                    n.value("opacity", 255) == 255) {
                    const json& b = n["box"];
                    const double x = b["x"], y = b["y"], w = b["width"], h = b["height"];
                    const std::string image = found->first;
                    auto cached = pictures().find(image);
                    if (cached == pictures().end()) {
                        cached = pictures()
                                     .emplace(image, readPng(fs::path(FT_RESOURCES_DIR) / image))
                                     .first;
                    }
                    const tt::Rgb fill{found->second->fill.r, found->second->fill.g,
                                       found->second->fill.b};
                    const auto r = ringContrast(shot, cached->second, fill, offX + x * scale,
                                                offY + (ch - y - h) * scale, w * scale, h * scale);
                    if (r) {
                        ++judged;
                        if (*r < tt::kMinContrast) {
                            unreadable.push_back(
                                {fs::relative(file.path(), FT_ROUND_RUN_DIR).string() + ": " +
                                     found->second->describe(),
                                 *r});
                        }
                    }
                }
                for (const json& c : n.value("children", json::array())) visit(c, turned, shown);
            };
            visit(modal ? *modal : d["tree"], 0.0, true);
        }
    }
    std::string text;
    for (const Finding& f : unreadable) text += std::to_string(f.ratio) + ":1 " + f.where + "\n";
    EXPECT_TRUE(unreadable.empty()) << unreadable.size() << " unreadable:\n" << text;
    EXPECT_GT(judged, 200) << "the HUD digits, the result's numbers and the map's badges";
}

}  // namespace
