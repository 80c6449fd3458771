/*
 * Draws text, buttons and small props onto a caller's cairo context. text() and textLeft() let
 * fitted() lay out and shrink the string, then drawLayout() turns it into a path, outlines it and
 * fills it. The observer kept in textObserver() is state shared between calls: while one is set,
 * drawLayout() has observeText() measure contrast before the letters are painted. star() and
 * arrowShape() only add to the current path, so the caller fills or strokes it afterwards. Most
 * shapes append to a pending path instead of clearing it, so cr should arrive with none.
 */
#include "gfx.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace ag {

// Returns a new layout that the caller owns and must release with g_object_unref.
static PangoLayout* makeLayout(cairo_t* cr, const std::string& s, double size, bool mono) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    // Fixed rendering options so the output is the same on every machine.
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    // Without metric hinting glyph advances are not rounded to whole pixels, so a string keeps its
    // proportions when the context is scaled.
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), fo);
    cairo_font_options_destroy(fo);
    PangoFontDescription* fd =
        pango_font_description_from_string(mono ? "DejaVu Sans Bold" : "Comic Neue Bold");
    // Absolute size counts in cairo units, not points, so no screen resolution enters into it.
    pango_font_description_set_absolute_size(fd, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, fd);
    pango_font_description_free(fd);
    pango_layout_set_text(layout, s.c_str(), -1);
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    return layout;
}

// Handing out a reference to the function's static lets the setter replace the very object that
// drawLayout() tests and observeText() calls. It starts empty, which tests false.
static std::function<void(const TextRecord&)>& textObserver() {
    static std::function<void(const TextRecord&)> observer;
    return observer;
}

// The observer stays until replaced. One that captures locals by reference has to be cleared
// before they go, as writeTextReport() does with nullptr before it closes its file.
void setTextObserver(std::function<void(const TextRecord&)> observer) {
    textObserver() = std::move(observer);
}

