// Checks the generated asset pack (resources/) against resources/manifest.txt:
// every entry exists and decodes with its size, the size rules of the scenes hold,
// the rope sheet's frames lie inside its texture, and the sounds decode.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kRoot = FT_RESOURCES_DIR;

struct Entry {
    std::string path, type, size;
    std::map<std::string, std::string> attrs;
    int w = 0, h = 0;
};

std::vector<Entry> loadManifest() {
    std::vector<Entry> v;
    std::ifstream f(kRoot + "/manifest.txt");
    std::string line;
    while (std::getline(f, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream is(line);
        Entry e;
        is >> e.path >> e.type >> e.size;
        std::string kv;
        while (is >> kv) {
            auto eq = kv.find('=');
            if (eq != std::string::npos) e.attrs[kv.substr(0, eq)] = kv.substr(eq + 1);
        }
        if (e.type == "png" || e.type == "frame" || e.type == "plist")
            sscanf(e.size.c_str(), "%dx%d", &e.w, &e.h);
        v.push_back(e);
    }
    return v;
}

const std::vector<Entry>& manifest() {
    static std::vector<Entry> m = loadManifest();
    return m;
}

std::vector<unsigned char> readFile(const std::string& p) {
    std::ifstream f(p, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(f)), {});
}

// Decodes a PNG fully; returns false when it cannot be decoded.
bool decodePng(const std::string& path, int* w, int* h) {
    png_image img;
    memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
    img.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> buf(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, buf.data(), 0, nullptr)) return false;
    *w = int(img.width);
    *h = int(img.height);
    return true;
}

// Sound length in seconds, or a negative value when it does not decode.
double wavSeconds(const std::vector<unsigned char>& d) {
    if (d.size() < 44 || memcmp(d.data(), "RIFF", 4) != 0 || memcmp(d.data() + 8, "WAVE", 4) != 0)
        return -1;
    size_t p = 12;
    uint32_t byteRate = 0;
    while (p + 8 <= d.size()) {
        uint32_t sz;
        memcpy(&sz, d.data() + p + 4, 4);
        if (memcmp(d.data() + p, "fmt ", 4) == 0) {
            uint16_t fmt;
            memcpy(&fmt, d.data() + p + 8, 2);
            if (fmt != 1) return -1;
            memcpy(&byteRate, d.data() + p + 16, 4);
        } else if (memcmp(d.data() + p, "data", 4) == 0) {
            if (byteRate == 0 || p + 8 + sz > d.size()) return -1;
            return double(sz) / byteRate;
        }
        p += 8 + sz + (sz & 1);
    }
    return -1;
}

