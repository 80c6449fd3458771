// assetgen: draws every picture and synthesises every sound of Fitness Trail.
//   assetgen [--out DIR] [--contact-sheet PATH] [--contact-filter TEXT]
//            [--only TEXT] [--no-sound] [--preview DIR]
// Output is deterministic: same bytes on every run (fixed fonts, fixed seeds,
// PNGs without time stamps).
#include <png.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "common.hpp"
#include "pack.hpp"

namespace ag {
void writePreviews(const std::string& dir, bool (*write)(cairo_surface_t*, const std::string&));

std::vector<Pic>& pics() {
    static std::vector<Pic> v;
    return v;
}

Pic& add(const std::string& dir, const std::string& name, int w, int h, DrawFn draw,
         const std::string& same, const std::string& digits) {
    for (const Pic& p : pics())
        if (p.dir == dir && p.name == name) {
            std::cerr << "assetgen: duplicate picture " << dir << "/" << name << "\n";
            std::exit(1);
        }
    Pic p;
    p.dir = dir;
    p.name = name;
    p.w = w;
    p.h = h;
    p.same = same;
    p.digits = digits;
    p.draw = std::move(draw);
    pics().push_back(std::move(p));
    return pics().back();
}

const Pic* findPic(const std::string& dir, const std::string& name) {
    for (const Pic& p : pics())
        if (p.dir == dir && p.name == name) return &p;
    return nullptr;
}

void drawPicAt(cairo_t* cr, const std::string& dir, const std::string& name, double x, double y,
               double s) {
    const Pic* p = findPic(dir, name);
    if (!p) {
        std::cerr << "assetgen: missing picture " << dir << "/" << name << "\n";
        std::exit(1);
    }
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, s, s);
    cairo_rectangle(cr, 0, 0, p->w, p->h);
    cairo_clip(cr);
    p->draw(cr, p->w, p->h);
    cairo_restore(cr);
}

void registerPictures() {
    registerUi();
    registerGames();
    registerFamily();
}

}  // namespace ag

using namespace ag;