// Undoes the sRGB curve for each channel before weighting. The weights add up to 1, so black gives
// 0 and white gives 1.
static double luminance(RGB c) {
    auto lin = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

double contrastRatio(RGB a, RGB b) {
    double la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top, so argument order does not matter and the result is at least
    // 1. White with black gives 1.05 / 0.05 = 21.
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

RGB readableOn(RGB c, RGB against) {
    // At a luminance of about 0.18 black and white contrast equally well: 0.23 / 0.05 = 4.6 and
    // 1.05 / 0.23 = 4.57. Above it there is more room towards black, below it towards white.
    const bool darken = luminance(against) > 0.18;
    // Each step covers 4% of the distance left. Against mid tones (luminance about 0.14 to 0.23)
    // even pure black or white stays under 5.6, so the step limit ends the loop, with c then
    // within 2% of black or white.
    for (int i = 0; i < 100 && contrastRatio(c, against) < 5.6; ++i)
        c = darken ? darker(c, 0.04) : lighter(c, 0.04);
    return c;
}

// The letters' path is the current path; what is under them is the group's pixels so far.
static void observeText(cairo_t* cr, const std::string& s, const TextStyle& st) {
    TextRecord r;
    r.text = s;
    r.fill = st.fill;
    r.outline = st.outline;
    double ux = st.outlineWidth, uy = 0;
    // Converts a distance, not a point, so translation drops out. hypot makes the width
    // independent of rotation: width 3 under a scale of 2 gives 6.
    cairo_user_to_device_distance(cr, &ux, &uy);
    r.outlinePx = st.outlineWidth > 0 ? std::hypot(ux, uy) : 0;
    r.fillOnOutline = st.outlineWidth > 0 ? contrastRatio(st.fill, st.outline) : 0;
    cairo_surface_t* target = cairo_get_group_target(cr);
    // Pixels can be read from image surfaces only. For any other target the function ends here and
    // the observer is not called.
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return;
    cairo_surface_flush(target);
    const int tw = cairo_image_surface_get_width(target);
    const int th = cairo_image_surface_get_height(target);
    double offX = 0, offY = 0;
    cairo_surface_get_device_offset(target, &offX, &offY);
    // The letters as a mask the size of the group, drawn with the same transform.
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, tw, th);
    cairo_t* m = cairo_create(mask);
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    // A group's surface may cover just the clipped area, and its device offset maps device
    // coordinates to its pixels. The context's matrix leaves that offset out, so without these two
    // lines the mask would be shifted against the pixels it is compared with.
    matrix.x0 += offX;
    matrix.y0 += offY;
    cairo_set_matrix(m, &matrix);
    // The copy is in user coordinates, so m needs its matrix before the path is appended. Copying
    // leaves the path on cr intact for drawLayout() to paint.
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_append_path(m, path);
    cairo_path_destroy(path);
    cairo_fill(m);
    cairo_destroy(m);
    cairo_surface_flush(mask);
    const unsigned char* md = cairo_image_surface_get_data(mask);
    const int ms = cairo_image_surface_get_stride(mask);
    const unsigned char* td = cairo_image_surface_get_data(target);
    const int ts = cairo_image_surface_get_stride(target);
    std::vector<double> ratios;
    int inside = 0, clear = 0;
    for (int y = 0; y < th; ++y) {
        for (int x = 0; x < tw; ++x) {
            // Counts only pixels at least about 75% covered (192 of 255), which keeps the
            // antialiased rim of the letters out of the statistics.
            if (md[y * ms + x] < 192) continue;
            ++inside;
            const auto px = *reinterpret_cast<const std::uint32_t*>(td + y * ts + 4 * x);
            const double a = ((px >> 24) & 255) / 255.0;
            // Pixels less than half opaque have no dependable colour of their own, so they go into
            // transparentShare and not into the ratios.
            if (a < 0.5) {
                ++clear;
                continue;
            }
            // Colours are stored premultiplied, so dividing by alpha restores them: a channel of
            // 64 with alpha 128 is 0.5, not 0.25.
            const RGB under{((px >> 16) & 255) / 255.0 / a, ((px >> 8) & 255) / 255.0 / a,
                            (px & 255) / 255.0 / a};
            ratios.push_back(contrastRatio(st.fill, under));
        }
    }
    cairo_surface_destroy(mask);
    r.transparentShare = inside > 0 ? double(clear) / inside : 0;
    if (!ratios.empty()) {
        // With 200 ratios k is index 20, the 21st smallest; with fewer than 10 it is the smallest.
        // nth_element places just that one, which is cheaper than a full sort.
        const auto k = ratios.begin() + long(ratios.size() / 10);
        std::nth_element(ratios.begin(), k, ratios.end());
        r.fillOnBackground = *k;
    }
    textObserver()(r);
}

static void drawLayout(cairo_t* cr, PangoLayout* layout, double x, double y, const TextStyle& st,
                       const std::string& s) {
    cairo_save(cr);
    cairo_move_to(cr, x, y);
    pango_cairo_layout_path(cr, layout);
    // Has to come after the path exists and before the first stroke, otherwise the letters would
    // be measured against their own paint.
    if (textObserver()) observeText(cr, s, st);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (st.outlineWidth > 0) {
        // A stroke is centred on the path, so half of it lies outside. With outline 3 and embolden
        // 1 it is 8 wide and reaches 4 out; the fill colour's stroke then covers the inner 1,
        // leaving 3 visible.
        cairo_set_line_width(cr, (st.outlineWidth + st.embolden) * 2);
        set(cr, st.outline);
        cairo_stroke_preserve(cr);
    }
    set(cr, st.fill);
    if (st.embolden > 0) {
        cairo_set_line_width(cr, st.embolden * 2);
        cairo_stroke_preserve(cr);
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

// Changes st in place so that drawLayout() uses the shrunken sizes. text() and textLeft() take
// their style by value, so their callers' copies stay as they were.
static PangoLayout* fitted(cairo_t* cr, const std::string& s, TextStyle& st, PangoRectangle& ink) {
    PangoLayout* layout = makeLayout(cr, s, st.size, st.mono);
    pango_layout_get_pixel_extents(layout, &ink, nullptr);
    const double edges = 2 * (st.outlineWidth + st.embolden);
    if (st.maxWidth > 0 && ink.width + edges > st.maxWidth) {
        double f = st.maxWidth / (ink.width + edges);
        g_object_unref(layout);
        st.size *= f;
        // Edges shrink to no less than 0.6 so they stay visible on small text. For ink 114,
        // outline 3 and maxWidth 60, f is 60 / 120 = 0.5: size 20 becomes 10, but the outline
        // becomes 1.8, not 1.5.
        st.outlineWidth *= std::max(0.6, f);
        st.embolden *= std::max(0.6, f);
        layout = makeLayout(cr, s, st.size, st.mono);
        pango_layout_get_pixel_extents(layout, &ink, nullptr);
    }
    return layout;
}

void text(cairo_t* cr, const std::string& s, double cx, double cy, TextStyle st) {
    PangoRectangle ink;
    PangoLayout* layout = fitted(cr, s, st, ink);
    // centre the ink box
    drawLayout(cr, layout, cx - ink.x - ink.width / 2.0, cy - ink.y - ink.height / 2.0, st, s);
    g_object_unref(layout);
}

void textLeft(cairo_t* cr, const std::string& s, double x, double cy, TextStyle st) {
    PangoRectangle ink;
    PangoLayout* layout = fitted(cr, s, st, ink);
    // The ink starts exactly at x; outline and embolden reach further left.
    drawLayout(cr, layout, x - ink.x, cy - ink.y - ink.height / 2.0, st, s);
    g_object_unref(layout);
}

void star(cairo_t* cr, double cx, double cy, double r, double inner, int n, double rot) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 2 * n; ++i) {
        // Starts straight up, since y grows downwards, and alternates outer and inner corners.
        // Five points give ten corners 36 degrees apart.
        double a = -M_PI / 2 + rot + i * M_PI / n;
        double rr = (i % 2) ? r * inner : r;
        double x = cx + rr * std::cos(a), y = cy + rr * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void button(cairo_t* cr, double w, double h, RGB c, const std::string& label, bool pressed,
            double fontSize) {
    double off = pressed ? 3 : 0;
    double r = h * 0.4;
    // shadow / depth
    roundRect(cr, 2, 5, w - 4, h - 7, r);
    fillOnly(cr, darker(c, 0.35));
    roundRect(cr, 2, 2 + off, w - 4, h - 9, r);
    RGB top = pressed ? darker(c, 0.1) : lighter(c, 0.25);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 2 + off, 0, h - 7 + off);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, c.r, c.g, c.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 2);
    set(cr, pal::outline);
    cairo_stroke(cr);
    // gloss
    roundRect(cr, 8, 5 + off, w - 16, (h - 9) * 0.32, r * 0.6);
    fillOnly(cr, pal::white, pressed ? 0.15 : 0.35);
    if (!label.empty()) {
        TextStyle st;
        st.size = fontSize > 0 ? fontSize : h * 0.5;
        st.maxWidth = w - 14;
        st.outlineWidth = std::max(1.5, st.size * 0.1);
        // This is the middle of the face: for h 47 it spans 2 to 40, and 20 + 1 = 21. Adding off
        // keeps the label moving with it.
        text(cr, label, w / 2, (h - 7) / 2 + off + 1, st);
    }
}

void roundButton(cairo_t* cr, double w, double h, RGB c, bool pressed) {
    double off = pressed ? 3 : 0;
    double r = std::min(w, h) / 2 - 3;
    circle(cr, w / 2, h / 2 + 2, r);
    fillOnly(cr, darker(c, 0.35));
    // Pressed, the face lands exactly on the dark disc (h / 2 + 2) and hides it, so no depth
    // remains.
    circle(cr, w / 2, h / 2 - 1 + off, r);
    RGB top = pressed ? darker(c, 0.1) : lighter(c, 0.3);
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2 - r * 0.3, h / 2 - r * 0.4, r * 0.1,
                                                     w / 2, h / 2, r * 1.1);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, c.r, c.g, c.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 2);
    set(cr, pal::outline);
    cairo_stroke(cr);
}