// Walks the MPEG audio frames (after an optional ID3v2 tag); every byte must
// belong to a frame. Returns the duration, or a negative value.
double mp3Seconds(const std::vector<unsigned char>& d) {
    static const int br1[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                112, 128, 160, 192, 224, 256, 320, 0};
    static const int br2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
    static const int sr[4][3] = {
        {11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    size_t p = 0;
    if (d.size() > 10 && memcmp(d.data(), "ID3", 3) == 0)
        p = 10 + ((d[6] & 0x7f) << 21 | (d[7] & 0x7f) << 14 | (d[8] & 0x7f) << 7 | (d[9] & 0x7f));
    double secs = 0;
    int frames = 0;
    while (p + 4 <= d.size()) {
        if (d[p] != 0xff || (d[p + 1] & 0xe0) != 0xe0) return -1;
        int ver = (d[p + 1] >> 3) & 3, layer = (d[p + 1] >> 1) & 3;
        int bri = d[p + 2] >> 4, sri = (d[p + 2] >> 2) & 3, pad = (d[p + 2] >> 1) & 1;
        if (ver == 1 || layer != 1 || sri == 3 || bri == 0 || bri == 15)
            return -1;  // layer III only
        int rate = sr[ver][sri];
        int kbps = ver == 3 ? br1[bri] : br2[bri];
        int samples = ver == 3 ? 1152 : 576;
        size_t len = size_t(samples / 8 * kbps * 1000 / rate + pad);
        p += len;
        secs += double(samples) / rate;
        ++frames;
    }
    if (p != d.size() || frames < 2) return -1;
    return secs;
}

TEST(AssetManifest, ListsTheFilesThePartsLoad) {
    ASSERT_GT(manifest().size(), 600u) << "manifest.txt missing or short";
    std::set<std::string> paths;
    for (const auto& e : manifest())
        EXPECT_TRUE(paths.insert(e.path).second) << "duplicate " << e.path;
    // a sample from every Part
    for (const char* p : {"bg.png",
                          "title.png",
                          "ren1.png",
                          "ren2.png",
                          "start1.png",
                          "sound3.png",
                          "ui_start.png",
                          "Qorvi/9.png",
                          "ui_ad.png",
                          "mapbg.png",
                          "quanji3.png",
                          "stageNum_7.png",
                          "xman.png",
                          "iphone/FTGames/UICommon/reminder8.png",
                          "iphone/FTGames/UICommon/name1.png",
                          "iphone/FTGames/UICommon/blackS.png",
                          "iphone/FTGames/UICommon/go.png",
                          "iphone/FTGames/jiFenUi/Longesttime.png",
                          "iphone/FTGames/jiFenUi/bestScoreDian.png",
                          "iphone/FTGames/RopeSkipping/ren1_1.png",
                          "iphone/FTGames/Barbell/eye_right_3.png",
                          "iphone/FTGames/Yoga/duichengbiao2.png",
                          "iphone/FTGames/RidingBike/anjiul2.png",
                          "iphone/FTGames/Trampoline/rock9.png",
                          "iphone/FTGames/Dumbbell/lose2.png",
                          "iphone/FTGames/Chinning/zhizhen.png",
                          "iphone/FTGames/Boxing/dazhong1.png",
                          "ipad/FTGames/Boxing/score_9.png",
                          "ts.plist",
                          "ts.png",
                          "ts.plist#ts_36.png",
                          "game.mp3",
                          "sub_button.wav",
                          "main_button.wav",
                          "jump.mp3",
                          "impact.mp3",
                          "ready.mp3",
                          "go.mp3"})
        EXPECT_TRUE(paths.count(p)) << p;
}

TEST(AssetPictures, EveryPictureExistsDecodesAndHasItsSize) {
    int checked = 0;
    for (const auto& e : manifest()) {
        if (e.type != "png") continue;
        int w = 0, h = 0;
        ASSERT_TRUE(decodePng(kRoot + "/" + e.path, &w, &h)) << e.path;
        EXPECT_EQ(w, e.w) << e.path;
        EXPECT_EQ(h, e.h) << e.path;
        ++checked;
    }
    EXPECT_GT(checked, 600);
}

TEST(AssetPictures, BigScreenCopiesOfRootPicturesAreTwiceTheirSize) {
    std::map<std::string, const Entry*> byPath;
    for (const auto& e : manifest()) byPath[e.path] = &e;
    int pairs = 0;
    for (const auto& e : manifest()) {
        // The rope sheet has none: at twice its size it would take 55 MB decoded.
        if (e.type != "png" || e.path.find('/') != std::string::npos || e.path == "ts.png")
            continue;
        auto it = byPath.find("ipad/" + e.path);
        ASSERT_NE(it, byPath.end()) << "no double-size copy of " << e.path;
        EXPECT_EQ(it->second->w, 2 * e.w) << e.path;
        EXPECT_EQ(it->second->h, 2 * e.h) << e.path;
        ++pairs;
    }
    EXPECT_GT(pairs, 60);
}

TEST(AssetPictures, TabletSetIsThePhoneSetAtTwiceTheSize) {
    std::map<std::string, const Entry*> byPath;
    for (const auto& e : manifest()) byPath[e.path] = &e;
    int pairs = 0;
    for (const auto& e : manifest()) {
        if (e.path.rfind("iphone/", 0) != 0) continue;
        auto it = byPath.find("ipad/" + e.path.substr(7));
        ASSERT_NE(it, byPath.end()) << "no tablet version of " << e.path;
        EXPECT_EQ(it->second->w, 2 * e.w) << e.path;
        EXPECT_EQ(it->second->h, 2 * e.h) << e.path;
        ++pairs;
    }
    EXPECT_GT(pairs, 250);
}

TEST(AssetPictures, FullScreenBackgroundsAre320By480) {
    for (const char* p : {"bg.png", "mapbg.png", "iphone/FTGames/UICommon/bg.png",
                          "iphone/FTGames/UICommon/Win_bg.png", "iphone/FTGames/jiFenUi/bg.png",
                          "iphone/FTGames/RopeSkipping/bg.png", "iphone/FTGames/Barbell/bg.png",
                          "iphone/FTGames/RidingBike/beijing.png",
                          "iphone/FTGames/Trampoline/bg.png", "iphone/FTGames/Dumbbell/beijing.png",
                          "iphone/FTGames/Yoga/bj2.png", "iphone/FTGames/Chinning/bj1.png"}) {
        int w = 0, h = 0;
        ASSERT_TRUE(decodePng(kRoot + "/" + p, &w, &h)) << p;
        EXPECT_EQ(w, 320) << p;
        EXPECT_EQ(h, 480) << p;
    }
}

TEST(AssetPictures, PicturesThatReplaceEachOtherShareOneSize) {
    std::map<std::string, std::vector<std::pair<std::string, std::pair<int, int>>>> groups;
    for (const auto& e : manifest()) {
        auto it = e.attrs.find("same");
        if (it == e.attrs.end()) continue;
        int w = 0, h = 0;
        ASSERT_TRUE(decodePng(kRoot + "/" + e.path, &w, &h)) << e.path;
        groups[it->second].push_back({e.path, {w, h}});
    }
    for (const char* g :
         {"iphone:RopeSkipping/man", "iphone:RidingBike/man", "iphone:Dumbbell/man",
          "iphone:Barbell/eye_left", "iphone:Barbell/brow_right", "iphone:Barbell/mouth",
          "iphone:Trampoline/bed", "iphone:Trampoline/jumper", "root:title/sound",
          "iphone:UICommon/shou", "iphone:Chinning/man", "iphone:UICommon/readygo",
          "ipad:UICommon/readygo"})
        EXPECT_TRUE(groups.count(g)) << g;
    for (const auto& [name, members] : groups) {
        ASSERT_GE(members.size(), 2u) << name;
        for (const auto& m : members)
            EXPECT_EQ(m.second, members[0].second) << m.first << " vs " << members[0].first;
    }
}

TEST(AssetPictures, DigitSetsHaveGlyphsOfOneWidth) {
    std::map<std::string, std::vector<std::pair<std::string, std::pair<int, int>>>> sets;
    for (const auto& e : manifest()) {
        auto it = e.attrs.find("digits");
        if (it == e.attrs.end()) continue;
        int w = 0, h = 0;
        ASSERT_TRUE(decodePng(kRoot + "/" + e.path, &w, &h)) << e.path;
        sets[it->second].push_back({e.path, {w, h}});
    }
    // 8 sets in each of the phone and tablet folders, 3 map sets at the root and their
    // double-size copies for big screens
    EXPECT_EQ(sets.size(), 22u);
    for (const auto& [name, glyphs] : sets) {
        EXPECT_GE(glyphs.size(), 8u) << name;
        for (const auto& g : glyphs) {
            EXPECT_EQ(g.second.first, glyphs[0].second.first) << g.first;
            EXPECT_EQ(g.second.second, glyphs[0].second.second) << g.first;
        }
    }
}

TEST(AssetPictures, CountdownGoHasTheSizeOfReady) {
    for (const char* set : {"iphone", "ipad"}) {
        int rw, rh, gw, gh;
        std::string base = kRoot + "/" + set + "/FTGames/UICommon/";
        ASSERT_TRUE(decodePng(base + "ready.png", &rw, &rh));
        ASSERT_TRUE(decodePng(base + "go.png", &gw, &gh));
        EXPECT_EQ(rw, gw);
        EXPECT_EQ(rh, gh);
    }
}

// A decoded RGBA picture and the box of its visible pixels.
struct Rgba {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    const unsigned char* at(int x, int y) const { return &px[(size_t(y) * w + x) * 4]; }
    bool ink(int x, int y) const { return at(x, y)[3] > 8; }
};
struct Ink {
    int left = 0, right = 0, top = 0, bottom = 0;  // transparent columns / rows at each edge
};

bool loadRgba(const std::string& path, Rgba* out) {
    png_image img;
    memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
    img.format = PNG_FORMAT_RGBA;
    out->px.resize(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, out->px.data(), 0, nullptr)) return false;
    out->w = int(img.width);
    out->h = int(img.height);
    return true;
}

Ink inkMargins(const Rgba& p) {
    int x0 = p.w, x1 = -1, y0 = p.h, y1 = -1;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            if (p.ink(x, y)) {
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y),
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return {p.w, p.w, p.h, p.h};
    return {x0, p.w - 1 - x1, y0, p.h - 1 - y1};
}

// The countdown signs grow and fade out over the man's face and the scene behind him. To
// read at a glance there, each is a solid plate (no see-through gaps around its middle)
// with light letters ringed by a dark outline, so the letters keep their contrast against
// the plate however faded it is.
TEST(AssetPictures, CountdownSignsAreSolidPlatesWithDarkOutlinedLetters) {
    for (const char* set : {"iphone", "ipad"}) {
        for (const char* name : {"ready.png", "go.png"}) {
            SCOPED_TRACE(std::string(set) + "/" + name);
            Rgba p;
            ASSERT_TRUE(loadRgba(kRoot + "/" + set + "/FTGames/UICommon/" + name, &p));
            int opaque = 0, light = 0, dark = 0, all = 0;
            const int x0 = p.w / 10, x1 = p.w - p.w / 10, y0 = p.h / 8, y1 = p.h - p.h / 8;
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    const unsigned char* c = p.at(x, y);
                    const double luma = 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
                    ++all;
                    opaque += c[3] == 255;
                    light += c[3] == 255 && luma > 230;
                    dark += c[3] == 255 && luma < 60;
                }
            }
            EXPECT_EQ(opaque, all) << "see-through pixels inside the plate";
            EXPECT_GT(light, all / 10) << "light letters";
            EXPECT_GT(dark, all / 10) << "dark outlines";
        }
    }
}

