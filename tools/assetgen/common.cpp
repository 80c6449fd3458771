/*
 * Paints reusable picture parts with cairo: digits, backdrops, props and button icons. Coordinates
 * grow downwards, so a horizon or floor line is measured from the top edge. Shapes are layered,
 * and later ones cover earlier ones, which makes the order of statements part of the picture.
 * Icons move the origin to their centre, scale around it and restore the context, so their
 * transform does not reach the caller. digitSet paints nothing itself; it registers painters that
 * call glyph.
 */
#include "common.hpp"

namespace ag {

void glyph(cairo_t* cr, double w, double h, char c, GlyphStyle gs) {
    TextStyle st;
    st.mono = true;
    st.fill = gs.fill;
    st.outline = gs.outline;
    double size = h * 1.05 * gs.sizeFrac;
    st.size = size;
    st.outlineWidth = h * gs.outlineFrac;
    st.maxWidth = w;
    std::string s(1, c);
    if (c == '.') {
        // a round dot on the baseline
        double r = std::min(w, h) * 0.16;
        // The outline is a larger disc under the fill disc. For a 22 by 30 glyph the inner radius
        // is 3.52 and the centre is at y = 24.
        circle(cr, w / 2, h - h * 0.2, r + st.outlineWidth);
        fillOnly(cr, st.outline);
        circle(cr, w / 2, h - h * 0.2, r);
        fillOnly(cr, st.fill);
        return;
    }
    if (c == 's') {
        st.size = size * 0.8;
        // baseline aligned with the digits: the centre sits lower
        text(cr, "s", w / 2, h * 0.62, st);
        return;
    }
    text(cr, s, w / 2, h / 2, st);
}

// The bottom padding is taken off the height handed to glyph, so the digit is sized and centred in
// the rows above it: h = 30 with 4 rows of padding draws a 26-high glyph. The painters capture the
// character and style by value, so they do not depend on this call's locals.
void digitSet(const std::string& dir, const std::string& prefix, int w, int h, GlyphStyle gs,
              const std::string& dotName, const std::string& sName) {
    std::string group = dir + "/" + prefix;
    for (int d = 0; d <= 9; ++d) {
        char c = char('0' + d);
        add(
            dir, prefix + std::to_string(d) + ".png", w, h,
            [c, gs](cairo_t* cr, double W, double H) { glyph(cr, W, H - gs.padBottom, c, gs); },
            group, group);
    }
    // An empty name means the set has no such picture, and nothing is registered for it.
    if (!dotName.empty())
        add(
            dir, dotName, w, h,
            [gs](cairo_t* cr, double W, double H) { glyph(cr, W, H - gs.padBottom, '.', gs); },
            group, group);
    if (!sName.empty())
        add(
            dir, sName, w, h,
            [gs](cairo_t* cr, double W, double H) { glyph(cr, W, H - gs.padBottom, 's', gs); },
            group, group);
}

// The sky reaches 2 units below the horizon so that no gap shows where the hill edge starts
// exactly on it. The lighter back ridge comes next, then the front ground over it, which leaves a
// strip of the ridge visible.
void skyGround(cairo_t* cr, double w, double h, double horizon, RGB skyTop, RGB skyBottom, RGB g1,
               RGB g2) {
    vgrad(cr, 0, 0, w, horizon + 2, skyTop, skyBottom);
    // rolling hills
    cairo_move_to(cr, 0, horizon);
    cairo_curve_to(cr, w * 0.25, horizon - 30, w * 0.5, horizon + 10, w * 0.7, horizon - 22);
    cairo_curve_to(cr, w * 0.85, horizon - 34, w * 0.95, horizon - 10, w, horizon - 14);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    fillOnly(cr, lighter(g1, 0.15));
    cairo_move_to(cr, 0, horizon + 14);
    cairo_curve_to(cr, w * 0.3, horizon + 2, w * 0.6, horizon + 26, w, horizon + 8);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    // The gradient runs from the horizon, not from the front hill's edge, down to the bottom. The
    // context keeps its own reference to the pattern, so destroying it after the fill is correct.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, horizon, 0, h);
    cairo_pattern_add_color_stop_rgb(p, 0, g1.r, g1.g, g1.b);
    cairo_pattern_add_color_stop_rgb(p, 1, g2.r, g2.g, g2.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void gymRoom(cairo_t* cr, double w, double h, RGB wall, RGB floor, double floorY) {
    vgrad(cr, 0, 0, w, floorY, lighter(wall, 0.2), wall);
    // wall stripes
    cairo_rectangle(cr, 0, floorY - 70, w, 14);
    fillOnly(cr, lighter(wall, 0.45));
    cairo_rectangle(cr, 0, floorY - 50, w, 6);
    fillOnly(cr, darker(wall, 0.08));
    // windows
    for (int i = 0; i < 3; ++i) {
        // On a 320-wide picture the windows start at x = 38.4, 134.4 and 230.4, each 64 wide.
        // Their height and top follow floorY, so a lower floor gives taller windows.
        double x = w * (0.12 + i * 0.3), y = floorY * 0.22;
        roundRect(cr, x, y, w * 0.2, floorY * 0.3, 6);
        fillStroke(cr, hex(0xbfeaff), 3, hex(0xffffff));
        line(cr, x + w * 0.1, y, x + w * 0.1, y + floorY * 0.3, 3, pal::white);
        cloud(cr, x + w * 0.07, y + floorY * 0.1, 0.35);
    }
    vgrad(cr, 0, floorY, w, h - floorY, floor, darker(floor, 0.2));
    for (int i = 0; i < 9; ++i) {
        double x = i * w / 8.0;
        line(cr, x, floorY, x - (x - w / 2) * 0.6, h, 1.2, darker(floor, 0.15), 0.6);
    }
    line(cr, 0, floorY, w, floorY, 3, darker(floor, 0.35));
}

// Position, turn, colour and shape all come from one generator built from the seed, so adding or
// removing a draw changes every later piece. The 7 in the colour pick must match the length of
// cols.
void confetti(cairo_t* cr, double w, double h, int n, unsigned seed) {
    Rng r(seed);
    RGB cols[] = {pal::red, pal::gold, pal::blue, pal::green, pal::pink, pal::purple, pal::orange};
    for (int i = 0; i < n; ++i) {
        double x = r.range(0, w), y = r.range(0, h), a = r.range(0, M_PI);
        RGB c = cols[r.next() % 7];
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, a);
        if (r.next() % 2)
            cairo_rectangle(cr, -4, -2, 8, 4);
        else
            circle(cr, 0, 0, 2.6);
        fillOnly(cr, c, 0.9);
        cairo_restore(cr);
    }
}

void softPattern(cairo_t* cr, double w, double h, RGB base, RGB dots, unsigned seed) {
    vgrad(cr, 0, 0, w, h, lighter(base, 0.25), base);
    Rng r(seed);
    for (int i = 0; i < 40; ++i) {
        double x = r.range(0, w), y = r.range(0, h), s = r.range(4, 16);
        // Indices 0, 3 and so on up to 39 give 14 stars among 40 shapes. A star takes one more
        // random number than a circle, so changing this rule also moves the shapes that follow.
        if (i % 3 == 0) {
            star(cr, x, y, s, 0.5, 5, r.range(0, 1));
        } else {
            circle(cr, x, y, s * 0.6);
        }
        fillOnly(cr, dots, 0.25);
    }
}

void manAt(cairo_t* cr, double x, double y, double s, const Pose& p) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, s, s);
    drawFatMan(cr, p);
    cairo_restore(cr);
}