void plate(cairo_t* cr, double w, double h, RGB c, const std::string& label, double fontSize,
           RGB textFill) {
    roundRect(cr, 2, 3, w - 4, h - 4, h * 0.35);
    fillOnly(cr, darker(c, 0.35));
    roundRect(cr, 2, 1, w - 4, h - 5, h * 0.35);
    fillStroke(cr, c, 2);
    roundRect(cr, 6, 4, w - 12, (h - 8) * 0.35, h * 0.2);
    fillOnly(cr, pal::white, 0.3);
    if (!label.empty()) {
        TextStyle st;
        st.size = fontSize > 0 ? fontSize : h * 0.55;
        st.maxWidth = w - 12;
        st.fill = textFill;
        st.outlineWidth = std::max(1.2, st.size * 0.1);
        text(cr, label, w / 2, (h - 4) / 2 + 0.5, st);
    }
}

void cloud(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_path(cr);
    circle(cr, cx - 18 * s, cy + 2 * s, 12 * s);
    circle(cr, cx, cy - 6 * s, 16 * s);
    circle(cr, cx + 18 * s, cy + 2 * s, 12 * s);
    ellipse(cr, cx, cy + 6 * s, 28 * s, 9 * s);
    // All four shapes are filled as one path, so their overlaps are not painted twice and the
    // transparency stays even.
    fillOnly(cr, pal::white, 0.95);
}