// The barbell man is two pictures of one size that the scene turns about one image pixel,
// (157, 183.5) from the lower-left corner (doubled in the tablet set), and the face parts
// sit on the upper body with their lower-left corners at fixed pixels. The pivot must be
// his waist, where both halves are solid, or the upper body would swing loose of his hips;
// every face part must cover the head, not the background around it.
TEST(AssetPictures, BarbellHalvesTurnAboutHisWaistAndTheFaceLandsOnHisHead) {
    struct Part {
        const char* file;
        double x, y;  // lower-left corner on the upper body, phone pixels
    };
    const Part face[] = {{"eye_left_1.png", 128.5, 294.5},
                         {"brow_left_1.png", 132, 310},
                         {"eye_right_1.png", 164, 294.5},
                         {"brow_right_1.png", 161, 311},
                         {"mouth_1.png", 141, 271.5}};
    for (const char* set : {"iphone", "ipad"}) {
        const std::string dir = kRoot + "/" + set + "/FTGames/Barbell/";
        const int f = std::string(set) == "ipad" ? 2 : 1;
        Rgba upper, lower;
        ASSERT_TRUE(loadRgba(dir + "body_1.png", &upper));
        ASSERT_TRUE(loadRgba(dir + "body_2.png", &lower));
        ASSERT_EQ(upper.w, lower.w);
        ASSERT_EQ(upper.h, lower.h);

        const int px = int(157 * f), py = int(upper.h - 183.5 * f);  // row from the top
        for (int dy = -3 * f; dy <= 3 * f; ++dy)
            for (int dx = -3 * f; dx <= 3 * f; ++dx) {
                EXPECT_EQ(upper.at(px + dx, py + dy)[3], 255) << set << " upper body at the pivot";
                EXPECT_EQ(lower.at(px + dx, py + dy)[3], 255) << set << " lower body at the pivot";
            }
        // The upper body ends a little below the pivot and the lower body starts a little
        // above it: turned by up to 20 degrees the halves still overlap.
        int upperBottom = -1, lowerTop = upper.h;
        for (int y = 0; y < upper.h; ++y) {
            if (upper.ink(px, y)) upperBottom = y;
            if (lower.ink(px, y)) lowerTop = std::min(lowerTop, y);
        }
        EXPECT_GT(upperBottom, py + 4 * f) << set;
        EXPECT_LT(upperBottom, py + 40 * f) << set << " the upper body hangs past his hips";
        EXPECT_LT(lowerTop, py - 4 * f) << set;
        EXPECT_GT(lowerTop, py - 40 * f) << set << " the lower body reaches into his chest";

        for (const Part& part : face) {
            int w = 0, h = 0;
            ASSERT_TRUE(decodePng(dir + part.file, &w, &h)) << part.file;
            const int x0 = int(part.x * f), yTop = int(upper.h - part.y * f - h);
            int offHead = 0;
            for (int y = yTop; y < yTop + h; ++y)
                for (int x = x0; x < x0 + w; ++x) {
                    ASSERT_TRUE(x >= 0 && y >= 0 && x < upper.w && y < upper.h) << part.file;
                    if (upper.at(x, y)[3] < 250) ++offHead;
                }
            EXPECT_EQ(offHead, 0) << set << " " << part.file;
        }
    }
}