static void mkdirs(const std::string& path) {
    for (size_t i = 1; i <= path.size(); ++i)
        if (i == path.size() || path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
}
static std::string dirOf(const std::string& p) { return p.substr(0, p.rfind('/')); }

// PNG from a cairo ARGB32 surface: straight alpha, zlib level 9, no time chunk.
static bool writePng(cairo_surface_t* s, const std::string& path) {
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    const unsigned char* d = cairo_image_surface_get_data(s);
    bool opaque = true;
    std::vector<unsigned char> rgba(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(d + y * stride);
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x];
            unsigned a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            if (a != 255) opaque = false;
            if (a > 0 && a < 255) {
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
            if (a == 0) r = g = b = 0;
            unsigned char* o = &rgba[(size_t(y) * w + x) * 4];
            o[0] = (unsigned char)r;
            o[1] = (unsigned char)g;
            o[2] = (unsigned char)b;
            o[3] = (unsigned char)a;
        }
    }
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, w, h, 8, opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<unsigned char> line(size_t(w) * 4);
    for (int y = 0; y < h; ++y) {
        const unsigned char* src = &rgba[size_t(y) * w * 4];
        if (opaque) {
            for (int x = 0; x < w; ++x) memcpy(&line[size_t(x) * 3], src + x * 4, 3);
            png_write_row(png, line.data());
        } else {
            png_write_row(png, const_cast<unsigned char*>(src));
        }
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    fclose(f);
    return true;
}

static cairo_surface_t* render(const Pic& p, double scale) {
    int W = int(std::lround(p.w * scale)), H = int(std::lround(p.h * scale));
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
    cairo_t* cr = cairo_create(s);
    cairo_scale(cr, scale, scale);
    cairo_rectangle(cr, 0, 0, p.w, p.h);
    cairo_clip(cr);
    p.draw(cr, p.w, p.h);
    cairo_destroy(cr);
    if (p.gray) grayscale(s);
    return s;
}

struct Out {
    std::string path;  // relative to the resource root
    int w, h;
    std::string same, digits;
};

// Every text of the phone set (the tablet set draws the same at twice the size), one line
// each: picture, fill, outline, outline width in pixels, contrast of the fill with its
// outline and with the pixels under it, share over see-through pixels, the text.
static int writeTextReport(const std::string& path) {
    FILE* f = fopen(path.c_str(), "w");
    if (!f) {
        std::cerr << "assetgen: cannot write " << path << "\n";
        return 1;
    }
    std::string current;
    auto hexOf = [](RGB c) {
        char b[8];
        std::snprintf(b, sizeof b, "%02x%02x%02x", int(std::lround(c.r * 255)),
                      int(std::lround(c.g * 255)), int(std::lround(c.b * 255)));
        return std::string(b);
    };
    setTextObserver([&](const TextRecord& r) {
        std::fprintf(f, "%s\t%s\t%s\t%.2f\t%.2f\t%.2f\t%.3f\t%s\n", current.c_str(),
                     hexOf(r.fill).c_str(), hexOf(r.outline).c_str(), r.outlinePx, r.fillOnOutline,
                     r.fillOnBackground, r.transparentShare, r.text.c_str());
    });
    for (const Pic& p : pics()) {
        current = p.dir.empty() ? p.name : p.dir + "/" + p.name;
        cairo_surface_destroy(render(p, 1));
    }
    setTextObserver(nullptr);
    fclose(f);
    return 0;
}

static bool checkFont() {
    PangoFontMap* fm = pango_cairo_font_map_get_default();
    PangoContext* ctx = pango_font_map_create_context(fm);
    bool ok = true;
    for (const char* want : {"Comic Neue Bold", "DejaVu Sans Bold"}) {
        PangoFontDescription* fd = pango_font_description_from_string(want);
        PangoFont* font = pango_font_map_load_font(fm, ctx, fd);
        PangoFontDescription* got = font ? pango_font_describe(font) : nullptr;
        std::string fam = got ? pango_font_description_get_family(got) : "";
        std::string wantFam = std::string(want).substr(0, std::string(want).rfind(' '));
        if (fam != wantFam) {
            std::cerr << "assetgen: font \"" << wantFam << "\" not found (got \"" << fam
                      << "\"); install fonts-comic-neue and fonts-dejavu-core "
                         "(scripts/install-deps.sh)\n";
            ok = false;
        }
        if (got) pango_font_description_free(got);
        if (font) g_object_unref(font);
        pango_font_description_free(fd);
    }
    g_object_unref(ctx);
    return ok;
}

int main(int argc, char** argv) {
    std::string out = "resources", contact, contactFilter, only, preview, textReport;
    bool sound = true;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto val = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "assetgen: " << a << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--out")
            out = val();
        else if (a == "--contact-sheet")
            contact = val();
        else if (a == "--contact-filter")
            contactFilter = val();
        else if (a == "--only")
            only = val();
        else if (a == "--no-sound")
            sound = false;
        else if (a == "--preview")
            preview = val();
        else if (a == "--text-report")
            textReport = val();
        else {
            std::cerr << "usage: assetgen [--out DIR] [--contact-sheet PATH] [--contact-filter "
                         "TEXT] [--only TEXT] [--no-sound] [--text-report PATH]\n";
            return 2;
        }
    }
    if (!checkFont()) return 1;
    registerPictures();
    if (!preview.empty()) {
        writePreviews(preview, writePng);
        std::cout << "previews written to " << preview << "\n";
        return 0;
    }

    if (!textReport.empty()) return writeTextReport(textReport);

    std::vector<Out> outs;
    std::vector<std::pair<std::string, cairo_surface_t*>> sheetItems;
    auto emit = [&](const std::string& rel, const Pic& p, double scale, const std::string& set) {
        Out o{rel, int(std::lround(p.w * scale)), int(std::lround(p.h * scale)), "", ""};
        if (!p.same.empty()) o.same = set + ":" + p.same;
        if (!p.digits.empty()) o.digits = set + ":" + p.digits;
        outs.push_back(o);
        bool want = only.empty() || rel.find(only) != std::string::npos;
        bool inSheet = !contact.empty() &&
                       (contactFilter.empty() || rel.find(contactFilter) != std::string::npos ||
                        (contactFilter == "root" && rel.find("FTGames") == std::string::npos));
        if (!want && !inSheet) return;
        cairo_surface_t* s = render(p, scale);
        if (want) {
            std::string path = out + "/" + rel;
            mkdirs(dirOf(path));
            if (!writePng(s, path)) {
                std::cerr << "assetgen: cannot write " << path << "\n";
                std::exit(1);
            }
        }
        if (inSheet)
            sheetItems.push_back({rel, s});
        else
            cairo_surface_destroy(s);
    };
    for (const Pic& p : pics()) {
        if (p.dir.empty()) {
            emit(p.name, p, 1, "root");
            // Drawn instead of the root picture on big screens (the engine's detail copy).
            emit("ipad/" + p.name, p, 2, "ipadroot");
        } else {
            emit("iphone/FTGames/" + p.dir + "/" + p.name, p, 1, "iphone");
            emit("ipad/FTGames/" + p.dir + "/" + p.name, p, 2, "ipad");
        }
    }

    // rope sheet: 37 frames of 240x360 in an 8-column grid
    const int cols = 8, rows = (kRopeFrames + cols - 1) / cols;
    const int sw = cols * kRopeFrameW, sh = rows * kRopeFrameH;
    {
        cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sw, sh);
        cairo_t* cr = cairo_create(sheet);
        std::ostringstream pl;
        pl << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
              "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
              "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
        for (int k = 0; k < kRopeFrames; ++k) {
            int x = (k % cols) * kRopeFrameW, y = (k / cols) * kRopeFrameH;
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rectangle(cr, 0, 0, kRopeFrameW, kRopeFrameH);
            cairo_clip(cr);
            drawRopeFrame(cr, k);
            cairo_restore(cr);
            std::string fn = "ts_" + std::to_string(k) + ".png";
            pl << "        <key>" << fn << "</key>\n        <dict>\n"
               << "            <key>frame</key>\n            <string>{{" << x << "," << y << "},{"
               << kRopeFrameW << "," << kRopeFrameH << "}}</string>\n"
               << "            <key>offset</key>\n            <string>{0,0}</string>\n"
               << "            <key>rotated</key>\n            <false/>\n"
               << "            <key>sourceColorRect</key>\n            <string>{{0,0},{"
               << kRopeFrameW << "," << kRopeFrameH << "}}</string>\n"
               << "            <key>sourceSize</key>\n            <string>{" << kRopeFrameW << ","
               << kRopeFrameH << "}</string>\n"
               << "        </dict>\n";
            outs.push_back({"ts.plist#" + fn, kRopeFrameW, kRopeFrameH, "", ""});
        }
        pl << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
           << "        <key>format</key>\n        <integer>2</integer>\n"
           << "        <key>realTextureFileName</key>\n        <string>ts.png</string>\n"
           << "        <key>size</key>\n        <string>{" << sw << "," << sh << "}</string>\n"
           << "        <key>textureFileName</key>\n        <string>ts.png</string>\n"
           << "    </dict>\n</dict>\n</plist>\n";
        cairo_destroy(cr);
        if (only.empty() || std::string("ts.png").find(only) != std::string::npos || only == "ts") {
            mkdirs(out);
            std::ofstream plist(out + "/ts.plist");
            plist << pl.str();
            plist.close();
            if (!writePng(sheet, out + "/ts.png") || !plist) {
                std::cerr << "assetgen: cannot write the rope sheet into " << out << "\n";
                return 1;
            }
        }
        if (!contact.empty() && (contactFilter.empty() ||
                                 std::string("ts.png").find(contactFilter) != std::string::npos))
            sheetItems.push_back({"ts.png", sheet});
        else
            cairo_surface_destroy(sheet);
        outs.push_back({"ts.png", sw, sh, "", ""});
    }

    // manifest
    {
        std::ostringstream m;
        m << "# Fitness Trail resource manifest: every file the game loads, as resolved under "
             "resources/.\n"
             "# Generated by tools/assetgen (do not edit by hand; see docs/assets.md).\n"
             "# Columns: PATH TYPE SIZE [same=GROUP] [digits=GROUP]\n"
             "#   png    SIZE is WxH in pixels (the tablet set, ipad/, is drawn at twice the phone "
             "set's scale)\n"
             "#   plist  a sprite sheet (XML property list); SIZE is its texture's size; "
             "texture=FILE\n"
             "#   frame  PATH is SHEET#FRAME, a frame of that sheet; SIZE is the frame's size\n"
             "#   wav, mp3  SIZE is the sound kind: effect (under 1 s) or music (20 to 40 s, "
             "loops)\n"
             "#   same=GROUP    pictures that replace each other on one sprite: equal sizes\n"
             "#   digits=GROUP  glyphs of one digit-image label: equal widths (and heights)\n";
        for (const Out& o : outs) {
            if (o.path == "ts.png") {
                m << "ts.plist plist " << o.w << "x" << o.h << " texture=ts.png\n";
            }
            std::string type = o.path.find('#') != std::string::npos ? "frame" : "png";
            m << o.path << " " << type << " " << o.w << "x" << o.h;
            if (!o.same.empty()) m << " same=" << o.same;
            if (!o.digits.empty()) m << " digits=" << o.digits;
            m << "\n";
        }
        for (const Sound& s : soundList())
            m << s.name << " " << s.name.substr(s.name.size() - 3) << " " << s.kind << "\n";
        if (only.empty()) {
            mkdirs(out);
            std::ofstream manifest(out + "/manifest.txt");
            manifest << m.str();
            manifest.close();
            if (!manifest) {
                std::cerr << "assetgen: cannot write " << out << "/manifest.txt\n";
                return 1;
            }
        }
    }

    if (sound && only.empty()) {
        std::string tmp = out + "/.assetgen-tmp";
        mkdirs(tmp);
        bool ok = writeSounds(out, tmp);
        for (const char* f : {"say_ready.wav", "say_go!.wav"}) std::remove((tmp + "/" + f).c_str());
        for (const Sound& s : soundList()) std::remove((tmp + "/" + s.name + ".wav").c_str());
        rmdir(tmp.c_str());
        if (!ok) return 1;
    }

    if (!contact.empty()) {
        const int cell = 170, lab = 26, ncol = 12;
        int n = int(sheetItems.size());
        int nrow = (n + ncol - 1) / ncol;
        cairo_surface_t* cs = cairo_image_surface_create(CAIRO_FORMAT_RGB24, ncol * cell,
                                                         std::max(1, nrow) * (cell + lab));
        cairo_t* cr = cairo_create(cs);
        set(cr, hex(0x808890));
        cairo_paint(cr);
        for (int i = 0; i < n; ++i) {
            auto [name, s] = sheetItems[i];
            double x = (i % ncol) * cell, y = (i / ncol) * (cell + lab);
            // checker behind transparent pictures
            for (int cy = 0; cy < cell - 10; cy += 10)
                for (int cx = 0; cx < cell - 10; cx += 10) {
                    cairo_rectangle(cr, x + 5 + cx, y + 5 + cy, 10, 10);
                    set(cr, ((cx + cy) / 10) % 2 ? hex(0xc8c8c8) : hex(0xf0f0f0));
                    cairo_fill(cr);
                }
            int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
            double sc = std::min(1.0, std::min((cell - 10.0) / w, (cell - 10.0) / h));
            cairo_save(cr);
            cairo_translate(cr, x + 5 + (cell - 10 - w * sc) / 2, y + 5 + (cell - 10 - h * sc) / 2);
            cairo_scale(cr, sc, sc);
            cairo_set_source_surface(cr, s, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            TextStyle t;
            t.size = 10;
            t.mono = true;
            t.fill = pal::white;
            t.outlineWidth = 0;
            t.maxWidth = cell - 4;
            std::string label = name + " " + std::to_string(w) + "x" + std::to_string(h);
            text(cr, label, x + cell / 2.0, y + cell + lab / 2.0 - 4, t);
            cairo_surface_destroy(s);
        }
        cairo_destroy(cr);
        cairo_surface_write_to_png(cs, contact.c_str());
        cairo_surface_destroy(cs);
        std::cout << "contact sheet: " << contact << " (" << n << " pictures)\n";
    }
    std::cout << "assetgen: " << outs.size() << " pictures/frames listed\n";
    return 0;
}