void tree(cairo_t* cr, double x, double groundY, double s) {
    // Drawn first so that the crown covers the top of the trunk. Sizes follow s, but the outline
    // widths do not.
    cairo_rectangle(cr, x - 4 * s, groundY - 26 * s, 8 * s, 26 * s);
    fillStroke(cr, hex(0x8b5a2b), 1.5);
    cairo_new_path(cr);
    circle(cr, x, groundY - 40 * s, 17 * s);
    circle(cr, x - 12 * s, groundY - 30 * s, 12 * s);
    circle(cr, x + 12 * s, groundY - 30 * s, 12 * s);
    fillStroke(cr, hex(0x3fa34d), 1.5);
    circle(cr, x - 5 * s, groundY - 46 * s, 6 * s);
    fillOnly(cr, hex(0x6fd16f), 0.8);
}

void sun(cairo_t* cr, double cx, double cy, double r) {
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6;
        line(cr, cx + std::cos(a) * r * 1.2, cy + std::sin(a) * r * 1.2,
             cx + std::cos(a) * r * 1.55, cy + std::sin(a) * r * 1.55, r * 0.18, hex(0xffb300));
    }
    circle(cr, cx, cy, r);
    fillStroke(cr, hex(0xffe14d), 2, hex(0xf29d00));
    // friendly face
    circle(cr, cx - r * 0.3, cy - r * 0.1, r * 0.09);
    circle(cr, cx + r * 0.3, cy - r * 0.1, r * 0.09);
    fillOnly(cr, pal::outline);
    // With y downwards these angles trace the lower part of the circle, a smile. The eyes' fill
    // has emptied the path, so no line joins them to it.
    cairo_arc(cr, cx, cy + r * 0.1, r * 0.35, 0.15 * M_PI, 0.85 * M_PI);
    cairo_set_line_width(cr, r * 0.08);
    set(cr, pal::outline);
    cairo_stroke(cr);
}