// Figures and buttons that the scenes place against an edge must not be cut by
// their own picture edge; the numbers are the least transparent margin in
// phone pixels (doubled for the tablet set), -1 where the picture may touch.
TEST(AssetPictures, FiguresAndCornerButtonsEndInsideTheirPictures) {
    struct Case {
        const char* path;  // "" set: resource root only
        bool bothSets;
        int left, right, top, bottom;
    };
    const Case cases[] = {
        {"ren1.png", false, 2, 2, 2, -1},  // title figures stand on the bottom edge
        {"ren2.png", false, 2, 2, 2, -1},
        {"FTGames/Yoga/ren1.png", true, 1, 1, 1, -1},  // stands on his pivot
        {"FTGames/UICommon/back1.png", true, -1, -1, 0, -1},
        {"FTGames/UICommon/back2.png", true, -1, -1, 0, -1},
        {"FTGames/UICommon/next1.png", true, -1, -1, 0, -1},
    };
    for (const Case& c : cases) {
        for (const char* set : {"iphone", "ipad"}) {
            if (!c.bothSets && std::string(set) == "ipad") continue;
            const std::string path = c.bothSets ? std::string(set) + "/" + c.path : c.path;
            const int f = std::string(set) == "ipad" ? 2 : 1;
            Rgba p;
            ASSERT_TRUE(loadRgba(kRoot + "/" + path, &p)) << path;
            const Ink m = inkMargins(p);
            const std::pair<int, int> sides[] = {
                {m.left, c.left}, {m.right, c.right}, {m.top, c.top}, {m.bottom, c.bottom}};
            const char* names[] = {"left", "right", "top", "bottom"};
            for (int i = 0; i < 4; ++i) {
                if (sides[i].second >= 0) {
                    EXPECT_GE(sides[i].first, sides[i].second * f) << path << " " << names[i];
                }
            }
        }
    }
    // The reminder centres the corner buttons 0.4 of their height below the top
    // edge, so the top tenth of each picture is off screen and must stay empty.
    for (const char* set : {"iphone", "ipad"})
        for (const char* n : {"back1.png", "back2.png", "next1.png"}) {
            const std::string path = std::string(set) + "/FTGames/UICommon/" + n;
            Rgba p;
            ASSERT_TRUE(loadRgba(kRoot + "/" + path, &p)) << path;
            EXPECT_GT(inkMargins(p).top, 0.1 * p.h) << path;
        }
}

