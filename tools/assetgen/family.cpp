// The family's pictures: the six faces a child can be, and the title's question.
#include "common.hpp"

namespace ag {

namespace {

// What sets one child's button apart: the colour of the ring and the three features handed to
// drawHeadOnly. The rest of face() is the same for all six.
struct Face {
    RGB ring;
    Eyes eyes;
    Mouth mouth;
    Brows brows;
};

// Six faces the fat man makes, each on a colour of its own, so that a child can tell
// theirs at a glance without reading.
const Face kFaces[6] = {
    {hex(0x2f8fe8), EyeOpen, MouthSmile, BrowNormal},
    {hex(0xff6fa8), EyeHappy, MouthLaugh, BrowNormal},
    {hex(0x43b649), EyeWide, MouthO, BrowRaised},
    {hex(0xffc21a), EyeOpen, MouthTeeth, BrowNormal},
    {hex(0x9b5de5), EyeHappy, MouthSmile, BrowRaised},
    {hex(0xff8a1f), EyeSqueeze, MouthLaugh, BrowNormal},
};

// Paints from back to front: a dark disc 1.5 lower as the shadow, the coloured ring, the pale
// disc, the head, then the pressed shade. In a 64-unit picture the radius is 29, so the shadow
// ends at 32 + 1.5 + 29 = 62.5, still inside the picture.
void face(cairo_t* cr, double w, double h, const Face& f, bool pressed) {
    const double cx = w / 2, cy = h / 2, r = w / 2 - 3;
    circle(cr, cx, cy + 1.5, r);
    fillOnly(cr, darker(f.ring, 0.4));
    circle(cr, cx, cy, r);
    fillStroke(cr, pressed ? darker(f.ring, 0.25) : f.ring, 2.5);
    circle(cr, cx, cy, r - 5);
    fillStroke(cr, pressed ? hex(0xd9ecf5) : hex(0xeaf8ff), 1.5);
    cairo_save(cr);
    // The clip lies half a unit inside the pale disc's edge, so the head cannot paint over the
    // ring. It must be undone by cairo_restore before the pressed shade, which covers the full
    // radius.
    circle(cr, cx, cy, r - 5.5);
    cairo_clip(cr);
    drawHeadOnly(cr, cx, cy + 6, 0.74, f.eyes, f.mouth, f.brows);
    cairo_restore(cr);
    if (pressed) {
        circle(cr, cx, cy, r);
        fillOnly(cr, pal::black, 0.15);
    }
}

// card() and words() must share this colour: the word pictures are opaque rectangles, and with a
// different cream each would show as a box on its card.
const RGB kCardCream = hex(0xfff4d6);

// A line of the parent's pages: dark text on the cream of the card it sits on (painted in,
// so the words read the same wherever the card is).
void words(const std::string& name, int w, int h, const std::string& line, double size,
           RGB fill = hex(0x5a3a1e)) {
    // The text, size and colour are captured by copy, so the drawing does not depend on this
    // call's arguments. The inner w and h are the drawing's own parameters and hide the outer
    // ones.
    add("", name, w, h, [line, size, fill](cairo_t* cr, double w, double h) {
        cairo_rectangle(cr, 0, 0, w, h);
        fillOnly(cr, kCardCream);
        TextStyle st;
        st.size = size;
        st.fill = fill;
        st.outlineWidth = 0;
        st.maxWidth = w - 2;
        text(cr, line, w / 2, h / 2, st);
    });
}

// A button of the parent's pages: a plate with its words, and a darker one pressed.
void wordButton(const std::string& stem, int w, int h, RGB c, const std::string& label) {
    // Two files and one group come from the stem: "pok" gives pok1.png and pok2.png in
    // root:parent/pok. A stem that ends in a digit keeps it, so "psound0" gives psound01.png and
    // psound02.png.
    const std::string group = "root:parent/" + stem;
    add("", stem + "1.png", w, h,
        [c, label](cairo_t* cr, double w, double h) { plate(cr, w, h, c, label, h * 0.5); },
        group);
    add("", stem + "2.png", w, h,
        [c, label](cairo_t* cr, double w, double h) {
            // Size and label match the first picture and just the colour is darker, so the words
            // do not move when the button is pressed.
            plate(cr, w, h, darker(c, 0.25), label, h * 0.5);
        },
        group);
}

// The shadow is the card's own shape moved down by 2, so it shows along the bottom edge: at height
// 300 the card ends at 295 and the shadow at 297. The thin inner line runs 8 units inside the
// card's edge on all four sides.
void card(cairo_t* cr, double w, double h) {
    roundRect(cr, 3, 5, w - 6, h - 8, 22);
    fillOnly(cr, pal::outline, 0.25);
    roundRect(cr, 3, 3, w - 6, h - 8, 22);
    fillStroke(cr, kCardCream, 3, hex(0x8a5a2b));
    roundRect(cr, 11, 11, w - 22, h - 24, 16);
    cairo_set_line_width(cr, 1.5);
    set(cr, hex(0xe8c98f));
    cairo_stroke(cr);
}

// The index order fixes which icon each numbered picon file shows: 0 is the rope and picon1.png, 7
// is boxing and picon8.png. An index outside 0..6 falls to boxing, so a ninth station needs a case
// of its own.
void stationIconAt(cairo_t* cr, int i, double cx, double cy, double s) {
    switch (i) {
        case 0: iconRope(cr, cx, cy, s); break;
        case 1: iconBarbell(cr, cx, cy, s); break;
        case 2: iconBike(cr, cx, cy, s); break;
        case 3: iconTrampoline(cr, cx, cy, s); break;
        case 4: iconDumbbell(cr, cx, cy, s, -0.4); break;
        case 5: iconYoga(cr, cx, cy, s); break;
        case 6: iconChinup(cr, cx, cy, s); break;
        default: iconBoxing(cr, cx, cy, s); break;
    }
}

void registerParentPages() {
    // The grown-ups' way in, on the title: a padlock on a small round button.
    for (int k = 1; k <= 2; ++k) {
        add("", "parents" + std::to_string(k) + ".png", 40, 40,
            [k](cairo_t* cr, double w, double h) {
                roundButton(cr, w, h, hex(0x8a5a2b), k == 2);
                padlock(cr, w / 2, h / 2 + 1, 0.85);
            },
            "root:parent/parents");
    }
    add("", "gatecard.png", 280, 300, [](cairo_t* cr, double w, double h) { card(cr, w, h); });
    add("", "pagecard.png", 312, 470, [](cairo_t* cr, double w, double h) { card(cr, w, h); });
    add("", "gatetitle.png", 220, 40, [](cairo_t* cr, double w, double h) {
        plate(cr, w, h, hex(0x8a5a2b), "For grown-ups", 22);
    });
    words("gatehold.png", 240, 22, "Hold the button for 3 seconds", 17);
    words("gatesum.png", 240, 22, "Now tap the answer:", 17);
    words("gatenote1.png", 250, 16, "This is not a password.", 13, hex(0x6e5034));
    words("gatenote2.png", 250, 16, "It only keeps small children out.", 13, hex(0x6e5034));
    for (int k = 1; k <= 2; ++k) {
        add("", "gatebtn" + std::to_string(k) + ".png", 80, 80,
            [k](cairo_t* cr, double w, double h) {
                roundButton(cr, w, h, pal::orange, k == 2);
                handAt(cr, w / 2 - 2, h / 2 - 18, 1.3, k == 2, true);
            },
            "root:parent/gatebtn");
    }
    add("", "gatebar.png", 160, 14, [](cairo_t* cr, double w, double h) {
        roundRect(cr, 1, 1, w - 2, h - 2, h / 2 - 1);
        fillStroke(cr, hex(0xe8d9b8), 1.5, hex(0x8a5a2b));
    });
    // The filling is 4 units narrower and 4 lower than the 160 by 14 track, so when centred on it
    // the track's rim stays visible by 2 units all round.
    add("", "gatebar1.png", 156, 10, [](cairo_t* cr, double w, double h) {
        roundRect(cr, 0, 0, w, h, h / 2);
        fillOnly(cr, pal::green);
    });
    for (auto [name, sign] : {std::pair{"gplus.png", "+"}, std::pair{"geq.png", "="},
                              std::pair{"gask.png", "?"}}) {
        // Copied into a std::string so that the comparison with "+" below looks at the text; two
        // char pointers would compare addresses.
        const std::string s = sign;
        add("", name, 20, 28, [s](cairo_t* cr, double w, double h) {
            TextStyle st;
            st.size = s == "+" ? 34 : 24;
            st.fill = pal::orange;
            st.outlineWidth = 2.5;
            text(cr, s, w / 2, h / 2, st);
        });
    }
    // The label is empty: these plates carry no words of their own.
    wordButton("answer", 64, 44, pal::blue, "");

    // The parent's page.
    words("pminutes.png", 140, 18, "Active minutes", 15);
    words("pcalories.png", 140, 18, "Calories", 15);
    words("ptoday.png", 44, 14, "today", 12, hex(0x6e5034));
    words("pweek.png", 60, 14, "this week", 12, hex(0x6e5034));
    words("pstars.png", 200, 18, "Stars and bests", 15);
    words("plevel.png", 40, 16, "Level", 14);
    words("pcourse0.png", 110, 16, "not started", 13, hex(0x6e5034));
    words("pcourse1.png", 110, 16, "on the trail", 13, hex(0x6e5034));
    words("pcourse2.png", 110, 16, "trail completed!", 13, hex(0x2e7d32));
    words("punreadable.png", 280, 16, "The history could not be read.", 13, hex(0xc62828));
    words("pexported.png", 200, 14, "Saved as history.csv", 12, hex(0x2e7d32));
    words("plast.png", 200, 18, "Last rounds", 15);
    for (int k = 0; k <= 1; ++k) {
        // The loop counts from 0 but the files from 1: pbar1.png is blue and pbar2.png orange. The
        // pstar files below use k itself, so there 0 is the pale star and 1 the gold one.
        add("", "pbar" + std::to_string(k + 1) + ".png", 12, 60,
            [k](cairo_t* cr, double w, double h) {
                cairo_rectangle(cr, 1, 0, w - 2, h);
                fillOnly(cr, k == 0 ? pal::blue : pal::orange);
            },
            "root:parent/pbar");
    }
    for (int k = 0; k <= 1; ++k) {
        add("", "pstar" + std::to_string(k) + ".png", 12, 12,
            [k](cairo_t* cr, double w, double h) {
                star(cr, w / 2, h / 2 + 0.5, w / 2 - 0.5, 0.45);
                fillStroke(cr, k ? pal::gold : hex(0xe0d4bc), 1, hex(0x8a5a2b));
            },
            "root:parent/pstar");
    }
    for (int i = 0; i < 8; ++i) {
        add("", "picon" + std::to_string(i + 1) + ".png", 24, 24,
            [i](cairo_t* cr, double w, double h) {
                circle(cr, w / 2, h / 2, w / 2 - 1);
                fillStroke(cr, pal::white, 1.2, hex(0x8a5a2b));
                stationIconAt(cr, i, w / 2, h / 2, 0.3);
            },
            "root:parent/picon");
    }
    wordButton("psound1", 96, 26, pal::green, "Sound on");
    wordButton("psound0", 96, 26, pal::grey, "Sound off");
    for (int m : {0, 15, 30, 45, 60}) {
        // Zero stands for no limit and takes the grey plate. For 15 the label is "15 min a day"
        // and the files are plimit151.png and plimit152.png.
        wordButton("plimit" + std::to_string(m), 96, 26, m ? pal::purple : pal::grey,
                   m ? std::to_string(m) + " min a day" : "No limit");
    }
    wordButton("pgentle0", 96, 26, pal::blue, "As designed");
    wordButton("pgentle1", 96, 26, pal::pink, "Gentle");
    wordButton("pexport", 96, 26, pal::orange, "Export CSV");
    wordButton("padd", 96, 26, pal::green, "Add a child");

    // The end of a day's play, when the parent set a limit.
    add("", "breakcard.png", 280, 300, [](cairo_t* cr, double w, double h) {
        card(cr, w, h);
        cairo_save(cr);
        cairo_translate(cr, 0, 0);
        plate(cr, w, 50, pal::green, "Time for a break!", 26);
        cairo_restore(cr);
        Pose p;
        p.eyes = EyeHappy;
        p.mouth = MouthSmile;
        p.lElbow = {-50, -100};
        p.lHand = {-30, -140};
        p.rElbow = {50, -100};
        p.rHand = {30, -140};  // hands behind his head, resting
        // Pose points count from his feet, with y growing downwards, and are scaled by 0.8: the
        // hands at -140 land at 200 - 112 = 88, clear of the 50-unit title plate. His feet at 200
        // leave room for the two lines at 222 and 244.
        manAt(cr, w / 2, 200, 0.8, p);
        TextStyle st;
        st.size = 17;
        st.fill = hex(0x5a3a1e);
        st.outlineWidth = 0;
        st.maxWidth = w - 30;
        text(cr, "Well done today!", w / 2, 222, st);
        text(cr, "Let's play again tomorrow.", w / 2, 244, st);
    });
    wordButton("pok", 96, 30, pal::green, "OK");
}

}  // namespace

// Each face is registered twice, as face1.png and face1_2.png for the first, and differs just in
// the pressed flag.
void registerFamily() {
    for (int i = 0; i < 6; ++i) {
        const std::string stem = "face" + std::to_string(i + 1);
        const std::string group = "root:family/" + stem;
        const Face f = kFaces[i];
        add("", stem + ".png", 64, 64,
            [f](cairo_t* cr, double w, double h) { face(cr, w, h, f, false); }, group);
        add("", stem + "_2.png", 64, 64,
            [f](cairo_t* cr, double w, double h) { face(cr, w, h, f, true); }, group);
    }
    // The card the question and the faces sit on, over the title's meadow and figures.
    add("", "familycard.png", 280, 196, [](cairo_t* cr, double w, double h) {
        // The same outline numbers as in card(), written out again: a change to the look of one
        // must be repeated in the other, or the title's card and the parent's cards will differ.
        roundRect(cr, 3, 5, w - 6, h - 8, 22);
        fillOnly(cr, pal::outline, 0.25);
        roundRect(cr, 3, 3, w - 6, h - 8, 22);
        fillStroke(cr, kCardCream, 3, hex(0x8a5a2b));
        roundRect(cr, 11, 11, w - 22, h - 24, 16);
        cairo_set_line_width(cr, 1.5);
        set(cr, hex(0xe8c98f));
        cairo_stroke(cr);
    });
    add("", "whoplaying.png", 240, 44, [](cairo_t* cr, double w, double h) {
        plate(cr, w, h, pal::orange, "Who is playing?", 24);
    });
    registerParentPages();
}

}  // namespace ag