// Only builds the path. Cairo keeps points already transformed, so the rotation survives the
// restore while the caller strokes with an unrotated pen. Positive angles turn clockwise on
// screen: 90 points down.
void arrowShape(cairo_t* cr, double cx, double cy, double len, double wid, double angleDeg) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angleDeg * M_PI / 180);
    // arrow pointing right along +x, centred
    double hl = len * 0.45;
    cairo_move_to(cr, len / 2, 0);
    cairo_line_to(cr, len / 2 - hl, -wid / 2);
    cairo_line_to(cr, len / 2 - hl, -wid / 4);
    cairo_line_to(cr, -len / 2, -wid / 4);
    cairo_line_to(cr, -len / 2, wid / 4);
    cairo_line_to(cr, len / 2 - hl, wid / 4);
    cairo_line_to(cr, len / 2 - hl, wid / 2);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void handAt(cairo_t* cr, double tipX, double tipY, double scale, bool pressed, bool upright) {
    // Drawn upright with the tip at the origin, then (unless upright) leaned so the finger points
    // up and to the left and the rest of the hand hangs below and to the right of the tip.
    // Pressed: the finger squashes a little towards the tip, as if pushed into the button, with
    // tap marks around the tip; the tip itself stays put.
    cairo_save(cr);
    cairo_translate(cr, tipX, tipY);
    cairo_scale(cr, scale, scale);
    if (pressed) {
        // above and left of the tip, where the hand does not cover them
        for (int i = -1; i <= 1; ++i) {
            // Three marks at about -143, -112 and -80 degrees. They are drawn before the lean and
            // the squash, so neither moves them.
            double a = -M_PI * 0.62 + i * 0.55;
            line(cr, std::cos(a) * 7, std::sin(a) * 7, std::cos(a) * 12, std::sin(a) * 12, 2,
                 pal::red);
        }
    }
    if (!upright) cairo_rotate(cr, -0.42);
    // Set after the rotation, so it shortens the hand along the finger's own axis. The tip is at y
    // 0 and does not move, while the finger's length drops from 24 to 21.6.
    if (pressed) cairo_scale(cr, 1.0, 0.9);
    // sleeve cuff, behind the palm
    roundRect(cr, -2.5, 35, 20, 9, 2);
    fillStroke(cr, pal::blue, 1.6);
    // index finger, its base under the palm
    roundRect(cr, -4.5, 0, 9, 24, 4.5);
    fillStroke(cr, pal::skin, 1.8);
    // palm
    roundRect(cr, -4.5, 16, 24, 22, 8);
    fillStroke(cr, pal::skin, 1.8);
    // thumb along the left of the palm
    cairo_save(cr);
    cairo_translate(cr, -5, 27);
    cairo_rotate(cr, 0.5);
    roundRect(cr, -3.5, -8, 7, 14, 3.5);
    fillStroke(cr, pal::skin, 1.4);
    cairo_restore(cr);
    // folded fingers
    for (int i = 0; i < 3; ++i) {
        roundRect(cr, 3.5 + i * 6, 14, 7, 10, 3.5);
        fillStroke(cr, pal::skin, 1.4);
    }
    // nail, so the tip reads as the pointing end
    roundRect(cr, -2.5, 1.5, 5, 5, 2);
    fillOnly(cr, pal::white, 0.7);
    cairo_restore(cr);
}

// An 80 by 96 picture gives scale 1; for other shapes the tighter side decides, so 160 by 96 is
// still 1.
void hand(cairo_t* cr, double w, double h, bool pressed) {
    // The games put the picture's centre on the centre of the button to press, so the fingertip
    // goes exactly there and the hand covers the button's lower right, not its word.
    handAt(cr, w / 2, h / 2, std::min(w / 80.0, h / 96.0), pressed, false);
}

// rot is in radians, unlike arrowShape()'s degrees. Outlines are stroked under the scale, so they
// thicken with s.
void glove(cairo_t* cr, double cx, double cy, double s, double rot) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, rot);
    cairo_scale(cr, s, s);
    roundRect(cr, -14, 10, 28, 14, 4);
    fillStroke(cr, pal::white, 2);
    ellipse(cr, 0, -4, 20, 18);
    fillStroke(cr, pal::red, 2);
    ellipse(cr, -15, 2, 8, 10);
    fillStroke(cr, pal::red, 2);
    ellipse(cr, 4, -12, 10, 5);
    fillOnly(cr, pal::white, 0.45);
    cairo_restore(cr);
}

void grayscale(cairo_surface_t* s) {
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    unsigned char* d = cairo_image_surface_get_data(s);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(d + y * stride);
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x];
            unsigned a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            unsigned l = (r * 30 + g * 59 + b * 11) / 100;
            // Mixes in a quarter of alpha, which is white in premultiplied form. Opaque red gives
            // 76, then (228 + 255) / 4 = 120. Fully transparent pixels stay 0.
            l = (l * 3 + a * 1) / 4;  // a little lighter, stays premultiplied-valid
            if (l > a) l = a;
            row[x] = (a << 24) | (l << 16) | (l << 8) | l;
        }
    }
    // Tells cairo that the pixels were changed behind its back, so later drawing from the surface
    // does not use stale data.
    cairo_surface_mark_dirty(s);
}

}  // namespace ag