// The title's right-hand figure ("ren2.png", anchor (0.5, 0) at (256, 0)) and
// the portal button (centre (320 - 0.5 bw, 0.5 bh), resting at 0.8) share the
// lower right corner: no visible pixel of the figure may lie where the badge
// and its lettering (radius 0.4 bw, letters popping to twice their size) are.
TEST(AssetPictures, TitleCoachStandsClearOfThePortalBadge) {
    Rgba coach, button;
    ASSERT_TRUE(loadRgba(kRoot + "/ren2.png", &coach));
    ASSERT_TRUE(loadRgba(kRoot + "/ui_start.png", &button));
    double letterHalf = 0;
    for (int i = 1; i <= 9; ++i) {
        int w = 0, h = 0;
        ASSERT_TRUE(decodePng(kRoot + "/Qorvi/" + std::to_string(i) + ".png", &w, &h));
        letterHalf = std::max(letterHalf, 0.5 * std::hypot(w, h));
    }
    const double cx = 320 - 0.5 * button.w, cy = 0.5 * button.h;
    const double reach = 0.8 * std::max(0.5 * button.w, 0.4 * button.w + 2 * letterHalf);
    int hidden = 0;
    for (int y = 0; y < coach.h; ++y)
        for (int x = 0; x < coach.w; ++x) {
            if (!coach.ink(x, y)) continue;
            const double lx = 256 - 0.5 * coach.w + x + 0.5, ly = coach.h - y - 0.5;
            if (std::hypot(lx - cx, ly - cy) < reach) ++hidden;
        }
    EXPECT_EQ(hidden, 0) << "pixels of the coach under the portal badge";
}