void dumbbellBar(cairo_t* cr, double x0, double y0, double x1, double y1, double plateR) {
    line(cr, x0, y0, x1, y1, plateR * 0.45 + 2, pal::outline);
    line(cr, x0, y0, x1, y1, plateR * 0.45, hex(0xc0c6cc));
    double dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
    double ang = std::atan2(dy, dx);
    for (int e = 0; e < 2; ++e) {
        double px = e ? x1 : x0, py = e ? y1 : y0;
        cairo_save(cr);
        cairo_translate(cr, px, py);
        // Turning to the bar's direction keeps the plate's long side across the bar. If both ends
        // coincide, atan2(0, 0) is 0 and the plates stand upright.
        cairo_rotate(cr, ang);
        roundRect(cr, -plateR * 0.35, -plateR, plateR * 0.7, plateR * 2, plateR * 0.25);
        fillStroke(cr, hex(0x4a4f57), 2);
        roundRect(cr, -plateR * 0.2, -plateR * 0.8, plateR * 0.15, plateR * 0.6, 1);
        fillOnly(cr, pal::white, 0.35);
        cairo_restore(cr);
    }
    (void)len;
}

void barbell(cairo_t* cr, double cx, double cy, double halfLen, double plateR) {
    line(cr, cx - halfLen, cy, cx + halfLen, cy, 7, pal::outline);
    line(cr, cx - halfLen, cy, cx + halfLen, cy, 4, hex(0xd0d5da));
    for (int side = -1; side <= 1; side += 2) {
        for (int k = 0; k < 2; ++k) {
            // With halfLen 150 and plateR 28 the outer red plate is centred 140 from the middle
            // with radius 28, and the inner blue one 127 from it with radius 22.4.
            double x = cx + side * (halfLen - 10 - k * 13);
            double r = plateR * (k ? 0.8 : 1.0);
            roundRect(cr, x - 6, cy - r, 12, 2 * r, 4);
            fillStroke(cr, k ? pal::blue : pal::red, 2);
        }
    }
}

