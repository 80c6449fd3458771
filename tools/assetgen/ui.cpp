// Title, map, reminder, HUD, overlays, result, success and failed pictures.
#include <cctype>

#include "common.hpp"

namespace ag {

// Registers the pictures of the title, the map, the shared UI and the result screens, each as a
// name, a phone size and a painter that draws with cairo. The four register functions below only
// hand painters to add(); nothing is drawn until a stored painter is called with a context and the
// size. Station pictures are tied together by index: names, colours, map positions, icons and file
// stems use the same order of eight, so moving one station means moving it in every table.
// Instruction cards also paint other pictures of the pack, found by folder and name at the moment
// of drawing.
static const char* kStationNames[8] = {"Rope Skipping", "Barbell", "Riding Bike", "Trampoline",
                                       "Dumbbells",     "Yoga",    "Chin-ups",    "Boxing"};
// Colour per station, indexed 0 to 7 by the trail band and the map signs but by id - 1 in the name
// plates and instruction cards, which number the stations from 1.
static const RGB kStationColors[8] = {hex(0xff6f91), hex(0xe8412f), hex(0x2f8fe8), hex(0x1fb5a8),
                                      hex(0x9b5de5), hex(0x43b649), hex(0xff8a1f), hex(0xd63a3a)};
// Station positions on the 320x480 map, with kPicY counted up from the bottom edge. The map
// painter turns it over with h - kPicY, so the first station at (105, 62) lands on picture row 480
// - 62 = 418.
static const int kPicX[8] = {105, 220, 63, 260, 145, 270, 64, 210};
static const int kPicY[8] = {62, 100, 180, 220, 290, 325, 370, 440};

// Declared ahead because registerTitle hands the function to add() before its body appears.
static void trailBand(cairo_t* cr, double w, double h);

// Picks the icon for station i, centred at (cx, cy) with scale s. The cases must keep the order of
// the station tables, and an index outside 0 to 7 draws nothing. The dumbbell is drawn a tenth
// larger than the scale asked for.
static void stationIcon(cairo_t* cr, int i, double cx, double cy, double s) {
    switch (i) {
        case 0:
            iconRope(cr, cx, cy, s);
            break;
        case 1:
            iconBarbell(cr, cx, cy, s);
            break;
        case 2:
            iconBike(cr, cx, cy, s);
            break;
        case 3:
            iconTrampoline(cr, cx, cy, s);
            break;
        case 4:
            iconDumbbell(cr, cx, cy, s * 1.1, -0.4);
            break;
        case 5:
            iconYoga(cr, cx, cy, s);
            break;
        case 6:
            iconChinup(cr, cx, cy, s);
            break;
        case 7:
            iconBoxing(cr, cx, cy, s);
            break;
    }
}

// ---------------------------------------------------------------- title
static void registerTitle() {
    // Painted from back to front: sky and ground, sun and clouds, then the trail, the trees over
    // it and the flowers last. Moving a step changes what covers what.
    add("", "bg.png", 320, 480, [](cairo_t* cr, double w, double h) {
        skyGround(cr, w, h, 300, hex(0x58c4ff), hex(0xc9f0ff), hex(0x8ddc55), hex(0x4fae3a));
        // In the top-left corner, clear of the sound button in the top-right one (on a
        // tablet's screen it stands 27 units lower on this picture than on a phone's) and
        // above the title's star (on a phone the picture is scaled 1.11 about its centre).
        sun(cr, 48, 50, 22);
        cloud(cr, 200, 78, 0.9);
        cloud(cr, 118, 32, 0.7);
        cloud(cr, 120, 250, 0.6);
        // winding trail
        cairo_move_to(cr, 150, h + 10);
        cairo_curve_to(cr, 60, 420, 280, 380, 170, 330);
        cairo_curve_to(cr, 110, 305, 190, 298, 210, 292);
        cairo_set_line_width(cr, 58);
        set(cr, hex(0xe9c98f));
        // The path is kept so that the same curve can be stroked again. The second stroke is 46
        // wide over the first one's 58, which leaves a darker border of 6 units on each side of
        // the trail.
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 46);
        set(cr, hex(0xf6dca8));
        cairo_stroke(cr);
        tree(cr, 30, 330, 1.1);
        tree(cr, 295, 320, 1.0);
        tree(cr, 250, 300, 0.6);
        tree(cr, 70, 302, 0.55);
        // The seed is a constant, so the scattered flowers do not depend on the time or on what
        // was drawn before.
        Rng r(7);
        for (int i = 0; i < 26; ++i) {
            double x = r.range(0, w), y = r.range(340, 478);
            // Leaves the strip between x 110 and 210 free of flowers, where the trail runs. Both
            // coordinates are taken from the generator before this test, so changing the strip's
            // width does not shift the flowers that remain; 26 is therefore the upper limit and
            // not the exact count.
            if (std::abs(x - 160) < 50) continue;
            RGB c[] = {pal::pink, pal::gold, pal::white, pal::purple};
            // Five petals, 3 units from the centre and 1.256 radians apart, which is a fifth of a
            // turn (72 degrees). The petal colour follows i, so a skipped flower still uses up its
            // turn in the colour cycle.
            for (int k = 0; k < 5; ++k) {
                circle(cr, x + 3 * std::cos(k * 1.256), y + 3 * std::sin(k * 1.256), 2.2);
                fillOnly(cr, c[i % 4]);
            }
            // The gold centre comes after the petals because their radius of 2.2 reaches in
            // towards the middle and would cover it.
            circle(cr, x, y, 1.6);
            fillOnly(cr, pal::gold);
        }
    });
    add("", "title.png", 280, 120, [](cairo_t* cr, double w, double h) {
        roundRect(cr, 20, 62, 240, 50, 22);
        fillStroke(cr, pal::green, 3);
        TextStyle a;
        a.size = 58;
        a.fill = pal::orange;
        a.outlineWidth = 4.5;
        a.maxWidth = w - 6;
        // drop shadow
        TextStyle sh = a;
        // The shadow is a copy of the finished style with just the fill changed, so size, outline
        // and width limit stay equal and the two words match in shape. It is drawn first, 2 right
        // and 3 down, and the orange word then covers most of it.
        sh.fill = pal::outline;
        text(cr, "Fitness", w / 2 + 2, 38 + 3, sh);
        text(cr, "Fitness", w / 2, 38, a);
        TextStyle b;
        b.size = 40;
        b.fill = pal::gold;
        b.outlineWidth = 3.5;
        text(cr, "Trail", w / 2, 87, b);
        star(cr, 30, 20, 12, 0.45);
        fillStroke(cr, pal::gold, 2);
        star(cr, 252, 24, 9, 0.45);
        fillStroke(cr, pal::pink, 2);
    });
    // The figures stand on the bottom edge of the layout; every other edge of
    // their pictures stays transparent so no limb ends in a straight cut.
    add("", "ren1.png", 130, 180, [](cairo_t* cr, double w, double h) {
        // Pose fields that are not set keep their defaults, here the feet, eyes and brows. At
        // scale 1.04 a man of about 150 units is some 156 tall, and with his feet at row 176 the
        // raised hand (y -142) comes to about row 28, well inside the picture.
        Pose p;
        p.rElbow = {52, -106};
        p.rHand = {44, -142};
        p.lElbow = {-50, -76};
        p.lHand = {-24, -60};  // resting on his belly
        p.mouth = MouthLaugh;
        const double s = 1.04;
        manAt(cr, w / 2 - 1, h - 4, s, p);
    });
    // The coach stands further back on the meadow: the portal badge owns the
    // lower right corner of the layout (its letters pop up to about 90 units),
    // so his feet are set 98 units above the picture's bottom edge, which lies
    // on the layout's bottom edge.
    add("", "ren2.png", 110, 250, [](cairo_t* cr, double w, double h) {
        const double feetY = h - 98, cx = w / 2 + 10, s = 0.85;
        // The ground shadow goes in before the coach so that his feet cover it. With h = 250 his
        // feet stand on row 152.
        ellipse(cr, cx, feetY - 2, 30, 5);
        fillOnly(cr, hex(0x2f7a2a), 0.3);
        cairo_save(cr);
        cairo_translate(cr, cx, feetY);
        // The negative x scale mirrors the coach left to right about the vertical line through cx.
        // It must follow the translate: the other way round, the shift to cx would be mirrored and
        // scaled too.
        cairo_scale(cr, -s, s);
        drawCoach(cr);
        cairo_restore(cr);
    });
    // Both button states carry one group name because they replace each other on a single sprite.
    // Here and in the other loops k is captured by value: the painter is stored and may run long
    // after the loop variable is gone.
    for (int k = 1; k <= 2; ++k)
        add(
            "", "start" + std::to_string(k) + ".png", 150, 60,
            [k](cairo_t* cr, double w, double h) {
                button(cr, w, h, pal::green, "PLAY", k == 2, 32);
            },
            "title/start");
    // Picture 1 is the blue button, 2 the same with the icon moved 3 down to go with the button's
    // changed state, and 3 is grey with the speaker's last argument false.
    for (int k = 1; k <= 3; ++k)
        add(
            "", "sound" + std::to_string(k) + ".png", 44, 44,
            [k](cairo_t* cr, double w, double h) {
                roundButton(cr, w, h, k == 3 ? pal::grey : pal::blue, k == 2);
                iconSpeaker(cr, w / 2, h / 2 - 1 + (k == 2 ? 3 : 0), 1.0, k != 3);
            },
            "title/sound");
    // The two names differ by a suffix and not by a number: k = 0 gives ui_start.png, k = 1 gives
    // ui_start1.png with a lighter face and a gold ring.
    for (int k = 0; k < 2; ++k)
        add(
            "", k ? "ui_start1.png" : "ui_start.png", 90, 90,
            [k](cairo_t* cr, double w, double h) {
                double r = 28;
                // A darker disc of the same radius, 2 units lower, shows below the face as a thin
                // edge and gives the badge its depth.
                circle(cr, w / 2, h / 2 + 2, r);
                fillOnly(cr, darker(pal::purple, 0.4));
                circle(cr, w / 2, h / 2, r);
                fillStroke(cr, k ? lighter(pal::purple, 0.3) : pal::purple, 2.5);
                circle(cr, w / 2, h / 2, r - 5);
                cairo_set_line_width(cr, 2);
                set(cr, k ? pal::gold : pal::white, 0.8);
                cairo_stroke(cr);
                // game pad
                roundRect(cr, w / 2 - 17, h / 2 - 8, 34, 18, 9);
                fillStroke(cr, pal::white, 2);
                // The cross of the game pad is two overlapping bars in one path, filled once. Both
                // are centred on (w/2 - 7.5, h/2) and run in the same direction, so cairo's
                // default winding rule fills the overlap as well instead of leaving a hole.
                cairo_rectangle(cr, w / 2 - 12, h / 2 - 1.5, 9, 3);
                cairo_rectangle(cr, w / 2 - 9, h / 2 - 4.5, 3, 9);
                fillOnly(cr, pal::outline);
                circle(cr, w / 2 + 8, h / 2 - 2, 2.2);
                fillOnly(cr, pal::red);
                circle(cr, w / 2 + 12, h / 2 + 2, 2.2);
                fillOnly(cr, pal::green);
            },
            "title/portal");
    // The string, the colour list and the loop count of 9 belong together: a longer word needs
    // more colours and a higher limit. Files are numbered from 1, so the first letter, M, becomes
    // 1.png in red.
    const char* letters = "MOREGAMES";
    const RGB cols[] = {pal::red,    pal::orange, pal::gold, pal::green, pal::blue,
                        pal::purple, pal::pink,   pal::red,  pal::orange};
    for (int i = 0; i < 9; ++i) {
        // The letter and its colour are copied into locals that the painter captures by value, so
        // it does not refer back to the colour array, which is gone when this function returns.
        char c = letters[i];
        RGB col = cols[i];
        add(
            "", "Qorvi/" + std::to_string(i + 1) + ".png", 16, 20,
            [c, col](cairo_t* cr, double w, double h) {
                TextStyle st;
                st.size = 19;
                st.fill = readableOn(col, pal::white);
                st.outline = pal::white;
                st.outlineWidth = 2;
                st.maxWidth = w;
                text(cr, std::string(1, c), w / 2, h / 2, st);
            },
            "title/qorvi");
    }
    // The band painter is given to add() directly, without a lambda, since it already has the
    // signature of DrawFn.
    add("", "ui_ad.png", 320, 50, trailBand);
}

