// The family's pictures: the six faces a child can be, and the title's question.
#include "common.hpp"

namespace ag {

namespace {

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

void face(cairo_t* cr, double w, double h, const Face& f, bool pressed) {
    const double cx = w / 2, cy = h / 2, r = w / 2 - 3;
    circle(cr, cx, cy + 1.5, r);
    fillOnly(cr, darker(f.ring, 0.4));
    circle(cr, cx, cy, r);
    fillStroke(cr, pressed ? darker(f.ring, 0.25) : f.ring, 2.5);
    circle(cr, cx, cy, r - 5);
    fillStroke(cr, pressed ? hex(0xd9ecf5) : hex(0xeaf8ff), 1.5);
    cairo_save(cr);
    circle(cr, cx, cy, r - 5.5);
    cairo_clip(cr);
    drawHeadOnly(cr, cx, cy + 6, 0.74, f.eyes, f.mouth, f.brows);
    cairo_restore(cr);
    if (pressed) {
        circle(cr, cx, cy, r);
        fillOnly(cr, pal::black, 0.15);
    }
}

}  // namespace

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
        roundRect(cr, 3, 5, w - 6, h - 8, 22);
        fillOnly(cr, pal::outline, 0.25);
        roundRect(cr, 3, 3, w - 6, h - 8, 22);
        fillStroke(cr, hex(0xfff4d6), 3, hex(0x8a5a2b));
        roundRect(cr, 11, 11, w - 22, h - 24, 16);
        cairo_set_line_width(cr, 1.5);
        set(cr, hex(0xe8c98f));
        cairo_stroke(cr);
    });
    add("", "whoplaying.png", 240, 44, [](cairo_t* cr, double w, double h) {
        plate(cr, w, h, pal::orange, "Who is playing?", 24);
    });
}

}  // namespace ag