void iconRope(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    cairo_move_to(cr, -14, -6);
    cairo_curve_to(cr, -30, 30, 30, 30, 14, -6);
    cairo_set_line_width(cr, 5);
    set(cr, pal::outline);
    // Preserving the path lets the thinner pink stroke follow the same curve and leave a dark edge
    // on both sides.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 3);
    set(cr, pal::pink);
    cairo_stroke(cr);
    for (int side = -1; side <= 1; side += 2) {
        roundRect(cr, side * 14 - 4, -22, 8, 18, 4);
        fillStroke(cr, side < 0 ? pal::orange : pal::blue, 2);
    }
    cairo_restore(cr);
}

void iconBarbell(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    barbell(cr, 0, 0, 28, 11);
    cairo_restore(cr);
}

void iconBike(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    // exercise bike: base, flywheel, seat, handlebar
    roundRect(cr, -24, 14, 48, 6, 3);
    fillStroke(cr, hex(0x555b63), 2);
    circle(cr, 12, 4, 10);
    fillStroke(cr, pal::red, 2);
    circle(cr, 12, 4, 3);
    fillOnly(cr, pal::white);
    line(cr, -10, 14, -4, -10, 6, pal::outline);
    line(cr, -10, 14, -4, -10, 3, hex(0xd0d5da));
    line(cr, 4, 14, 14, -14, 6, pal::outline);
    line(cr, 4, 14, 14, -14, 3, hex(0xd0d5da));
    roundRect(cr, -14, -14, 18, 6, 3);
    fillStroke(cr, hex(0x333333), 2);
    line(cr, 10, -16, 22, -18, 5, pal::outline);
    cairo_restore(cr);
}

void iconTrampoline(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    // The legs come first so that the bed's ellipse hides their upper ends.
    for (int side = -1; side <= 1; side += 2)
        line(cr, side * 20, 2, side * 24, 16, 4, pal::outline);
    ellipse(cr, 0, 2, 28, 8);
    fillStroke(cr, pal::blue, 2);
    ellipse(cr, 0, 2, 20, 5);
    fillOnly(cr, hex(0x1d3f7a));
    // bouncing ball
    circle(cr, 0, -16, 7);
    fillStroke(cr, pal::gold, 2);
    cairo_restore(cr);
}