// The band a phone shows its banner ad in (and the result's top bar); the desktop shows no
// ad, so it is the trail's own sign: the eight stations either side of the name.
static void trailBand(cairo_t* cr, double w, double h) {
    // Vertical positions follow from h, which lets one painter serve both the 50-high and the
    // 40-high picture. Horizontal positions are fixed numbers for a width of 320, so a different
    // width would need new ones.
    vgrad(cr, 0, 0, w, h, hex(0x8fdcff), hex(0x4fb3ea));
    // Slanted light stripes, 12 wide and 30 apart, each leaning 20 to the right at the top. The
    // first starts at -10 so that the pattern enters from beyond the left edge.
    for (int i = 0; i < 12; ++i) {
        cairo_move_to(cr, i * 30 - 10, h);
        cairo_line_to(cr, i * 30 + 10, 0);
        cairo_line_to(cr, i * 30 + 22, 0);
        cairo_line_to(cr, i * 30 + 2, h);
        cairo_close_path(cr);
        fillOnly(cr, pal::white, 0.12);
    }
    const double cy = h / 2 - 1;
    for (int i = 0; i < 8; ++i) {
        // Four icons stand on each side of the name plate, at 17, 44, 71, 98 and at 222, 249, 276,
        // 303, mirrored about the middle at 160. With a radius of 12.5 the inner ones end at 110.5
        // and begin at 209.5, which leaves 3.5 units to the plate (114 to 206) on either side.
        const double cx = i < 4 ? 17 + i * 27 : 222 + (i - 4) * 27;
        circle(cr, cx, cy, 12.5);
        fillStroke(cr, pal::white, 2, kStationColors[i]);
        stationIcon(cr, i, cx, cy, 0.36);
    }
    roundRect(cr, 114, cy - 14, 92, 28, 14);
    fillStroke(cr, hex(0xfff6e0), 2.5, pal::orange);
    TextStyle t;
    t.size = 15;
    t.fill = readableOn(pal::orange, hex(0xfff6e0));
    t.outline = pal::white;
    t.outlineWidth = 0;
    t.maxWidth = 84;
    text(cr, "FITNESS TRAIL", 160, cy, t);
    line(cr, 0, h - 1.5, w, h - 1.5, 3, pal::gold);
}

