// Shared drawing building blocks for the picture registrations.
#pragma once
#include "man.hpp"
#include "pack.hpp"

namespace ag {

// Glyph of a digit set: c in "0123456789.s+"
struct GlyphStyle {
    RGB fill = pal::white;
    RGB outline = pal::outline;
    double outlineFrac = 0.12;
    double sizeFrac = 1.0;
    double padBottom = 0;  // transparent rows under the glyph (phone units)
};
void glyph(cairo_t* cr, double w, double h, char c, GlyphStyle gs);
// Register a digit set: prefix+d+".png" for d 0..9, plus optional dot and s files.
void digitSet(const std::string& dir, const std::string& prefix, int w, int h, GlyphStyle gs,
              const std::string& dotName = "", const std::string& sName = "");

// Backgrounds
void skyGround(cairo_t* cr, double w, double h, double horizon, RGB skyTop, RGB skyBottom, RGB g1,
               RGB g2);
void gymRoom(cairo_t* cr, double w, double h, RGB wall, RGB floor, double floorY);
void confetti(cairo_t* cr, double w, double h, int n, unsigned seed);
void softPattern(cairo_t* cr, double w, double h, RGB base, RGB dots, unsigned seed);

// Man placed in a picture: translate to (x, y) feet point, scale s.
void manAt(cairo_t* cr, double x, double y, double s, const Pose& p);

// Icons
void iconRope(cairo_t* cr, double cx, double cy, double s);
void iconBarbell(cairo_t* cr, double cx, double cy, double s);
void iconBike(cairo_t* cr, double cx, double cy, double s);
void iconTrampoline(cairo_t* cr, double cx, double cy, double s);
void iconDumbbell(cairo_t* cr, double cx, double cy, double s, double rot = 0);
void iconYoga(cairo_t* cr, double cx, double cy, double s);
void iconChinup(cairo_t* cr, double cx, double cy, double s);
void iconBoxing(cairo_t* cr, double cx, double cy, double s);
void iconSpeaker(cairo_t* cr, double cx, double cy, double s, bool on);
void padlock(cairo_t* cr, double cx, double cy, double s);
void dumbbellBar(cairo_t* cr, double x0, double y0, double x1, double y1, double plateR);
void barbell(cairo_t* cr, double cx, double cy, double halfLen, double plateR);

void registerUi();
void registerGames();
void registerFamily();

}  // namespace ag
