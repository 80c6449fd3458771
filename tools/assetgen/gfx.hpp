// Drawing helpers shared by every picture of the asset pack.
// All pictures are drawn in phone units (the 320x480 layout); the tablet set
// is the same drawing with a cairo scale of 2.
#pragma once
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace ag {

struct RGB {
    double r, g, b;
};
inline RGB hex(unsigned v) {
    return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
}
inline RGB mix(RGB a, RGB b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
inline RGB lighter(RGB a, double t = 0.35) { return mix(a, {1, 1, 1}, t); }
inline RGB darker(RGB a, double t = 0.3) { return mix(a, {0, 0, 0}, t); }

// Palette of the pack.
namespace pal {
inline const RGB outline = hex(0x3a2418);
inline const RGB skin = hex(0xffd1a8);
inline const RGB skinShade = hex(0xf0b089);
inline const RGB cheek = hex(0xff9a8a);
inline const RGB shirt = hex(0xffd23f);
inline const RGB shorts = hex(0x2f6fdb);
inline const RGB band = hex(0xe53935);
inline const RGB hair = hex(0x6b3e26);
inline const RGB shoe = hex(0xffffff);
inline const RGB white = hex(0xffffff);
inline const RGB black = hex(0x222222);
inline const RGB sky = hex(0x7fd3ff);
inline const RGB grass = hex(0x7ccf4a);
inline const RGB orange = hex(0xff8a1f);
inline const RGB green = hex(0x43b649);
inline const RGB blue = hex(0x2f8fe8);
inline const RGB red = hex(0xe8412f);
inline const RGB purple = hex(0x9b5de5);
inline const RGB pink = hex(0xff6fa8);
inline const RGB grey = hex(0x9aa3ab);
inline const RGB gold = hex(0xffc21a);
inline const RGB wood = hex(0xc98a4b);
}  // namespace pal

inline void set(cairo_t* cr, RGB c, double a = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

inline void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}
inline void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}
inline void circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
}
// Fill the current path with c and stroke it with the outline colour.
inline void fillStroke(cairo_t* cr, RGB c, double lw = 2.0, RGB o = pal::outline) {
    set(cr, c);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, lw);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    set(cr, o);
    cairo_stroke(cr);
}
inline void fillOnly(cairo_t* cr, RGB c, double a = 1) {
    set(cr, c, a);
    cairo_fill(cr);
}
inline void line(cairo_t* cr, double x0, double y0, double x1, double y1, double lw, RGB c,
                 double a = 1) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_set_line_width(cr, lw);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    set(cr, c, a);
    cairo_stroke(cr);
}
// A thick limb with an outline: stroke outline wide, then colour narrower.
inline void limb(cairo_t* cr, const std::vector<std::pair<double, double>>& pts, double w, RGB c) {
    for (int pass = 0; pass < 2; ++pass) {
        cairo_move_to(cr, pts[0].first, pts[0].second);
        for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].first, pts[i].second);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, pass == 0 ? w + 4 : w);
        set(cr, pass == 0 ? pal::outline : c);
        cairo_stroke(cr);
    }
}
// Vertical linear gradient fill of a rectangle.
inline void vgrad(cairo_t* cr, double x, double y, double w, double h, RGB top, RGB bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Text. The font is fixed (Comic Neue Bold, Debian package fonts-comic-neue).
struct TextStyle {
    double size = 20;
    RGB fill = pal::white;
    RGB outline = pal::outline;
    double outlineWidth = 3;  // 0: no outline
    double maxWidth = 0;      // shrink to fit when > 0
    double embolden = 0;      // letters made this much fatter on every side
    bool mono = false;        // DejaVu Sans Bold for digits
};
// What a text drawn with text()/textLeft() is up against, for the contrast check: its fill
// against its own outline, and against the pixels of the picture already under its letters.
struct TextRecord {
    std::string text;
    RGB fill, outline;
    double outlinePx = 0;         // the outline's width in the picture's pixels
    double fillOnOutline = 0;     // contrast ratio, 0 without an outline
    double fillOnBackground = 0;  // contrast ratio against the 10th-percentile pixel under it
    double transparentShare = 0;  // share of the letters over see-through pixels
};
// Relative luminance contrast ratio of two colours (1 to 21).
double contrastRatio(RGB a, RGB b);
// c taken darker (against a light colour) or lighter (against a dark one) in small steps
// until it stands out from `against` by 5.6:1 (4.5:1 with room for the antialiased edges and
// the scaling a screen adds):
// the same hue, readable by a child.
RGB readableOn(RGB c, RGB against);
// Told of every text drawn from now on (null: nobody).
void setTextObserver(std::function<void(const TextRecord&)> observer);
void text(cairo_t* cr, const std::string& s, double cx, double cy, TextStyle st);
void textLeft(cairo_t* cr, const std::string& s, double x, double cy, TextStyle st);

// Deterministic pseudo random numbers for scattered decoration.
struct Rng {
    unsigned long long s;
    explicit Rng(unsigned long long seed) : s(seed * 2654435761ull + 1) {}
    unsigned next() {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return unsigned(s >> 33);
    }
    double uni() { return next() / double(1u << 31); }
    double range(double a, double b) { return a + (b - a) * uni(); }
};

// Common pieces.
void star(cairo_t* cr, double cx, double cy, double r, double inner = 0.45, int n = 5,
          double rot = 0);
void button(cairo_t* cr, double w, double h, RGB c, const std::string& label, bool pressed,
            double fontSize = 0);
void roundButton(cairo_t* cr, double w, double h, RGB c, bool pressed);
void plate(cairo_t* cr, double w, double h, RGB c, const std::string& label, double fontSize = 0,
           RGB textFill = pal::white);
void cloud(cairo_t* cr, double cx, double cy, double s);
void tree(cairo_t* cr, double x, double groundY, double s);
void sun(cairo_t* cr, double cx, double cy, double r);
void arrowShape(cairo_t* cr, double cx, double cy, double len, double wid, double angleDeg);
// Pointing hand with its index fingertip on (tipX, tipY); scale 1 is the phone-size tap hint.
void handAt(cairo_t* cr, double tipX, double tipY, double scale, bool pressed, bool upright);
// The tap hint picture: fingertip at the centre, the hand hanging below and to the right.
void hand(cairo_t* cr, double w, double h, bool pressed);
void glove(cairo_t* cr, double cx, double cy, double s, double rot);
void grayscale(cairo_surface_t* s);

}  // namespace ag