// On the map's info panel the level number's glyphs stand at 0.4 of the
// panel's height and the calorie bar frame is centred at 0.35 of it; their
// visible pixels must not meet.
TEST(AssetPictures, MapPanelLevelNumberClearsTheCalorieBar) {
    int pw = 0, ph = 0;
    ASSERT_TRUE(decodePng(kRoot + "/touxiang.png", &pw, &ph));
    Rgba frame;
    ASSERT_TRUE(loadRgba(kRoot + "/jingyantiao1.png", &frame));
    const double frameInkTop = 0.35 * ph + 0.5 * frame.h - inkMargins(frame).top;
    for (int d = 0; d <= 9; ++d) {
        Rgba g;
        const std::string n = "renLvNum_" + std::to_string(d) + ".png";
        ASSERT_TRUE(loadRgba(kRoot + "/" + n, &g)) << n;
        const double glyphInkBottom = 0.4 * ph + inkMargins(g).bottom;
        EXPECT_GT(glyphInkBottom, frameInkTop) << n;
    }
}

// The game-over words are centred on the panel at 0.6 of its height. Their letters must
// stay clear of the panel's dashed inner border on both sides: it is found on the rows the
// words cover as the orange dashes nearest the middle, in the outer quarters of the panel.
TEST(AssetPictures, GameOverWordsStayInsideThePanelsDashedBorder) {
    for (const char* set : {"iphone", "ipad"}) {
        const std::string dir = kRoot + "/" + set + "/FTGames/UICommon/";
        const int f = std::string(set) == "ipad" ? 2 : 1;
        Rgba panel, words;
        ASSERT_TRUE(loadRgba(dir + "newpannel.png", &panel));
        ASSERT_TRUE(loadRgba(dir + "newzi.png", &words));
        const int top = int(0.4 * panel.h - 0.5 * words.h);
        ASSERT_TRUE(top >= 0 && top + words.h <= panel.h) << set;
        auto dash = [](const unsigned char* c) {
            return c[3] > 200 && c[0] > 235 && c[1] > 150 && c[1] < 205 && c[2] > 40 && c[2] < 110;
        };
        int borderLeft = -1, borderRight = panel.w;
        for (int y = top; y < top + words.h; ++y)
            for (int x = 0; x < panel.w / 4; ++x) {
                if (dash(panel.at(x, y))) borderLeft = std::max(borderLeft, x);
                if (dash(panel.at(panel.w - 1 - x, y)))
                    borderRight = std::min(borderRight, panel.w - 1 - x);
            }
        ASSERT_GE(borderLeft, 0) << set << ": no dashed border beside the words";
        ASSERT_LT(borderRight, panel.w) << set << ": no dashed border beside the words";
        const Ink m = inkMargins(words);
        const int offset = (panel.w - words.w) / 2;
        const int inkLeft = offset + m.left, inkRight = offset + words.w - 1 - m.right;
        EXPECT_GE(inkLeft - borderLeft, 10 * f) << set << " left";
        EXPECT_GE(borderRight - inkRight, 10 * f) << set << " right";
    }
}

// The yoga man's eyes are sprites at (0.4 W, 0.84 H) and (0.6 W, 0.84 H) of
// his picture, bobbing up by one unit; under them must be his face: opaque,
// and none of it the red of the sweat band.
TEST(AssetPictures, YogaEyesLandOnHisFace) {
    for (const char* set : {"iphone", "ipad"}) {
        const std::string dir = kRoot + "/" + set + "/FTGames/Yoga/";
        const int f = std::string(set) == "ipad" ? 2 : 1;
        Rgba man;
        int ew = 0, eh = 0;
        ASSERT_TRUE(loadRgba(dir + "ren1.png", &man));
        ASSERT_TRUE(decodePng(dir + "yanzhu.png", &ew, &eh));
        for (double fx : {0.4, 0.6}) {
            const double cx = fx * man.w, cyTop = (1 - 0.84) * man.h;  // centre, from the top
            int offFace = 0, onBand = 0;
            for (int y = int(cyTop - 0.5 * eh - f); y < int(cyTop + 0.5 * eh); ++y)
                for (int x = int(cx - 0.5 * ew); x < int(cx + 0.5 * ew); ++x) {
                    ASSERT_TRUE(x >= 0 && y >= 0 && x < man.w && y < man.h)
                        << set << " eye box leaves the picture";
                    const unsigned char* c = man.at(x, y);
                    if (c[3] < 250) ++offFace;
                    if (c[0] > 180 && c[1] < 110 && c[2] < 110) ++onBand;
                }
            EXPECT_EQ(offFace, 0) << set << " eye at " << fx << " W";
            EXPECT_EQ(onBand, 0) << set << " eye at " << fx << " W";
        }
    }
}