void iconDumbbell(cairo_t* cr, double cx, double cy, double s, double rot) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, rot);
    cairo_scale(cr, s, s);
    line(cr, -14, 0, 14, 0, 7, pal::outline);
    line(cr, -14, 0, 14, 0, 4, hex(0xd0d5da));
    for (int side = -1; side <= 1; side += 2) {
        roundRect(cr, side * 16 - 5, -11, 10, 22, 4);
        fillStroke(cr, pal::purple, 2);
    }
    cairo_restore(cr);
}

void iconYoga(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    roundRect(cr, -26, 8, 52, 10, 4);
    fillStroke(cr, pal::green, 2);
    // lotus
    for (int i = -2; i <= 2; ++i) {
        cairo_save(cr);
        cairo_translate(cr, 0, 2);
        // The petals fan from -0.9 to 0.9 radians around a point near the mat. For odd negative i
        // the remainder is -1, which still counts as true, so the two sides get matching colours.
        cairo_rotate(cr, i * 0.45);
        ellipse(cr, 0, -10, 5, 11);
        fillStroke(cr, i % 2 ? pal::pink : lighter(pal::pink, 0.4), 1.6);
        cairo_restore(cr);
    }
    cairo_restore(cr);
}

void iconChinup(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    for (int side = -1; side <= 1; side += 2) {
        roundRect(cr, side * 22 - 3, -20, 6, 40, 3);
        fillStroke(cr, pal::orange, 2);
    }
    line(cr, -22, -16, 22, -16, 6, pal::outline);
    line(cr, -22, -16, 22, -16, 3, hex(0xd0d5da));
    // little arrow up
    arrowShape(cr, 0, 2, 18, 14, -90);
    fillStroke(cr, pal::green, 1.6);
    cairo_restore(cr);
}

void iconBoxing(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    line(cr, -8, -24, -8, -16, 2, pal::outline);
    roundRect(cr, -18, -16, 20, 36, 9);
    fillStroke(cr, hex(0xc0392b), 2);
    glove(cr, 12, 4, 0.55, -0.3);
    cairo_restore(cr);
}

void iconSpeaker(cairo_t* cr, double cx, double cy, double s, bool on) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    cairo_move_to(cr, -10, -4);
    cairo_line_to(cr, -4, -4);
    cairo_line_to(cr, 3, -10);
    cairo_line_to(cr, 3, 10);
    cairo_line_to(cr, -4, 4);
    cairo_line_to(cr, -10, 4);
    cairo_close_path(cr);
    fillStroke(cr, pal::white, 1.8);
    if (on) {
        for (int i = 1; i <= 2; ++i) {
            cairo_new_sub_path(cr);
            // The two waves have radii 8 and 12 around the mouth of the speaker and open 0.8
            // radians to each side.
            cairo_arc(cr, 3, 0, 4 + i * 4, -0.8, 0.8);
            cairo_set_line_width(cr, 2.2);
            set(cr, pal::white);
            cairo_stroke(cr);
        }
    } else {
        line(cr, 7, -6, 15, 6, 3, pal::red);
        line(cr, 15, -6, 7, 6, 3, pal::red);
    }
    cairo_restore(cr);
}

void padlock(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    cairo_new_sub_path(cr);
    // With y downwards, the angles from pi to 2 pi trace the upper half circle. The body is drawn
    // after it and covers its lower ends at y = -4.
    cairo_arc(cr, 0, -4, 6, M_PI, 2 * M_PI);
    cairo_set_line_width(cr, 3.5);
    set(cr, pal::outline);
    cairo_stroke(cr);
    roundRect(cr, -9, -4, 18, 14, 3);
    fillStroke(cr, pal::gold, 2);
    circle(cr, 0, 2, 2);
    fillOnly(cr, pal::outline);
    cairo_restore(cr);
}

}  // namespace ag