// ---------------------------------------------------------------- map
static void registerMap() {
    add("", "mapbg.png", 320, 480, [](cairo_t* cr, double w, double h) {
        vgrad(cr, 0, 0, w, h, hex(0x9be36a), hex(0x6cc64a));
        // Seeded with a constant like the title's flowers, but with another number, so the grass
        // has a layout of its own.
        Rng r(11);
        for (int i = 0; i < 140; ++i) {
            double x = r.range(0, w), y = r.range(0, h);
            // Each tuft is two short blades from one root, leaning 2 units left and right, which
            // makes a small V. They are drawn first, so water, trail and trees lie over them.
            line(cr, x, y, x - 2, y - 5, 1.3, hex(0x4e9e37), 0.6);
            line(cr, x, y, x + 2, y - 5, 1.3, hex(0x4e9e37), 0.6);
        }
        // pond and river
        ellipse(cr, 290, 120, 42, 26);
        fillStroke(cr, hex(0x5ec8f2), 3, hex(0x3a9cc7));
        ellipse(cr, 282, 114, 18, 6);
        fillOnly(cr, pal::white, 0.4);
        ellipse(cr, 20, 260, 36, 24);
        fillStroke(cr, hex(0x5ec8f2), 3, hex(0x3a9cc7));
        // trail through every station, in order
        double px[9], py[9];
        // The start inside the phone's view: the picture is scaled 1.11 about its centre,
        // which takes 18 units off each side.
        px[0] = 40;
        py[0] = h - 28;
        // Puts the start point and the eight stations into one list of nine, with the station
        // heights turned from bottom-up to top-down. The trail then needs no special case for its
        // first stretch.
        for (int i = 0; i < 8; ++i) {
            px[i + 1] = kPicX[i];
            py[i + 1] = h - kPicY[i];
        }
        // The same curve is built three times because cairo_stroke clears the path. Pass 0 is the
        // 26-wide edge, pass 1 the 20-wide surface, which leaves 3 units of edge on each side, and
        // pass 2 the dashed centre line.
        for (int pass = 0; pass < 3; ++pass) {
            cairo_move_to(cr, px[0], py[0]);
            for (int i = 1; i < 9; ++i) {
                // Every stretch ends exactly on a station, so the trail passes through all of
                // them; the control points only bend it. The first lies 10 above the previous
                // point, the second 12 below the halfway point. From the start (40, 452) to the
                // first station (105, 418) they are (40, 442) and (72.5, 447).
                double mx = (px[i - 1] + px[i]) / 2, my = (py[i - 1] + py[i]) / 2;
                cairo_curve_to(cr, px[i - 1], py[i - 1] - 10, mx, my + 12, px[i], py[i]);
            }
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            if (pass == 0) {
                cairo_set_line_width(cr, 26);
                set(cr, hex(0xcfa86a));
            } else if (pass == 1) {
                cairo_set_line_width(cr, 20);
                set(cr, hex(0xf3d9a4));
            } else {
                // Dashes of 6 with gaps of 9. The round caps set above add half the line width of
                // 3 at both ends, so what shows is about 9 on and 6 off.
                double dash[] = {6, 9};
                cairo_set_dash(cr, dash, 2, 0);
                cairo_set_line_width(cr, 3);
                set(cr, pal::white, 0.8);
            }
            cairo_stroke(cr);
            // The dash pattern is part of the context's state and outlives the stroke. Without
            // this reset the outlines drawn afterwards, such as the flag's, would be dashed too.
            cairo_set_dash(cr, nullptr, 0, 0);
        }
        // No tree in the top-left corner: the info panel covers it, and on tall
        // screens the background is scaled up so a trunk would show under the panel.
        const double tx[] = {300, 20, 170, 300, 25, 110, 300, 150, 260, 45, 200, 110};
        const double ty[] = {250, 140, 330, 470, 430, 110, 60, 470, 400, 380, 200, 225};
        // Reads tx and ty as pairs, so both lists need the same twelve entries. Unlike the station
        // heights, ty counts from the top of the picture.
        for (int i = 0; i < 12; ++i) tree(cr, tx[i], ty[i], 0.6);
        // start flag
        line(cr, 30, h - 14, 30, h - 58, 3, pal::outline);
        // The pennant hangs from the top 16 units of the pole, one unit to the right of the pole's
        // middle line. The pole stands 10 left of the trail's first point, so it marks the start
        // without standing in the middle of the path.
        cairo_move_to(cr, 31, h - 58);
        cairo_line_to(cr, 54, h - 50);
        cairo_line_to(cr, 31, h - 42);
        cairo_close_path(cr);
        fillStroke(cr, pal::red, 1.6);
    });
    // File name stems in station order; the index picks colour and icon as well. Each stem also
    // forms the group name of its three pictures, so a changed stem alters both the file names and
    // the group.
    const char* stems[8] = {"tiaosheng", "gangling", "zixingche", "bengchuang",
                            "yaling",    "yujia",    "dangang",   "quanji"};
    for (int i = 0; i < 8; ++i) {
        for (int k = 1; k <= 3; ++k) {
            Pic& p = add(
                "", std::string(stems[i]) + std::to_string(k) + ".png", 76, 64,
                [i, k](cairo_t* cr, double w, double h) {
                    // The glow fades from strong yellow at radius 10 to fully transparent at
                    // radius 32. The circle that is filled has radius 31, where the opacity is
                    // already down to about 0.04, so no hard edge shows. It is drawn first so that
                    // platform and sign stand in front.
                    if (k == 2) {
                        circle(cr, w / 2, h / 2 + 4, 31);
                        cairo_pattern_t* g =
                            cairo_pattern_create_radial(w / 2, h / 2 + 4, 10, w / 2, h / 2 + 4, 32);
                        cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.4, 0.9);
                        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.85, 0.1, 0);
                        cairo_set_source(cr, g);
                        cairo_fill(cr);
                        // The context holds its own reference to the pattern from cairo_set_source
                        // on, so ours can be dropped straight after the fill. Left out, each
                        // drawing would leak one pattern. The other gradients in these painters
                        // follow the same rule.
                        cairo_pattern_destroy(g);
                    }
                    // platform
                    ellipse(cr, w / 2, h - 12, 32, 9);
                    fillStroke(cr, hex(0xb7834a), 2);
                    ellipse(cr, w / 2, h - 15, 30, 8);
                    fillStroke(cr, k == 2 ? pal::gold : kStationColors[i], 2);
                    // sign board
                    roundRect(cr, w / 2 - 24, 4, 48, 40, 10);
                    fillStroke(cr, pal::white, 2.2, k == 2 ? hex(0xe08a00) : pal::outline);
                    stationIcon(cr, i, w / 2, 24, 0.72);
                    if (k == 2)
                        for (int s = 0; s < 3; ++s) {
                            // The stars go to (8, 8), (38, 48) and (68, 8): s % 2 drops the middle
                            // one by 40 so that they surround the sign.
                            star(cr, 8 + s * 30, 8 + (s % 2) * 40, 5, 0.4);
                            fillStroke(cr, pal::gold, 1.2);
                        }
                    if (k == 3) padlock(cr, w - 14, 40, 1.0);
                },
                std::string("map/") + stems[i]);
            // Picture 3 is painted in full colour with a padlock on top, and the flag asks for the
            // grey conversion afterwards, so the padlock turns grey with the rest. The flag is set
            // at once through the returned reference: pics() is a vector, and a reference to one
            // of its elements can go stale when the vector grows.
            if (k == 3) p.gray = true;
        }
    }
    // Gives anniu1.png, anniu1_1.png, anniu2.png and anniu2_1.png: the number selects grey or
    // orange, the _1 suffix the second button state. All four share one sprite and therefore one
    // group.
    for (int open = 1; open <= 2; ++open)
        for (int pr = 0; pr < 2; ++pr)
            add(
                "", "anniu" + std::to_string(open) + (pr ? "_1" : "") + ".png", 36, 36,
                [open, pr](cairo_t* cr, double w, double h) {
                    roundButton(cr, w, h, open == 2 ? pal::orange : pal::grey, pr == 1);
                },
                "map/levelbutton");
    GlyphStyle big;
    for (int i = 0; i < 8; ++i) {
        // File numbers start at 0 but the digits shown start at 1, so stageNum_0.png carries a 1
        // and stageNum_7.png an 8. The group name is given twice: once because the pictures
        // replace each other and once to keep all glyphs at one width.
        char c = char('1' + i);
        add(
            "", "stageNum_" + std::to_string(i) + ".png", 16, 20,
            [c, big](cairo_t* cr, double w, double h) { glyph(cr, w, h, c, big); }, "map/stageNum",
            "map/stageNum");
    }
    add("", "lvbar.png", 44, 14, [](cairo_t* cr, double w, double h) {
        roundRect(cr, 1, 1, w - 2, h - 2, 6);
        fillStroke(cr, hex(0x5b3a1e), 1.5, pal::white);
    });
    add("", "stagelv.png", 16, 11, [](cairo_t* cr, double w, double h) {
        TextStyle st;
        st.size = 11;
        st.fill = pal::white;
        st.outline = hex(0x3a2418);
        st.outlineWidth = 1;
        st.maxWidth = w;
        text(cr, "Lv", w / 2, h / 2, st);
    });
    GlyphStyle small;
    small.fill = pal::white;
    small.outlineFrac = 0.1;
    digitSet("", "stageLvNum_", 7, 10, small);
    add("", "touxiang.png", 170, 64, [](cairo_t* cr, double w, double h) {
        roundRect(cr, 2, 2, w - 4, h - 4, 16);
        fillStroke(cr, hex(0xfff4d6), 2.5, hex(0x8a5a2b));
        circle(cr, 32, 32, 26);
        fillStroke(cr, hex(0x9fe3ff), 2);
        cairo_save(cr);
        // The rim is 2 wide around radius 26, so its inner edge is at 25, and the clip has just
        // that radius: the head is cut off there and cannot paint over the rim. A clip can be
        // narrowed but not widened again, so it sits between save and restore.
        circle(cr, 32, 32, 25);
        cairo_clip(cr);
        drawHeadOnly(cr, 32, 38, 0.75, EyeOpen, MouthSmile, BrowNormal);
        cairo_restore(cr);
    });
    // the desktop window's icon
    add("", "icon.png", 128, 128, [](cairo_t* cr, double w, double h) {
        circle(cr, w / 2, h / 2, w / 2 - 3);
        fillStroke(cr, hex(0x9fe3ff), 5, hex(0x8a5a2b));
        cairo_save(cr);
        // Same method as the map's portrait. The rim is 5 wide around radius 61 and covers 58.5 to
        // 63.5, so it stays inside the 64 available, and the clip at 64 - 5.5 = 58.5 meets its
        // inner edge.
        circle(cr, w / 2, h / 2, w / 2 - 5.5);
        cairo_clip(cr);
        drawHeadOnly(cr, w / 2, h / 2 + 12, 1.9, EyeOpen, MouthSmile, BrowNormal);
        cairo_restore(cr);
    });
    add("", "renlv.png", 26, 14, [](cairo_t* cr, double w, double h) {
        TextStyle st;
        st.size = 14;
        // Dark orange with a light rim on the cream plate: orange on cream melts.
        st.fill = readableOn(pal::orange, hex(0xfff4d6));
        st.outline = pal::white;
        st.outlineWidth = 1.2;
        st.maxWidth = w;
        text(cr, "LV", w / 2, h / 2, st);
    });
    // The level number stands on 0.4 of the panel's height and the bar frame is
    // centred on 0.35 of it, only 3.2 units lower: the frame is 8 tall (its top
    // 0.8 under the number's foot) and the digits keep two transparent rows under
    // their ink, so number and bar stay apart.
    GlyphStyle lvd;
    lvd.fill = readableOn(pal::orange, hex(0xfff4d6));
    lvd.outline = pal::white;
    lvd.outlineFrac = 0.1;
    lvd.padBottom = 2;
    digitSet("", "renLvNum_", 10, 15, lvd);
    add("", "jingyantiao1.png", 100, 8, [](cairo_t* cr, double w, double h) {
        roundRect(cr, 1, 1, w - 2, h - 2, 3.5);
        fillStroke(cr, hex(0x6b4a2b), 1.5);
    });
    // At 96 by 4 this bar is the frame of 100 by 8 less 2 units on every side. A change to one
    // size calls for the same change to the other.
    add("", "jingyantiao2.png", 96, 4, [](cairo_t* cr, double w, double h) {
        roundRect(cr, 0, 0, w, h, 2);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.7, 1, 0.4);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.2, 0.7, 0.2);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    });
    // At scale 0.36 the man is about 54 units tall, which just fits the height of 56. One foot is
    // lifted by 4 units and set wide, so he appears to be walking.
    add("", "xman.png", 40, 56, [](cairo_t* cr, double w, double h) {
        Pose p;
        p.lFoot = {-22, -4};
        p.rFoot = {14, 0};
        p.lHand = {-44, -70};
        p.rHand = {50, -48};
        p.mouth = MouthLaugh;
        manAt(cr, w / 2, h - 1, 0.36, p);
    });
}