std::map<std::string, std::string> plistFrames(const std::string& xml, std::string* texture,
                                               std::string* size) {
    std::map<std::string, std::string> frames;
    std::regex frameRe(
        R"(<key>([^<]+\.png)</key>\s*<dict>\s*<key>frame</key>\s*<string>([^<]+)</string>)");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), frameRe);
         it != std::sregex_iterator(); ++it)
        frames[(*it)[1]] = (*it)[2];
    std::smatch m;
    std::regex texRe(R"(<key>textureFileName</key>\s*<string>([^<]+)</string>)");
    if (std::regex_search(xml, m, texRe)) *texture = m[1];
    std::regex sizeRe(R"(<key>metadata</key>[\s\S]*<key>size</key>\s*<string>([^<]+)</string>)");
    if (std::regex_search(xml, m, sizeRe)) *size = m[1];
    return frames;
}

TEST(AssetSheets, RopeFramesLieInsideTheirSheet) {
    auto bytes = readFile(kRoot + "/ts.plist");
    std::string xml(bytes.begin(), bytes.end());
    ASSERT_NE(xml.find("<key>frames</key>"), std::string::npos);
    ASSERT_NE(xml.find("<key>format</key>\n        <integer>2</integer>"), std::string::npos);
    std::string texture, size;
    auto frames = plistFrames(xml, &texture, &size);
    ASSERT_EQ(texture, "ts.png");
    int tw, th;
    ASSERT_TRUE(decodePng(kRoot + "/" + texture, &tw, &th));
    int mw = 0, mh = 0;
    ASSERT_EQ(sscanf(size.c_str(), "{%d,%d}", &mw, &mh), 2);
    EXPECT_EQ(mw, tw);
    EXPECT_EQ(mh, th);
    ASSERT_EQ(frames.size(), 37u);
    for (int k = 0; k < 37; ++k) {
        std::string name = "ts_" + std::to_string(k) + ".png";
        ASSERT_TRUE(frames.count(name)) << name;
        int x, y, w, h;
        ASSERT_EQ(sscanf(frames[name].c_str(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h), 4)
            << frames[name];
        EXPECT_GE(x, 0);
        EXPECT_GE(y, 0);
        EXPECT_LE(x + w, tw) << name;
        EXPECT_LE(y + h, th) << name;
        EXPECT_EQ(w, 240);
        EXPECT_EQ(h, 360);
    }
    // the manifest's frame entries name exactly these frames
    int listed = 0;
    for (const auto& e : manifest())
        if (e.type == "frame") {
            auto hash = e.path.find('#');
            EXPECT_EQ(e.path.substr(0, hash), "ts.plist");
            EXPECT_TRUE(frames.count(e.path.substr(hash + 1))) << e.path;
            ++listed;
        }
    EXPECT_EQ(listed, 37);
}

TEST(AssetSounds, EverySoundDecodesWithAPlausibleLength) {
    int n = 0;
    for (const auto& e : manifest()) {
        if (e.type != "wav" && e.type != "mp3") continue;
        auto d = readFile(kRoot + "/" + e.path);
        ASSERT_FALSE(d.empty()) << e.path;
        double s = e.type == "wav" ? wavSeconds(d) : mp3Seconds(d);
        ASSERT_GT(s, 0) << e.path << " does not decode";
        if (e.size == "music") {
            EXPECT_GE(s, 20) << e.path;
            EXPECT_LE(s, 40) << e.path;
        } else {
            EXPECT_EQ(e.size, "effect") << e.path;
            EXPECT_GT(s, 0.03) << e.path;
            EXPECT_LT(s, 1.0) << e.path;
        }
        ++n;
    }
    EXPECT_EQ(n, 14);  // game.mp3 and the 13 effects preloaded at launch
}

TEST(AssetPack, StaysSmall) {
    size_t total = 0;
    for (const auto& e : manifest()) {
        if (e.type == "frame") continue;
        std::ifstream f(kRoot + "/" + e.path, std::ios::binary | std::ios::ate);
        total += size_t(f.tellg());
    }
    EXPECT_LT(total, 25u * 1024 * 1024);
}

}  // namespace
