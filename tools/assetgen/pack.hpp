// The inventory of the pack: every picture with its folder, size and the
// size rules it takes part in.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gfx.hpp"

namespace ag {

using DrawFn = std::function<void(cairo_t*, double w, double h)>;

struct Pic {
    std::string dir;     // "" for the resource root, else the FTGames folder
    std::string name;    // file name, may contain a sub-folder ("Qorvi/1.png")
    int w = 0, h = 0;    // phone-set size (tablet set: twice)
    std::string same;    // pictures that replace each other on one sprite
    std::string digits;  // a digit set: every glyph of one width
    DrawFn draw;
    bool gray = false;  // post-process to grey (closed look)
};

std::vector<Pic>& pics();
Pic& add(const std::string& dir, const std::string& name, int w, int h, DrawFn draw,
         const std::string& same = "", const std::string& digits = "");
const Pic* findPic(const std::string& dir, const std::string& name);
// Draw another picture of the pack into the current context at (x, y) (top-left) with scale s.
void drawPicAt(cairo_t* cr, const std::string& dir, const std::string& name, double x, double y,
               double s);

void registerPictures();

// Rope frames: 37 frames of the rope-skipping sheet.
constexpr int kRopeFrames = 37;
constexpr int kRopeFrameW = 240, kRopeFrameH = 360;
void drawRopeFrame(cairo_t* cr, int k);  // draws in frame pixels

// Sounds
struct Sound {
    std::string name;
    std::string kind;  // "effect" or "music"
};
std::vector<Sound> soundList();
bool writeSounds(const std::string& outDir, const std::string& tmpDir);

}  // namespace ag