// ---------------------------------------------------------------- UICommon
static void reminderCard(cairo_t* cr, double w, double h, int id,
                         const std::vector<std::string>& lines,
                         const std::function<void(cairo_t*)>& illus) {
    // Stations are numbered from 1 here, so id must lie between 1 and 8; 0 or 9 would read outside
    // the colour table. All tints of the card are derived from this one colour.
    RGB c = kStationColors[id - 1];
    roundRect(cr, 4, 6, w - 8, h - 8, 22);
    fillOnly(cr, darker(c, 0.35));
    roundRect(cr, 4, 2, w - 8, h - 8, 22);
    fillStroke(cr, hex(0xfffdf5), 3, darker(c, 0.2));
    // illustration area
    roundRect(cr, 16, 14, w - 32, 176, 14);
    fillStroke(cr, lighter(c, 0.75), 2, lighter(c, 0.2));
    // The outline is built again because the fill and stroke before it used up the path. Clipping
    // comes before the translate, and after both the illustration has its own origin at the
    // frame's top-left corner. On a 300-wide card it has 268 by 176 units, so x = 134 is its
    // middle. The restore removes shift and clip before the text is drawn.
    cairo_save(cr);
    roundRect(cr, 16, 14, w - 32, 176, 14);
    cairo_clip(cr);
    cairo_translate(cr, 16, 14);
    illus(cr);
    cairo_restore(cr);
    TextStyle hd;
    hd.size = 22;
    hd.fill = readableOn(c, pal::white);
    hd.outlineWidth = 2;
    hd.outline = pal::white;
    text(cr, "How to play", w / 2, 206, hd);
    double y = 234;
    // The first letter decides the layout: a capital starts a new point with a bullet, anything
    // else continues the point above and moves up 6, so it follows after 24 units instead of 30.
    // Card 1 thus has its lines at 234, 258, 288 and 318. When lines are reworded or broken
    // elsewhere, a continuation must not begin with a capital. An empty string counts as a
    // continuation and is not indexed.
    for (const auto& s : lines) {
        if (!s.empty() &&
            std::isupper((unsigned char)s[0])) {  // continuation lines carry no bullet
            circle(cr, 26, y, 5);
            fillOnly(cr, c);
        } else {
            y -= 6;
        }
        TextStyle t;
        t.size = 15;
        t.fill = hex(0x3a2a20);
        t.outlineWidth = 0;
        t.maxWidth = w - 50;
        textLeft(cr, s, 38, y, t);
        y += 30;
    }
}

// (x, y) is the top-left of where the upright hand was framed when the cards were laid out; it
// stays upright with its fingertip where that framing put it, so every card looks as designed.
static void tapMark(cairo_t* cr, double x, double y) {
    handAt(cr, x + 11, y + 3, 0.85, true, true);
}

