// The fat man: one parametric figure drawn in every scene, so that face,
// colours and outfit stay the same everywhere.
// Man units: origin at the middle of his feet on the ground, y down, about
// 150 units tall (head top at -148).
#pragma once
#include "gfx.hpp"

namespace ag {

struct P2 {
    double x, y;
};

enum Eyes { EyeOpen, EyeHappy, EyeSqueeze, EyeDizzy, EyeSad, EyeNone, EyeWide };
enum Mouth { MouthSmile, MouthLaugh, MouthTeeth, MouthSad, MouthO, MouthNone, MouthFlat };
enum Brows { BrowNormal, BrowRaised, BrowStrain, BrowSad, BrowNone };

struct Pose {
    // arm: shoulder is fixed by the body; give elbow (optional: nan) and hand
    P2 lElbow{NAN, NAN}, lHand{-52, -56};
    P2 rElbow{NAN, NAN}, rHand{52, -56};
    // legs: hip fixed; knee optional; foot = sole middle
    P2 lKnee{NAN, NAN}, lFoot{-17, 0};
    P2 rKnee{NAN, NAN}, rFoot{17, 0};
    double lFootDir = -1, rFootDir = 1;  // toes direction
    Eyes eyes = EyeOpen;
    Mouth mouth = MouthSmile;
    Brows brows = BrowNormal;
    double pupilDx = 0, pupilDy = 0;
    bool drawHead = true, drawFace = true, drawUpper = true, drawLower = true, drawArms = true;
    bool sweat = false;
    double upperClipY = NAN;  // upper body drawn only above this y (barbell split)
    double lowerClipY = NAN;  // lower body drawn only below this y
    double headDy = 0;        // head bob
    double headScale = 1;     // about the head centre; the face scales with it
    bool handsFist = false;
    bool armsBehind = false;  // draw arms before body
    bool tuft = true;         // the hair tuft on top of his head
};

inline const P2 kHead{0, -116};
inline const double kHeadR = 30;
inline const P2 kBody{0, -62};
inline const double kBodyRx = 46, kBodyRy = 42;
inline const P2 kLShoulder{-34, -92}, kRShoulder{34, -92};
inline const P2 kLHip{-18, -30}, kRHip{18, -30};

void drawEye(cairo_t* cr, double cx, double cy, double s, Eyes e, int side, double pdx = 0,
             double pdy = 0);
void drawBrow(cairo_t* cr, double cx, double cy, double s, Brows b, int side);
void drawMouth(cairo_t* cr, double cx, double cy, double s, Mouth m);
void drawFatMan(cairo_t* cr, const Pose& p);
void drawHeadOnly(cairo_t* cr, double cx, double cy, double s, Eyes e, Mouth m, Brows b);
// The coach who stands beside him on the title.
void drawCoach(cairo_t* cr);

}  // namespace ag