// Registers the UICommon folder: backgrounds, name plates, instruction cards, the in-game display,
// the game-over and pause parts and the success scene. Painters that differ in little more than
// text or colour come from small local lambdas, which are copied into the stored painters because
// the originals end with this function.
static void registerUiCommon() {
    const std::string U = "UICommon";
    add(U, "bg.png", 320, 480, [](cairo_t* cr, double w, double h) {
        softPattern(cr, w, h, hex(0x6ec6ff), pal::white, 3);
    });
    add(U, "bar.png", 320, 56, [](cairo_t* cr, double w, double h) {
        vgrad(cr, 0, 0, w, h - 6, hex(0xffb347), hex(0xff8a1f));
        for (int i = 0; i < 16; ++i) {
            cairo_move_to(cr, i * 24, 0);
            cairo_line_to(cr, i * 24 + 12, 0);
            cairo_line_to(cr, i * 24 - 4, h - 6);
            cairo_line_to(cr, i * 24 - 16, h - 6);
            cairo_close_path(cr);
            fillOnly(cr, pal::white, 0.12);
        }
        // The gradient and the stripes stop 6 units above the bottom, and this darker strip fills
        // the rest as the bar's lower edge.
        cairo_rectangle(cr, 0, h - 6, w, 6);
        fillOnly(cr, hex(0xc45f0a));
    });
    for (int i = 1; i <= 8; ++i)
        add(
            U, "name" + std::to_string(i) + ".png", 200, 40,
            [i](cairo_t* cr, double w, double h) {
                // The files run from name1.png to name8.png while the tables start at 0, hence i -
                // 1.
                plate(cr, w, h, kStationColors[i - 1], kStationNames[i - 1], 22);
            },
            "UICommon/name");
    // The reminder centres these 0.4 of their height below the top edge, so the
    // top tenth of the picture lies off screen: the button is drawn below a
    // transparent band a little taller than that.
    const int kCornerTop = 6, kCornerH = 48;
    // Makes a painter for one colour, arrow direction and state. The inner lambda copies these
    // arguments, which end when this call returns. It ignores the height it is given and uses the
    // two constants: the picture is 6 + 48 = 54 tall, a tenth of that is 5.4, and the clear band
    // of 6 covers it.
    auto cornerButton = [kCornerTop, kCornerH](RGB c, double arrowDeg, bool pressed) {
        return [=](cairo_t* cr, double w, double) {
            cairo_save(cr);
            cairo_translate(cr, 0, kCornerTop);
            button(cr, w, kCornerH, c, "", pressed);
            // The arrow moves down 3 units in the pressed state, as the icons on the round buttons
            // do, so that it stays in place on the button face.
            arrowShape(cr, w / 2, kCornerH / 2 - 3 + (pressed ? 3 : 0), 28, 20, arrowDeg);
            fillStroke(cr, pal::white, 2);
            cairo_restore(cr);
        };
    };
    for (int k = 1; k <= 2; ++k)
        add(U, "back" + std::to_string(k) + ".png", 56, kCornerTop + kCornerH,
            cornerButton(pal::blue, 180, k == 2), "UICommon/back");
    add(U, "next1.png", 56, kCornerTop + kCornerH, cornerButton(pal::green, 0, false));
    // instruction pages
    auto mini = [](cairo_t* cr, const std::string& dir, const std::string& name, double cx,
                   double cy, double s) {
        // Places a picture by its centre: half the scaled size is subtracted to get the top-left
        // corner that drawPicAt expects. The size is looked up when the card is drawn, so the
        // picture has to be registered by then but not when this lambda is made. A name that is
        // not found leaves a gap in the card.
        const Pic* p = findPic(dir, name);
        if (p) drawPicAt(cr, dir, name, cx - p->w * s / 2, cy - p->h * s / 2, s);
    };
    add(U, "reminder1.png", 300, 360, [mini](cairo_t* cr, double w, double h) {
        reminderCard(cr, w, h, 1,
                     {"Tap JUMP when the rope", "comes down to his feet.",
                      "Each rope cleared = 1 point.", "Miss it and he trips!"},
                     [mini](cairo_t* cr) {
                         // the man in the air over the rope at his feet, as in play (layout scale
                         // k)
                         const double k = 0.62, ox = 100 - 160 * k, oy = 166 + 50 * k;
                         // A point (x, y) of the game layout, with y counted upwards, maps to (ox
                         // + k * x, oy - k * y). With k = 0.62, ox is 0.8 and oy is 197, so layout
                         // x 160 falls on 100 and height 50 on 166. The man's top-left corner at
                         // (92, 266) comes to about (57.8, 32.1).
                         drawPicAt(cr, "RopeSkipping", "ren2.png", ox + k * (160 - 68),
                                   oy - k * (116 + 150), k);
                         cairo_save(cr);
                         cairo_translate(cr, ox, oy - 504 * k);
                         // A rope frame is 240 by 360 and stands for the whole 320 by 480 layout,
                         // a factor of 0.75. Dividing by it brings the frame to the scale of the
                         // man beside it, so rope and feet keep their distance. The translate
                         // above puts the frame's top edge at layout height 504.
                         cairo_scale(cr, k / 0.75, k / 0.75);
                         drawRopeFrame(cr, 17);
                         cairo_restore(cr);
                         mini(cr, "RopeSkipping", "jump1.png", 212, 128, 0.8);
                         tapMark(cr, 214, 118);
                         TextStyle t;
                         t.size = 30;
                         t.fill = pal::gold;
                         t.outlineWidth = 3;
                         text(cr, "+1", 212, 50, t);
                     });
    });
    add(U, "reminder2.png", 300, 360, [mini](cairo_t* cr, double w, double h) {
        reminderCard(cr, w, h, 2,
                     {"He keeps tipping over!", "Tap LEFT or RIGHT to keep", "the barbell level.",
                      "Stay up as long as you can!"},
                     [mini](cairo_t* cr) {
                         mini(cr, "Barbell", "body_2.png", 134, 92, 0.42);
                         cairo_save(cr);
                         // Turns the front picture by 0.18 radians, about 10 degrees clockwise,
                         // around the point (134, 106): move the pivot to the origin, rotate, move
                         // back. The picture's centre lies 14 units above the pivot, so it also
                         // swings sideways a little. body_2 was drawn before this and stays
                         // upright.
                         cairo_translate(cr, 134, 106);
                         cairo_rotate(cr, 0.18);
                         cairo_translate(cr, -134, -106);
                         mini(cr, "Barbell", "body_1.png", 134, 92, 0.42);
                         cairo_restore(cr);
                         mini(cr, "Barbell", "left_1.png", 36, 140, 0.6);
                         mini(cr, "Barbell", "right_1.png", 232, 140, 0.6);
                         tapMark(cr, 26, 132);
                     });
    });
    add(U, "reminder3.png", 300, 360, [mini](cairo_t* cr, double w, double h) {
        reminderCard(cr, w, h, 3,
                     {"Tap the LEFT and RIGHT", "pedals, one after the other.",
                      "Each push = 1 point.", "Pedal fast for 20 seconds!"},
                     [mini](cairo_t* cr) {
                         mini(cr, "RidingBike", "dongzuo1.png", 134, 80, 0.55);
                         mini(cr, "RidingBike", "anniur1.png", 50, 145, 0.5);
                         mini(cr, "RidingBike", "anjiul1.png", 218, 145, 0.5);
                         tapMark(cr, 48, 138);
                     });
    });
    add(U, "reminder4.png", 300, 360, [mini](cairo_t* cr, double w, double h) {
        reminderCard(cr, w, h, 4,
                     {"Tap JUMP to stop the arrow", "on the power bar.",
                      "Gold zone = PERFECT, 10 points!", "Too high: he bonks the roof!"},
                     [mini](cairo_t* cr) {
                         mini(cr, "Trampoline", "trampoline_1.png", 110, 150, 0.6);
                         mini(cr, "Trampoline", "ren2.png", 110, 80, 0.6);
                         mini(cr, "Trampoline", "powerbar3.png", 230, 88, 0.72);
                         // Drawn after the power bar and at the same x, so that the arrow lies on
                         // top of it.
                         mini(cr, "Trampoline", "jiantou.png", 230, 50, 0.8);
                         tapMark(cr, 250, 120);
                     });
    });
    add(U, "reminder5.png", 300, 360, [mini](cairo_t* cr, double w, double h) {
        reminderCard(cr, w, h, 5,
                     {"Tap LEFT and RIGHT in turn;", "lift exactly 43 times, then DONE.",
                      "Count along: the counter", "stops at 9. Fastest time wins!"},
                     [mini](cairo_t* cr) {
                         mini(cr, "Dumbbell", "dongzuo2.png", 134, 78, 0.55);
                         mini(cr, "Dumbbell", "anniul1.png", 48, 150, 0.5);
                         mini(cr, "Dumbbell", "anniur1.png", 220, 150, 0.5);
                         mini(cr, "Dumbbell", "done1.png", 134, 158, 0.5);
                         TextStyle t;
                         t.size = 26;
                         t.fill = readableOn(pal::purple, pal::outline);
                         text(cr, "43", 238, 40, t);
                     });
    });
    add(U, "reminder6.png", 300, 360, [mini](cairo_t* cr, double w, double h) {
        reminderCard(cr, w, h, 6,
                     {"Tilt your phone left and right", "to keep him up on one leg.",
                      "On a computer: hold \u2190 or \u2192.", "Don't let him lean too far!"},
                     [mini](cairo_t* cr) {
                         // his face and standing shoe are separate sprites in the game: put
                         // them on at the same fractions of his picture
                         const Pic* man = findPic("Yoga", "ren1.png");
                         // Top-left corner of the man on the card, worked out from the same centre
                         // and scale that mini uses in the next call. The separate parts are
                         // placed from this corner, so the centre (90, 92) has to be the same in
                         // both places.
                         const double ms = 0.6, mx = 90 - man->w * ms / 2,
                                      my = 92 - man->h * ms / 2;
                         mini(cr, "Yoga", "ren1.png", 90, 92, ms);
                         auto part = [&](const char* name, double fx, double fy) {
                             const Pic* p = findPic("Yoga", name);
                             // fx and fy say where the part's centre sits, as fractions of the
                             // man's picture, with fy counted up from the bottom; 1 - fy turns it
                             // over. The shoe's fy of 0 puts its centre on the bottom edge. The
                             // sizes are whole numbers, so the division by 2.0 keeps the half unit
                             // of an odd size.
                             drawPicAt(cr, "Yoga", name, mx + (fx * man->w - p->w / 2.0) * ms,
                                       my + ((1 - fy) * man->h - p->h / 2.0) * ms, ms);
                         };
                         part("shoes.png", 0.43, 0);
                         part("yanzhu.png", 0.4, 0.84);
                         part("yanzhu.png", 0.6, 0.84);
                         part("meimao1.png", 0.4, 0.89);
                         part("meimao2.png", 0.6, 0.89);
                         part("zui.png", 0.5, 0.75);
                         cairo_save(cr);
                         // Tilts the phone by 0.3 radians, about 17 degrees anticlockwise, around
                         // its own centre at (205, 92). The two pictures beside it are drawn after
                         // the restore and stay level.
                         cairo_translate(cr, 205, 92);
                         cairo_rotate(cr, -0.3);
                         cairo_translate(cr, -205, -92);
                         mini(cr, "Yoga", "iphone.png", 205, 92, 0.9);
                         cairo_restore(cr);
                         mini(cr, "Yoga", "lift.png", 160, 92, 0.7);
                         mini(cr, "Yoga", "right.png", 250, 92, 0.7);
                     });
    });
    add(U, "reminder7.png", 300, 360, [mini](cairo_t* cr, double w, double h) {
        reminderCard(cr, w, h, 7,
                     {"Drag the handle up to the top,", "then back down again.",
                      "Each pull to the top = 1 point.", "Keep going for 20 seconds!"},
                     [mini](cairo_t* cr) {
                         mini(cr, "Chinning", "ren2.png", 104, 88, 0.5);
                         mini(cr, "Chinning", "bar.png", 228, 88, 0.6);
                         mini(cr, "Chinning", "anniu.png", 228, 50, 0.6);
                         mini(cr, "Chinning", "zhizhen.png", 244, 70, 0.7);
                     });
    });
    add(U, "reminder8.png", 300, 360, [mini](cairo_t* cr, double w, double h) {
        reminderCard(cr, w, h, 8,
                     {"A sandbag pops out in one", "of three places. Punch the",
                      "button under it: 1 point!", "Wrong place = MISS."},
                     [mini](cairo_t* cr) {
                         mini(cr, "Boxing", "sd2_1.png", 134, 64, 0.42);
                         // The three buttons are at x 50, 134 and 218. The large picture stands at
                         // 134, over the middle one, and the hand is set there too, so the card
                         // shows the matching choice.
                         for (int i = 0; i < 3; ++i)
                             mini(cr, "Boxing", "an_1.png", 50 + i * 84, 150, 0.5);
                         tapMark(cr, 134, 140);
                     });
    });
    // HUD
    for (int k = 1; k <= 2; ++k)
        add(
            U, "zanting" + std::to_string(k) + ".png", 44, 44,
            [k](cairo_t* cr, double w, double h) {
                roundButton(cr, w, h, pal::orange, k == 2);
                double o = k == 2 ? 3 : 0;
                // Two bars, each 6 wide, with a gap of 4, equally far from the middle. The offset
                // o moves them down with the button in its second state.
                roundRect(cr, w / 2 - 8, h / 2 - 10 + o, 6, 18, 2);
                fillStroke(cr, pal::white, 1.5);
                roundRect(cr, w / 2 + 2, h / 2 - 10 + o, 6, 18, 2);
                fillStroke(cr, pal::white, 1.5);
            },
            "UICommon/zanting");
    add(U, "jishiqi.png", 84, 32, [](cairo_t* cr, double w, double h) {
        roundRect(cr, 1.5, 1.5, w - 3, h - 3, 10);
        fillStroke(cr, pal::white, 2.5, pal::orange);
    });
    GlyphStyle blk;
    blk.fill = hex(0x222222);
    // A light rim: the digits read on the timer's white box and on anything behind it.
    blk.outline = pal::white;
    blk.outlineFrac = 0.1;
    digitSet(U, "blackNum_", 12, 18, blk, "blackDian.png", "blackS.png");
    add(U, "time.png", 100, 36,
        [](cairo_t* cr, double w, double h) { plate(cr, w, h, pal::blue, "TIME", 22); });
    GlyphStyle tm;
    tm.fill = pal::white;
    tm.outline = hex(0x1d4f91);
    digitSet(U, "timeNum_", 20, 30, tm, "Timedian.png", "TimeS.png");
    add(U, "score.png", 80, 30,
        [](cairo_t* cr, double w, double h) { plate(cr, w, h, pal::green, "SCORE", 17); });
    GlyphStyle sc;
    sc.fill = pal::gold;
    digitSet(U, "scoreNum_", 20, 28, sc);
    // countdown: grows and fades over the man's face and the busy scene, so the picture
    // carries its own backing. An opaque plate with a dark rim and a white ring, and white
    // letters with a thick dark outline: the letters keep their contrast against the plate
    // at any opacity, and the plate hides what is behind it until late in the fade.
    auto badge = [](cairo_t* cr, double w, double h, RGB c, const std::string& s) {
        const RGB rim = darker(c, 0.72);
        const double r = h * 0.34;
        roundRect(cr, 3, 6, w - 6, h - 8, r);  // the plate's depth
        fillOnly(cr, rim);
        roundRect(cr, 3, 2, w - 6, h - 9, r);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 2, 0, h - 7);
        const RGB top = lighter(c, 0.3);
        cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
        cairo_pattern_add_color_stop_rgb(p, 1, c.r, c.g, c.b);
        cairo_set_source(cr, p);
        // The fill keeps the path so that the rim can be stroked around exactly the same plate.
        // The pattern may be released between the two steps because the context still refers to
        // it.
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        cairo_set_line_width(cr, 4);
        set(cr, rim);
        cairo_stroke(cr);
        // The ring runs 6 units inside the plate's edge at the left, right and top, and its corner
        // radius is smaller by the same 6, so the two curves stay parallel. On the 100-high badge
        // that is a radius of 34 outside and 28 inside.
        roundRect(cr, 9, 8, w - 18, h - 21, r - 6);
        cairo_set_line_width(cr, 2.5);
        set(cr, lighter(c, 0.65));
        cairo_stroke(cr);
        TextStyle t;
        t.size = h * 0.7;
        t.fill = pal::white;
        t.outline = rim;
        t.outlineWidth = 6.5;
        t.embolden = 1.5;
        t.maxWidth = w - 30;
        text(cr, s, w / 2, h / 2 - 1.5, t);
    };
    add(
        U, "ready.png", 200, 100,
        [badge](cairo_t* cr, double w, double h) { badge(cr, w, h, pal::orange, "READY?"); },
        "UICommon/readygo");
    add(
        U, "go.png", 200, 100,
        [badge](cairo_t* cr, double w, double h) { badge(cr, w, h, pal::green, "GO!"); },
        "UICommon/readygo");
    // game over
    add(U, "newpannel.png", 260, 220, [](cairo_t* cr, double w, double h) {
        // The same shape 6 units lower and partly transparent serves as the panel's shadow. It
        // goes in first, so only its lower part stays visible.
        roundRect(cr, 4, 10, w - 8, h - 12, 26);
        fillOnly(cr, hex(0x7a3e00), 0.6);
        roundRect(cr, 4, 4, w - 8, h - 12, 26);
        fillStroke(cr, hex(0xfff3c4), 4, hex(0xff8a1f));
        roundRect(cr, 14, 14, w - 28, h - 32, 18);
        cairo_set_line_width(cr, 2);
        double dash[] = {5, 5};
        cairo_set_dash(cr, dash, 2, 0);
        set(cr, hex(0xffb347));
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
    });
    add(U, "gameover.png", 200, 44, [](cairo_t* cr, double w, double h) {
        TextStyle t;
        t.size = 34;
        t.fill = readableOn(pal::red, pal::white);
        t.outline = pal::white;
        t.outlineWidth = 3;
        t.maxWidth = w;
        // Rounds end by the clock, by a fall or by the player's done: words that fit all.
        text(cr, "ALL DONE!", w / 2, h / 2, t);
    });
    add(U, "newzi.png", 220, 26, [](cairo_t* cr, double w, double h) {
        TextStyle t;
        t.size = 18;
        t.fill = hex(0x7a4a1a);
        t.outline = pal::white;
        t.outlineWidth = 1.5;
        // The line sits centred on the 260-wide panel, whose dashed border runs 14 in from
        // its edges: kept 12 in from each side of this picture, it clears the border by 18.
        t.maxWidth = w - 24;
        text(cr, "Great workout! See your result.", w / 2, h / 2, t);
    });
    for (int k = 1; k <= 2; ++k)
        add(
            U, "ok" + std::to_string(k) + ".png", 100, 44,
            [k](cairo_t* cr, double w, double h) {
                button(cr, w, h, pal::green, "OK", k == 2, 24);
            },
            "UICommon/ok");
    // pause
    add(U, "pause.png", 200, 60, [](cairo_t* cr, double w, double h) {
        TextStyle t;
        t.size = 44;
        t.fill = pal::gold;
        t.outlineWidth = 4;
        t.maxWidth = w;
        text(cr, "PAUSED", w / 2, h / 2, t);
    });
    // camera play: the player has left the picture
    add(U, "camera_step_back.png", 280, 110, [](cairo_t* cr, double w, double h) {
        TextStyle t;
        t.size = 32;
        t.fill = pal::gold;
        t.outlineWidth = 4;
        t.maxWidth = w;
        text(cr, "Step back into", w / 2, h * 0.3, t);
        text(cr, "the picture", w / 2, h * 0.72, t);
    });
    for (int k = 1; k <= 2; ++k) {
        add(
            U, "pause_re" + std::to_string(k) + ".png", 72, 72,
            [k](cairo_t* cr, double w, double h) {
                roundButton(cr, w, h, pal::green, k == 2);
                double o = k == 2 ? 3 : 0;
                // The triangle reaches 9 to the left but 15 to the right of the middle. Its centre
                // of mass then lies 1 unit left of the middle, so it looks centred on the button;
                // equal distances would make it look too far left.
                cairo_move_to(cr, w / 2 - 9, h / 2 - 14 + o);
                cairo_line_to(cr, w / 2 + 15, h / 2 - 1 + o);
                cairo_line_to(cr, w / 2 - 9, h / 2 + 12 + o);
                cairo_close_path(cr);
                fillStroke(cr, pal::white, 2);
            },
            "UICommon/pause_re");
        add(
            U, "pause_ex" + std::to_string(k) + ".png", 72, 72,
            [k](cairo_t* cr, double w, double h) {
                roundButton(cr, w, h, pal::red, k == 2);
                double o = k == 2 ? 3 : 0;
                // little map/home icon
                cairo_move_to(cr, w / 2 - 14, h / 2 - 1 + o);
                cairo_line_to(cr, w / 2, h / 2 - 15 + o);
                cairo_line_to(cr, w / 2 + 14, h / 2 - 1 + o);
                cairo_close_path(cr);
                fillStroke(cr, pal::white, 2);
                cairo_rectangle(cr, w / 2 - 9, h / 2 - 2 + o, 18, 14);
                fillStroke(cr, pal::white, 2);
                // The door has the button's own red, so it looks like an opening in the white
                // house. Its lower edge meets that of the walls, 12 below the middle. A new button
                // colour has to be used here as well.
                cairo_rectangle(cr, w / 2 - 3, h / 2 + 4 + o, 6, 8);
                fillOnly(cr, pal::red);
            },
            "UICommon/pause_ex");
    }
    // Returns a painter for a short caption. The text is copied into it because the string built
    // from the caller's literal is gone once the call is over.
    auto label = [](const std::string& s, RGB c) {
        return [s, c](cairo_t* cr, double w, double h) {
            TextStyle t;
            t.size = 18;
            t.fill = readableOn(c, pal::white);
            t.outline = pal::white;
            t.outlineWidth = 2.5;
            t.maxWidth = w;
            text(cr, s, w / 2, h / 2, t);
        };
    };
    add(U, "pause_resume.png", 80, 22, label("Resume", darker(pal::green, 0.2)));
    add(U, "pause_exit.png", 80, 22, label("Quit", darker(pal::red, 0.1)));
    // the desktop's own exit question, on the game-over panel with the pause buttons
    add(U, "exit_ask.png", 220, 64, [](cairo_t* cr, double w, double h) {
        TextStyle t;
        t.size = 24;
        t.fill = hex(0x7a3e00);
        // A light rim keeps the words readable on whatever panel they are put on.
        t.outline = pal::white;
        t.outlineWidth = 1.5;
        t.maxWidth = w - 8;
        text(cr, "Do you want to", w / 2, h * 0.28, t);
        text(cr, "quit the game?", w / 2, h * 0.72, t);
    });
    add(U, "exit_keep.png", 110, 22, label("Keep playing", darker(pal::green, 0.2)));
    // the ring round the button that Enter presses
    add(U, "exit_focus.png", 88, 88, [](cairo_t* cr, double w, double h) {
        cairo_arc(cr, w / 2, h / 2, w / 2 - 4, 0, 2 * M_PI);
        cairo_set_line_width(cr, 5);
        set(cr, pal::gold);
        // The ring is stroked twice along one path: 5 wide in gold, then a thin dark line down its
        // middle that keeps it visible on light backgrounds. The gold covers radius 37.5 to 42.5,
        // outside a 72-wide pause button, whose half width is 36, and inside the picture's 44.
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 1.5);
        set(cr, hex(0x7a3e00));
        cairo_stroke(cr);
    });
    // the result's top bar, where the phone's banner would be: the trail's sign as well
    add(U, "blackbar.png", 320, 40, trailBand);
    // success
    add(U, "Win_bg.png", 320, 480, [](cairo_t* cr, double w, double h) {
        cairo_pattern_t* g =
            cairo_pattern_create_radial(w / 2, h * 0.55, 20, w / 2, h * 0.55, h * 0.7);
        // The gradient ends at radius 336 around the point 264 units down. The farthest corner is
        // about 309 away, so the whole picture lies within the blend and no flat outer area
        // appears.
        cairo_pattern_add_color_stop_rgb(g, 0, 1, 0.95, 0.6);
        cairo_pattern_add_color_stop_rgb(g, 1, 1, 0.55, 0.25);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        // Sixteen wedges, each a sixteenth of pi wide and starting every eighth of pi, so rays and
        // gaps are equal at 11.25 degrees. Their length of 600 is well beyond the corners, so
        // their outer ends stay out of sight.
        for (int i = 0; i < 16; ++i) {
            double a0 = i * M_PI / 8, a1 = a0 + M_PI / 16;
            cairo_move_to(cr, w / 2, h * 0.55);
            cairo_line_to(cr, w / 2 + std::cos(a0) * 600, h * 0.55 + std::sin(a0) * 600);
            cairo_line_to(cr, w / 2 + std::cos(a1) * 600, h * 0.55 + std::sin(a1) * 600);
            cairo_close_path(cr);
            fillOnly(cr, pal::white, 0.18);
        }
        confetti(cr, w, h, 90, 5);
    });
    add(U, "Win_congra.png", 280, 80, [](cairo_t* cr, double w, double h) {
        TextStyle t;
        t.size = 36;
        t.fill = pal::gold;
        t.outline = readableOn(hex(0xb3261e), pal::gold);
        t.outlineWidth = 4;
        t.maxWidth = w - 4;
        text(cr, "Congratulations!", w / 2, 26, t);
        TextStyle s;
        s.size = 20;
        s.fill = pal::white;
        s.outline = readableOn(hex(0xb3261e), pal::white);
        s.outlineWidth = 2.5;
        text(cr, "You finished the whole trail!", w / 2, 62, s);
    });
    add(U, "Win_ren1.png", 240, 300, [](cairo_t* cr, double w, double h) {
        // The face parts sit at fractions of this picture (the success scene): mouth 0.68 fh,
        // brows 0.778 fh, so the man is drawn at scale 1.225 with his head centre
        // 13 units above the mouth; he stands on a winner's podium.
        Pose p;
        // Mouth and brows are left out because the success scene lays its own pictures over the
        // face. Drawing them here as well would show them double.
        p.eyes = EyeHappy;
        p.mouth = MouthNone;
        p.brows = BrowNone;
        p.lElbow = {-58, -110};
        p.lHand = {-50, -148};
        p.rElbow = {58, -110};
        p.rHand = {50, -148};
        p.lFoot = {-22, 0};
        p.rFoot = {22, 0};
        double s = 1.225;
        // Works upwards from the face, because that is what has to match the scene. For h = 300
        // the mouth is on row 96, the head centre 13 * 1.225 higher at about 80, and the feet 116
        // * 1.225 below that at about 222, 116 being the height of the head centre in man units. A
        // new scale therefore moves the feet and the podium but leaves the mouth in place.
        double headY = h - 0.68 * h - 13 * s;
        double feetY = headY + 116 * s;
        // The podium takes the space left under the feet and is drawn before the man, so he stands
        // in front of it. Its top lies 2 units above his soles, which hides any gap.
        roundRect(cr, 40, feetY - 2, 160, h - feetY, 6);
        fillStroke(cr, pal::gold, 2.5, hex(0xb07800));
        TextStyle t;
        t.size = 40;
        t.fill = pal::white;
        t.outline = readableOn(hex(0xb07800), pal::white);
        text(cr, "1", w / 2, feetY + (h - feetY) / 2, t);
        manAt(cr, w / 2, feetY, s, p);
        for (int i = 0; i < 4; ++i) {
            star(cr, 20 + i * 66, 30 + (i % 2) * 30, 8, 0.4);
            fillStroke(cr, pal::gold, 1.5);
        }
    });
    add(U, "Win_zui.png", 30, 16,
        [](cairo_t* cr, double w, double h) { drawMouth(cr, w / 2, h / 2 - 1, 1.45, MouthLaugh); });
    // The left and right brow are the same drawing with a different side argument. They share a
    // group, so a change to the size of one should be made to the other.
    add(
        U, "Win_meimaol.png", 20, 8,
        [](cairo_t* cr, double w, double h) {
            drawBrow(cr, w / 2, h / 2 + 1, 1.5, BrowRaised, -1);
        },
        "UICommon/winbrow");
    add(
        U, "Win_meimaor.png", 20, 8,
        [](cairo_t* cr, double w, double h) { drawBrow(cr, w / 2, h / 2 + 1, 1.5, BrowRaised, 1); },
        "UICommon/winbrow");
    for (int k = 1; k <= 2; ++k)
        add(
            U, "home" + std::to_string(k) + ".png", 120, 50,
            [k](cairo_t* cr, double w, double h) {
                button(cr, w, h, pal::blue, "MAP", k == 2, 26);
            },
            "UICommon/home");
    for (int k = 1; k <= 2; ++k)
        add(
            U, "shou" + std::to_string(k) + ".png", 80, 96,
            [k](cairo_t* cr, double w, double h) { hand(cr, w, h, k == 2); }, "UICommon/shou");
}

// ---------------------------------------------------------------- jiFenUi
static void registerJiFen() {
    const std::string J = "jiFenUi";
    add(J, "bg.png", 320, 480, [](cairo_t* cr, double w, double h) {
        softPattern(cr, w, h, hex(0xffb86b), hex(0xfff1c9), 9);
    });
    // Like the caption lambda in registerUiCommon, but with size and both colours free. The
    // outline grows with the text at 0.12 of its size, about 2.3 units for the titles at 19, so
    // small and large words look equally heavy.
    auto word = [](const std::string& s, double size, RGB fill, RGB outl) {
        return [s, size, fill, outl](cairo_t* cr, double w, double h) {
            TextStyle t;
            t.size = size;
            t.fill = fill;
            t.outline = outl;
            t.outlineWidth = size * 0.12;
            t.maxWidth = w - 2;
            text(cr, s, w / 2, h / 2, t);
        };
    };
    // The level plate. The game centres it at (112, 432) of the 320x480 layout, puts the
    // star at (170, 432) and the level number's digits from (182, 391) up and to the right:
    // the plate holds the word and, low on its right, the slot the number sits in. Its top
    // rows stay clear for the band above.
    add(J, "lv.png", 224, 88, [](cairo_t* cr, double w, double h) {
        // picture rows of layout y: row = h - (y - 388)
        const double top = h - (450 - 388), bottom = h - (400 - 388);
        // The picture is 224 by 88 and centred at (112, 432), so its left edge is layout x 0 and
        // its bottom edge layout y 388. Picture x is therefore layout x, and the plate runs from
        // row 26 to row 76. If the game moves the plate, 388 has to change everywhere in this
        // painter.
        roundRect(cr, 40, top + 3, w - 42, bottom - top, 15);
        fillOnly(cr, hex(0x8a4b10), 0.45);
        roundRect(cr, 40, top, w - 42, bottom - top, 15);
        fillStroke(cr, hex(0xfff6e0), 3, pal::orange);
        TextStyle t;
        t.size = 24;
        t.fill = pal::gold;
        t.outline = pal::outline;
        t.outlineWidth = 24 * 0.12;
        t.maxWidth = 120;
        text(cr, "LEVEL", 96, h - (433 - 388), t);
        // the number's tab: layout x 176..222, y 389..422, room for two digits
        roundRect(cr, 175, h - (422 - 388), 46, 32, 11);
        fillStroke(cr, pal::orange, 2.5, darker(pal::orange, 0.45));
    });
    add(J, "LvGang.png", 28, 28, [](cairo_t* cr, double w, double h) {
        star(cr, w / 2, h / 2 + 1, 13, 0.5);
        fillStroke(cr, pal::gold, 2);
    });
    GlyphStyle lv;
    lv.fill = pal::white;
    digitSet(J, "LvNum_", 18, 26, lv);
    add(J, "caloriebar.png", 280, 46, [](cairo_t* cr, double w, double h) {
        roundRect(cr, 2, 4, w - 4, h - 6, 18);
        fillOnly(cr, hex(0x8a4b10), 0.5);
        roundRect(cr, 2, 2, w - 4, h - 6, 18);
        fillStroke(cr, hex(0xfff6e0), 3, pal::orange);
        // flame icon
        cairo_move_to(cr, 20, 38);
        // The flame is a closed shape of two curves: from its foot at (20, 38) up the left side to
        // the tip at (20, 8), then down the right side back to the foot.
        cairo_curve_to(cr, 8, 32, 16, 18, 20, 8);
        cairo_curve_to(cr, 25, 18, 32, 26, 20, 38);
        fillStroke(cr, pal::orange, 1.6);
    });
    add(J, "calorie.png", 120, 16,
        word("CALORIES", 15, readableOn(pal::orange, pal::white), pal::white));
    add(J, "tbar.png", 230, 14, [](cairo_t* cr, double w, double h) {
        roundRect(cr, 1, 1, w - 2, h - 2, 6);
        fillStroke(cr, hex(0x6b4a2b), 2);
    });
    // The filling is 224 by 9 inside a frame of 230 by 14, which leaves 3 units at each end and
    // 2.5 above and below. The corner radius of 4.5 is half the height, so the ends are fully
    // round.
    add(J, "tbar1.png", 224, 9, [](cairo_t* cr, double w, double h) {
        roundRect(cr, 0, 0, w, h, 4.5);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
        cairo_pattern_add_color_stop_rgb(g, 0, 1, 0.85, 0.35);
        cairo_pattern_add_color_stop_rgb(g, 1, 1, 0.45, 0.1);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        roundRect(cr, 3, 1, w - 6, 3, 1.5);
        fillOnly(cr, pal::white, 0.4);
    });
    GlyphStyle cal;
    cal.fill = pal::white;
    cal.outlineFrac = 0.13;
    digitSet(J, "calorieNum_", 10, 14, cal);
    add(J, "caloriegang.png", 8, 14, word("/", 14, pal::white, pal::outline));
    for (int k = 1; k <= 2; ++k)
        add(
            J, "star" + std::to_string(k) + ".png", 56, 56,
            [k](cairo_t* cr, double w, double h) {
                star(cr, w / 2, h / 2 + 2, 25, 0.48);
                // Picture 1 is the gold star with a pale highlight shifted up and left; picture 2
                // has the same outline in dull grey-beige, so swapping them does not shift the
                // shape.
                if (k == 1) {
                    fillStroke(cr, pal::gold, 3, hex(0xc77700));
                    star(cr, w / 2 - 3, h / 2 - 2, 12, 0.48);
                    fillOnly(cr, pal::white, 0.35);
                } else {
                    fillStroke(cr, hex(0xd9d2c3), 3, hex(0x9a8f7a));
                }
            },
            "jiFenUi/star");
    add(J, "jbar.png", 240, 70, [](cairo_t* cr, double w, double h) {
        roundRect(cr, 2, 4, w - 4, h - 6, 16);
        fillOnly(cr, hex(0x1d4f91), 0.45);
        roundRect(cr, 2, 2, w - 4, h - 6, 16);
        fillStroke(cr, hex(0x4aa3ff), 3, hex(0x1d4f91));
    });
    // Five headings of the same size in one group, since they take turns on one sprite. The list
    // is a temporary that ends with the loop, which is fine because word() copies each text into
    // its painter.
    for (auto [n, s] :
         std::vector<std::pair<std::string, std::string>>{{"score.png", "SCORE"},
                                                          {"time.png", "TIME"},
                                                          {"bestscore.png", "BEST SCORE"},
                                                          {"shortesttime.png", "SHORTEST TIME"},
                                                          {"Longesttime.png", "LONGEST TIME"}})
        add(J, n, 160, 24, word(s, 19, pal::white, hex(0x1d4f91)), "jiFenUi/title");
    GlyphStyle sn;
    sn.fill = pal::gold;
    digitSet(J, "ScoreNum_", 18, 26, sn, "ScoreDian.png", "ScoreS.png");
    GlyphStyle bs;
    // White with a broad navy rim: pale blue with a thin one melted into the blue panel.
    bs.fill = pal::white;
    bs.outline = hex(0x10305c);
    bs.outlineFrac = 0.15;
    digitSet(J, "bestScore_", 16, 24, bs, "bestScoreDian.png", "bestScoreS.png");
    for (int k = 1; k <= 2; ++k)
        add(
            J, "done" + std::to_string(k) + ".png", 120, 48,
            [k](cairo_t* cr, double w, double h) {
                button(cr, w, h, pal::green, "DONE", k == 2, 26);
            },
            "jiFenUi/done");
    // failed scene
    add(J, "failed.png", 260, 70, [](cairo_t* cr, double w, double h) {
        TextStyle t;
        t.size = 42;
        t.fill = readableOn(pal::red, pal::white);
        t.outline = pal::white;
        t.outlineWidth = 4;
        t.maxWidth = w;
        text(cr, "Oh no! Failed", w / 2, h / 2, t);
    });
    for (int k = 1; k <= 2; ++k) {
        add(
            J, "re" + std::to_string(k) + ".png", 80, 80,
            [k](cairo_t* cr, double w, double h) {
                roundButton(cr, w, h, pal::green, k == 2);
                double o = k == 2 ? 3 : 0;
                // Starts a fresh sub-path, because cairo_arc otherwise joins a current point to
                // the start of the arc with a straight line.
                cairo_new_sub_path(cr);
                // Angles grow clockwise with y pointing down. The arc runs from -54 degrees at the
                // upper right, through the bottom and the left side, to the top at 270 degrees:
                // 324 degrees drawn and 36 left open. It ends at (w/2, h/2 - 16 + o), and the
                // arrow head is placed 4 units to the right of that point, in the gap. Changing
                // the radius or the end angle means moving the arrow as well.
                cairo_arc(cr, w / 2, h / 2 - 1 + o, 15, -M_PI * 0.3, M_PI * 1.5);
                cairo_set_line_width(cr, 7);
                set(cr, pal::white);
                cairo_stroke(cr);
                arrowShape(cr, w / 2 + 4, h / 2 - 16 + o, 14, 16, 0);
                fillOnly(cr, pal::white);
            },
            "jiFenUi/re");
        add(
            J, "ex" + std::to_string(k) + ".png", 80, 80,
            [k](cairo_t* cr, double w, double h) {
                roundButton(cr, w, h, pal::orange, k == 2);
                double o = k == 2 ? 3 : 0;
                cairo_move_to(cr, w / 2 - 16, h / 2 - 1 + o);
                cairo_line_to(cr, w / 2, h / 2 - 17 + o);
                cairo_line_to(cr, w / 2 + 16, h / 2 - 1 + o);
                cairo_close_path(cr);
                fillStroke(cr, pal::white, 2);
                // The house is a little larger than the one on the pause button and has no door.
                // Here too the walls overlap the foot of the roof by 1 unit.
                cairo_rectangle(cr, w / 2 - 10, h / 2 - 2 + o, 20, 15);
                fillStroke(cr, pal::white, 2);
            },
            "jiFenUi/ex");
    }
    add(J, "replay.png", 80, 22, [](cairo_t* cr, double w, double h) {
        TextStyle t;
        t.size = 18;
        t.fill = readableOn(pal::green, pal::white);
        t.outline = pal::white;
        t.outlineWidth = 2.5;
        text(cr, "Replay", w / 2, h / 2, t);
    });
    add(J, "exit.png", 80, 22, [](cairo_t* cr, double w, double h) {
        TextStyle t;
        t.size = 18;
        t.fill = readableOn(pal::orange, pal::white);
        t.outline = pal::white;
        t.outlineWidth = 2.5;
        text(cr, "Map", w / 2, h / 2, t);
    });
    add(J, "ren.png", 160, 190, [](cairo_t* cr, double w, double h) {
        // The right hand at (26, -112) is about 26 units from the head centre, inside the head's
        // radius of 30, so it rests against his head. At scale 1.2 he is some 180 units tall and
        // fits the 190 of the picture.
        Pose p;
        p.eyes = EyeSad;
        p.mouth = MouthSad;
        p.brows = BrowSad;
        p.sweat = true;
        p.lHand = {-46, -50};
        p.rElbow = {50, -80};
        p.rHand = {26, -112};
        manAt(cr, w / 2, h - 2, 1.2, p);
    });
}

// Entry point for all pictures above. It draws nothing, and since the instruction cards look up
// their pictures while being drawn, the game pictures they show may be registered before or after
// this call, as long as it is done before drawing begins.
void registerUi() {
    registerTitle();
    registerMap();
    registerUiCommon();
    registerJiFen();
}

}  // namespace ag
