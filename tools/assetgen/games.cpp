// Pictures of the eight mini-games and the rope frames.
#include "common.hpp"

namespace ag {

// ------------------------------------------------------------ rope skipping
// Rope man pictures: 136x150, anchor (0.5, 0) at (160, 96) on screen.
// His hands (rope handles) are at (68 +- 58, 75 from the bottom), i.e. at
// screen (160 +- 58, 171): the rope frames attach there.
static const double kRopeManW = 136, kRopeManH = 150, kRopeManS = 0.95;
// Used for the man's fists, his handles and the rope's ends alike. Changing either moves all three
// together in these pictures, but frames and man must then both be drawn anew.
static const double kHandHalf = 58, kHandUp = 75;

// The rope's ends stay where his standing hands are while he jumps up to kRopeJump; the
// handle reaches down that far below his fist, so the rope stays in his hands.
static const double kRopeJump = 20;
// Reaches from 10 above the fist to 4 + kRopeJump below it, 34 units in all. At the top of a
// 20-unit jump the rope's fixed end is 20 below the fist, still on the handle, which goes down 24.
static void ropeHandle(cairo_t* cr, double x, double y) {
    roundRect(cr, x - 3.5, y - 10, 7, 14 + kRopeJump, 3.5);
    fillStroke(cr, pal::orange, 1.6);
}

static Pose ropePose() {
    Pose p;
    // Divided by the scale that drawRopeMan applies later, so the fists land on whole picture
    // units: 58 / 0.95 = 61.05 here, and 61.05 * 0.95 = 58 on the picture, exactly where the
    // handle is drawn.
    p.lHand = {-kHandHalf / kRopeManS, -kHandUp / kRopeManS};
    p.rHand = {kHandHalf / kRopeManS, -kHandUp / kRopeManS};
    p.lElbow = {-50, -72};
    p.rElbow = {50, -72};
    p.handsFist = true;
    return p;
}

// Pose 0 stands, 1 is in the air, 2 has tripped. Poses 0 and 1 keep the arms of ropePose, since
// the handles are drawn at the same place for both; pose 2 sets its own arms and needs its own
// handle positions below.
static void drawRopeMan(cairo_t* cr, double w, double h, int pose) {
    Pose p = ropePose();
    if (pose == 1) {  // in the air: knees up
        p.lKnee = {-26, -22};
        p.lFoot = {-20, -8};
        p.rKnee = {26, -22};
        p.rFoot = {20, -8};
        p.mouth = MouthLaugh;
        p.eyes = EyeHappy;
    }
    if (pose == 2) {  // tripped: sitting on the ground, dizzy
        p.lKnee = {-40, -8};
        p.lFoot = {-56, 0};
        p.rKnee = {40, -8};
        p.rFoot = {56, 0};
        p.eyes = EyeDizzy;
        p.mouth = MouthO;
        p.brows = BrowSad;
        p.lElbow = {-52, -48};
        p.lHand = {-60, -24};
        p.rElbow = {52, -48};
        p.rHand = {60, -24};
    }
    cairo_save(cr);
    // The two translations come before the scale, so they count in picture units. For the tripped
    // man they add up to h + 14 - 16 = h - 2; the other poses have their origin on the bottom
    // edge.
    cairo_translate(cr, w / 2, h - (pose == 2 ? -14 : 0));
    if (pose == 2) cairo_translate(cr, 0, -16);
    cairo_scale(cr, kRopeManS, kRopeManS);
    drawFatMan(cr, p);
    cairo_restore(cr);
    if (pose != 2) {
        ropeHandle(cr, w / 2 - kHandHalf, h - kHandUp);
        ropeHandle(cr, w / 2 + kHandHalf, h - kHandUp);
    } else {
        // 57 is the tripped pose's hand distance, 60, times the scale 0.95. If that pose's hands
        // move, these handles and the ends of the tangled rope below must follow.
        ropeHandle(cr, w / 2 - 57, h - 39);
        ropeHandle(cr, w / 2 + 57, h - 39);
        // the rope tangled around his feet
        cairo_move_to(cr, w / 2 - 57, h - 32);
        // The control points lie 2 units under the picture, but a curve of this kind does not
        // reach them: its middle is at h - 32/4 + 2 * 3/4 = h - 6.5, so the rope stays in view.
        cairo_curve_to(cr, w / 2 - 50, h + 2, w / 2 + 50, h + 2, w / 2 + 57, h - 32);
        cairo_set_line_width(cr, 3);
        set(cr, hex(0xff3f7f));
        cairo_stroke(cr);
        for (int i = 0; i < 3; ++i) {
            star(cr, w / 2 - 24 + i * 24, 14 + (i % 2) * 6, 6, 0.45);
            fillStroke(cr, pal::gold, 1.2);
        }
    }
}

// One rope position k of 37: phi = pi + (k - 18) * 2pi/37 (pi: under his feet,
// 0: over his head; front for sin(phi) > 0).
static void ropeCurve(cairo_t* cr, double phi, double alpha, double widthScale) {
    // Works in screen units, then converts to frame pixels. toFrame also turns the y axis over:
    // screen y grows upwards and cairo's downwards, and screen y 24 falls on the frame's bottom
    // edge.
    const double fs = kRopeFrameW / 320.0;  // frame pixels per screen unit (0.75)
    // With hands at 96 + 75 = 171 and a reach of 81, the loop's lowest point is 171 - 81 = 90,
    // which is 6 units under the feet line at 96. A smaller R would draw the rope through his
    // feet.
    const double A = kHandHalf, R = 81, yh = 96 + kHandUp;
    auto toFrame = [&](double sx, double sy) { return P2{sx * fs, kRopeFrameH - (sy - 24) * fs}; };
    const int N = 48;
    std::vector<P2> pts;
    std::vector<double> depth;
    // th runs from one hand to the other, with both ends included: 49 points for 48 segments. At
    // both ends sin(th) is 0, so v and z vanish and the rope stays at 160 - 58 and 160 + 58
    // whatever phi is.
    for (int i = 0; i <= N; ++i) {
        double th = M_PI * i / N;
        double u = -A * std::cos(th) * (1 + 0.22 * std::sin(th));
        double v = R * std::sin(th);
        // Depth, positive towards the viewer. It widens the near half by up to 12% (z = R gives
        // persp 1.12) and shrinks the far half as much, and the 0.04 * z term below lowers the
        // near rope by up to 3.24 units.
        double z = v * std::sin(phi);
        double persp = 1 + 0.12 * z / R;
        pts.push_back(toFrame(160 + u * persp, yh + v * std::cos(phi) * persp - 0.04 * z));
        depth.push_back(z / R);
    }
    // The whole dark rim goes first and the coloured rope second. Done segment by segment in one
    // pass, each new rim would cut across the colour of the segment before it.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < N; ++i) {
            double d = (depth[i] + depth[i + 1]) / 2;
            // d is the segment's mean depth from -1 to 1, so the line is 3.7 wide at the nearest
            // point and 1.5 at the farthest, times widthScale. The mix weight below runs from 0 in
            // front to 1 behind.
            double wdt = (2.6 + 1.1 * d) * widthScale;
            cairo_move_to(cr, pts[i].x, pts[i].y);
            cairo_line_to(cr, pts[i + 1].x, pts[i + 1].y);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_width(cr, pass == 0 ? wdt + 2 : wdt);
            if (pass == 0)
                set(cr, hex(0x8a1240), alpha);
            else
                set(cr, mix(hex(0xff4f8b), hex(0xc2185b), 0.5 - 0.5 * d), alpha);
            cairo_stroke(cr);
        }
    }
}

// Frame 18 has the rope under his feet. With 37 frames a step is 9.73 degrees, so frame 0 lies at
// 4.9 and frame 36 at 355.1 degrees: these two are again one step apart, and the turn closes
// without a repeated picture.
void drawRopeFrame(cairo_t* cr, int k) {
    const double step = 2 * M_PI / kRopeFrames;
    double phi = M_PI + (k - 18) * step;
    cairo_push_group(cr);
    // motion trail (where the rope just was), then the rope itself
    ropeCurve(cr, phi - step * 0.66, 0.18, 0.8);
    // The fainter copies lag behind by two thirds and one third of a step, and are painted oldest
    // first so that the full rope covers them. They trail correctly while the frames are played
    // with k rising.
    ropeCurve(cr, phi - step * 0.33, 0.35, 0.9);
    ropeCurve(cr, phi, 1.0, 1.0);
    // The frames behind him are whole: the game draws them behind the man, so his body
    // hides what it should at any height of his jump. (A cut-out of the standing man
    // broke the rope into pieces once he was in the air.)
    cairo_pop_group_to_source(cr);
    // Puts the finished group onto the picture in one go; without this step nothing drawn since
    // cairo_push_group would appear.
    cairo_paint(cr);
}

static void registerRope() {
    const std::string D = "RopeSkipping";
    add(D, "bg.png", 320, 480, [](cairo_t* cr, double w, double h) {
        skyGround(cr, w, h, 250, hex(0x6fcfff), hex(0xd7f4ff), hex(0x8fdc5a), hex(0x55b23c));
        sun(cr, 262, 196, 18);
        cloud(cr, 200, 160, 0.8);
        cloud(cr, 120, 120, 0.6);
        tree(cr, 28, 262, 1.0);
        tree(cr, 290, 270, 1.2);
        // playground mat under the man (feet at 96 from the bottom)
        ellipse(cr, 160, h - 92, 110, 26);
        fillStroke(cr, hex(0xff9f6b), 3, hex(0xd9653a));
        ellipse(cr, 160, h - 92, 84, 18);
        cairo_set_line_width(cr, 2);
        set(cr, pal::white, 0.7);
        cairo_stroke(cr);
        // fence
        for (int i = 0; i < 17; ++i) {
            roundRect(cr, i * 20 + 2, 236, 10, 34, 4);
            fillStroke(cr, pal::white, 1.5, hex(0xb0a090));
        }
        cairo_rectangle(cr, 0, 246, w, 5);
        fillOnly(cr, pal::white);
    });
    for (int k = 0; k < 3; ++k) {
        // The order must match drawRopeMan's pose numbers: index 2, the tripped man, is
        // ren1_1.png. The three share one size, so they can replace each other without a shift of
        // the anchor.
        static const char* names[3] = {"ren1.png", "ren2.png", "ren1_1.png"};
        add(
            D, names[k], int(kRopeManW), int(kRopeManH),
            [k](cairo_t* cr, double w, double h) { drawRopeMan(cr, w, h, k); }, "RopeSkipping/man");
    }
    for (int k = 1; k <= 2; ++k)
        add(
            D, "jump" + std::to_string(k) + ".png", 120, 60,
            [k](cairo_t* cr, double w, double h) {
                button(cr, w, h, pal::orange, "JUMP!", k == 2, 30);
            },
            "RopeSkipping/jump");
}

// ------------------------------------------------------------ barbell
// body pictures 320x400; the man at scale 1.6 with his head centre at image
// pixel (157, 299.5) from the bottom-left; both halves turn about (157, 183.5).
static const double kBbS = 1.6, kBbCx = 157, kBbFeetUp = 299.5 - 116 * 1.6;

// A half dial whose limit is the angle in degrees, either side of upright, where red begins. A
// limit of 20 gives green from -10 to 10, gold out to 20 and red out to 90; the yoga dial passes
// 42 and gets green up to 21.
static void balanceDial(cairo_t* cr, double w, double h, double limit) {
    // The pivot sits a quarter of the height above the bottom, at y 60 in an 80-unit picture. The
    // needle picture duichengbiao2.png uses the same fraction and height, so the two pivots line
    // up.
    double px = w / 2, py = h - 0.25 * h, R = 56;
    cairo_new_sub_path(cr);
    cairo_arc(cr, px, py, R + 8, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    fillStroke(cr, pal::white, 2.5);
    auto seg = [&](double a0, double a1, RGB c) {
        cairo_new_sub_path(cr);
        // Zero degrees means straight up, hence the quarter turn subtracted from each angle. The
        // outer arc runs forwards and the inner one, 12 units in, runs back, so closing the path
        // gives a band and not a wedge.
        cairo_arc(cr, px, py, R, -M_PI / 2 + a0 * M_PI / 180, -M_PI / 2 + a1 * M_PI / 180);
        cairo_arc_negative(cr, px, py, R - 12, -M_PI / 2 + a1 * M_PI / 180,
                           -M_PI / 2 + a0 * M_PI / 180);
        cairo_close_path(cr);
        fillOnly(cr, c);
    };
    seg(-90, -limit, pal::red);
    seg(-limit, -limit * 0.5, pal::gold);
    seg(-limit * 0.5, limit * 0.5, pal::green);
    seg(limit * 0.5, limit, pal::gold);
    seg(limit, 90, pal::red);
    // Nine ticks, 20 degrees apart, from -80 to 80. They end at radius 42, just inside the
    // coloured band, whose inner edge is at 44.
    for (int i = -4; i <= 4; ++i) {
        double a = -M_PI / 2 + i * M_PI / 9;
        line(cr, px + std::cos(a) * (R - 14), py + std::sin(a) * (R - 14),
             px + std::cos(a) * (R - 20), py + std::sin(a) * (R - 20), 1.5, pal::outline);
    }
    roundRect(cr, 4, py, w - 8, h - py - 2, 6);
    fillStroke(cr, hex(0x5b6470), 2);
}

static void registerBarbell() {
    const std::string D = "Barbell";
    add(D, "bg.png", 320, 480, [](cairo_t* cr, double w, double h) {
        gymRoom(cr, w, h, hex(0xffcf8a), hex(0xc98a4b), 380);
        // weight rack
        for (int i = 0; i < 3; ++i) {
            circle(cr, 30 + i * 18, 360, 12);
            fillStroke(cr, i % 2 ? pal::blue : pal::red, 2);
        }
        roundRect(cr, 250, 320, 50, 60, 4);
        fillStroke(cr, hex(0x8a8f96), 2);
    });
    // One pose for both halves of the body. Each drawing takes its own and switches off the half
    // it does not want, so arms, legs and waist agree where the two pictures overlap.
    auto bodyPose = []() {
        Pose p;
        p.drawFace = false;
        p.lElbow = {-64, -128};
        p.lHand = {-50, -168};
        p.rElbow = {64, -128};
        p.rHand = {50, -168};
        p.handsFist = true;
        p.lFoot = {-24, 0};
        p.rFoot = {24, 0};
        return p;
    };
    add(
        D, "body_1.png", 320, 400,
        [bodyPose](cairo_t* cr, double w, double h) {
            Pose p = bodyPose();
            p.drawLower = false;
            // Turns the pivot's height into the man's own units: (113.9 - 183.5) / 1.6 = -43.5,
            // measured from his feet. The added 12 units are 19.2 pixels of overlap, so that no
            // gap opens at the waist when the halves turn apart.
            p.upperClipY = (h - 183.5 - (h - kBbFeetUp)) / kBbS + 12;  // a little below the pivot
            double feetY = h - kBbFeetUp;
            // The bar lies at the height of the fists: 168 is the y of both hands in bodyPose,
            // scaled like the man. It is drawn before him so that his fists close over it; if the
            // hands move, this number must too.
            barbell(cr, kBbCx, feetY - 168 * kBbS, 150, 28);
            manAt(cr, kBbCx, feetY, kBbS, p);
        },
        "Barbell/body");
    add(
        D, "body_2.png", 320, 400,
        [bodyPose](cairo_t* cr, double w, double h) {
            Pose p = bodyPose();
            p.drawUpper = false;
            // The same centre, feet line and scale as in body_1.png. Both pictures are 320 by 400,
            // so laid on top of each other they make up one man.
            manAt(cr, kBbCx, h - kBbFeetUp, kBbS, p);
        },
        "Barbell/body");
    for (int side = 0; side < 2; ++side) {
        std::string sn = side ? "right" : "left";
        int sd = side ? 1 : -1;
        for (int k = 1; k <= 3; ++k) {
            Eyes e = k == 1 ? EyeOpen : (k == 2 ? EyeSqueeze : EyeHappy);
            add(
                D, "eye_" + sn + "_" + std::to_string(k) + ".png", 22, 16,
                [e, sd, k](cairo_t* cr, double w, double h) {
                    // State 1 is a bare white without a pupil, because the pupil is a picture of
                    // its own, eyeball.png. States 2 and 3 are complete drawn eyes, squeezed and
                    // happy.
                    if (k == 1) {
                        ellipse(cr, w / 2, h / 2, 9.5, 6.8);
                        fillStroke(cr, pal::white, 1.8);
                    } else {
                        drawEye(cr, w / 2, h / 2, 1.5, e, sd);
                    }
                },
                "Barbell/eye_" + sn);
        }
        for (int k = 1; k <= 2; ++k)
            add(
                D, "brow_" + sn + "_" + std::to_string(k) + ".png", 22, 8,
                [sd, k](cairo_t* cr, double w, double h) {
                    // sd is -1 for the left side and 1 for the right and mirrors the brow. Picture
                    // 1 is the calm brow and 2 the strained one, in the same numbering on both
                    // sides.
                    drawBrow(cr, w / 2, h / 2 + 1.5, 1.6, k == 1 ? BrowNormal : BrowStrain, sd);
                },
                "Barbell/brow_" + sn);
    }
    add(D, "eyeball.png", 8, 8, [](cairo_t* cr, double w, double h) {
        circle(cr, w / 2, h / 2, 3.8);
        fillOnly(cr, pal::black);
        circle(cr, w / 2 - 1.2, h / 2 - 1.2, 1.2);
        fillOnly(cr, pal::white);
    });
    add(
        D, "mouth_1.png", 32, 14,
        [](cairo_t* cr, double w, double h) { drawMouth(cr, w / 2, h / 2, 1.6, MouthFlat); },
        "Barbell/mouth");
    add(
        D, "mouth_2.png", 32, 14,
        [](cairo_t* cr, double w, double h) { drawMouth(cr, w / 2, h / 2, 1.5, MouthTeeth); },
        "Barbell/mouth");
    add(D, "duichengbiao.png", 160, 80,
        [](cairo_t* cr, double w, double h) { balanceDial(cr, w, h, 20); });
    for (int side = 0; side < 2; ++side)
        for (int k = 1; k <= 2; ++k)
            add(
                D, std::string(side ? "right_" : "left_") + std::to_string(k) + ".png", 64, 64,
                [side, k](cairo_t* cr, double w, double h) {
                    roundButton(cr, w, h, pal::blue, k == 2);
                    // The arrow points right at 0 and left at 180 degrees. When pressed it moves
                    // down by 3, so that it sinks with the button.
                    arrowShape(cr, w / 2, h / 2 - 1 + (k == 2 ? 3 : 0), 34, 26, side ? 0 : 180);
                    fillStroke(cr, pal::white, 2);
                },
                std::string("Barbell/") + (side ? "right" : "left"));
}

// ------------------------------------------------------------ riding bike
static void bikeMan(cairo_t* cr, double w, double h, int leftDown) {
    // Everything on the bike is placed from this point, ox in the middle and oy 50 above the
    // bottom. Pose points are multiplied by s before they are added, while the frame's parts are
    // in plain picture units.
    double ox = w / 2, oy = h - 50, s = 1.2;
    // exercise bike, front view: base, flywheel, crank
    roundRect(cr, ox - 80, h - 22, 160, 14, 7);
    fillStroke(cr, hex(0x555b63), 2.5);
    roundRect(cr, ox - 10, h - 70, 20, 52, 6);
    fillStroke(cr, hex(0x8a9099), 2.5);
    circle(cr, ox, h - 60, 16);
    fillStroke(cr, pal::red, 2.5);
    circle(cr, ox, h - 60, 5);
    fillOnly(cr, pal::white);
    Pose p;
    p.handsFist = true;
    p.lElbow = {-56, -66};
    p.lHand = {-40, -52};
    p.rElbow = {56, -66};
    p.rHand = {40, -52};
    // The points are written for the left leg; the right leg takes them with x negated. One leg is
    // always down while the other is up, so the two pictures are mirror images in the legs.
    P2 down{-20, 22}, up{-24, -6}, kUp{-34, -34}, kDown{-26, -4};
    if (leftDown) {
        p.lFoot = down;
        p.lKnee = kDown;
        p.rFoot = {-up.x, up.y};
        p.rKnee = {-kUp.x, kUp.y};
    } else {
        p.rFoot = {-down.x, down.y};
        p.rKnee = {-kDown.x, kDown.y};
        p.lFoot = up;
        p.lKnee = kUp;
    }
    p.mouth = MouthLaugh;
    p.sweat = true;
    manAt(cr, ox, oy, s, p);
    // pedals under the feet
    double lx = ox + (leftDown ? down.x : up.x) * s, ly = oy + (leftDown ? down.y : up.y) * s;
    // The pedals come from the same points as the feet, so they cannot drift apart. With the left
    // foot down, the left pedal is at (110 - 24, 190 + 26.4) and the right one at (110 + 28.8, 190
    // - 7.2).
    double rx = ox + (leftDown ? -up.x : -down.x) * s, ry = oy + (leftDown ? up.y : down.y) * s;
    roundRect(cr, lx - 14, ly - 2, 28, 6, 3);
    fillStroke(cr, hex(0x333333), 1.5);
    roundRect(cr, rx - 14, ry - 2, 28, 6, 3);
    fillStroke(cr, hex(0x333333), 1.5);
    // handlebar in front of him
    line(cr, ox - 56, oy - 64 * s + 12, ox + 56, oy - 64 * s + 12, 7, pal::outline);
    // The same line again, 3 units thinner and lighter, which leaves a dark rim of 1.5 on both
    // sides.
    line(cr, ox - 56, oy - 64 * s + 12, ox + 56, oy - 64 * s + 12, 4, hex(0xc0c6cc));
    // Grips and then hands go over the bar, because the man's own fists were painted before it and
    // are now covered. The hands are at 48 from the middle, which is the pose's 40 times the scale
    // 1.2.
    for (int sd = -1; sd <= 1; sd += 2) {
        roundRect(cr, ox + sd * 56 - 8, oy - 64 * s + 6, 16, 12, 5);
        fillStroke(cr, hex(0x333333), 1.5);
    }
    // the hands on the grips
    circle(cr, ox - 48, oy - 64 * s + 12, 8);
    fillStroke(cr, pal::skin, 2);
    circle(cr, ox + 48, oy - 64 * s + 12, 8);
    fillStroke(cr, pal::skin, 2);
}

static void pedalButton(cairo_t* cr, double w, double h, bool left, bool down) {
    button(cr, w, h, left ? pal::blue : pal::orange, "", down);
    double o = down ? 3 : 0;
    cairo_save(cr);
    // Pressed, the pedal sinks by 3 + 4 = 7 units and the label below by just 3, so the pedal is
    // seen to move on the button and not merely with it.
    cairo_translate(cr, w / 2, h / 2 - 4 + o + (down ? 4 : 0));
    roundRect(cr, -22, -6, 44, 12, 4);
    fillStroke(cr, hex(0x333333), 2);
    ellipse(cr, 0, -10, 14, 7);
    fillStroke(cr, pal::white, 2);
    cairo_restore(cr);
    TextStyle t;
    t.size = 14;
    t.outlineWidth = 1.5;
    text(cr, left ? "LEFT" : "RIGHT", w / 2, h - 17 + o, t);
}

static void registerBike() {
    const std::string D = "RidingBike";
    add(D, "beijing.png", 320, 480, [](cairo_t* cr, double w, double h) {
        skyGround(cr, w, h, 230, hex(0x63c7ff), hex(0xd5f3ff), hex(0x93d95e), hex(0x5aa944));
        cloud(cr, 150, 120, 0.9);
        cloud(cr, 240, 150, 0.7);
        // Left of the road and below the HUD's rows: the timer and the pause button take
        // the top-right corner.
        sun(cr, 52, 185, 22);
        // road to the horizon
        cairo_move_to(cr, 150, 235);
        // The road narrows from 280 units at the bottom edge to 20 at y 235, a little below the
        // horizon at 230.
        cairo_line_to(cr, 170, 235);
        cairo_line_to(cr, 300, h);
        cairo_line_to(cr, 20, h);
        cairo_close_path(cr);
        fillOnly(cr, hex(0x8d8f94));
        for (int i = 0; i < 8; ++i) {
            double t0 = i / 8.0, t1 = t0 + 0.05;
            // Squaring t spaces and stretches the centre marks as distance would: the first is
            // about 0.6 units tall at y 235, the last about 22 at y 423. Their width grows with t
            // as well.
            double y0 = 235 + (h - 235) * t0 * t0, y1 = 235 + (h - 235) * t1 * t1;
            cairo_move_to(cr, 160 - 1 - 4 * t0, y0);
            cairo_line_to(cr, 160 + 1 + 4 * t0, y0);
            cairo_line_to(cr, 160 + 1 + 4 * t1, y1);
            cairo_line_to(cr, 160 - 1 - 4 * t1, y1);
            cairo_close_path(cr);
            fillOnly(cr, pal::white);
        }
        tree(cr, 40, 300, 1.2);
        tree(cr, 290, 320, 1.3);
    });
    for (int k = 1; k <= 2; ++k)
        add(
            D, "dongzuo" + std::to_string(k) + ".png", 220, 240,
            [k](cairo_t* cr, double w, double h) { bikeMan(cr, w, h, k == 1); }, "RidingBike/man");
    for (int k = 1; k <= 2; ++k) {
        // The side is told by the flag and by the group, not by the last letter of the file name:
        // the anniur pictures say LEFT and the anjiul pictures RIGHT.
        add(
            D, "anniur" + std::to_string(k) + ".png", 80, 70,
            [k](cairo_t* cr, double w, double h) { pedalButton(cr, w, h, true, k == 2); },
            "RidingBike/left");
        add(
            D, "anjiul" + std::to_string(k) + ".png", 80, 70,
            [k](cairo_t* cr, double w, double h) { pedalButton(cr, w, h, false, k == 2); },
            "RidingBike/right");
    }
}

// ------------------------------------------------------------ trampoline
// Jumper pictures 120x180: the picture's centre is the jumper's origin; his
// feet are 37 px above the picture's bottom so that he stands on the bed.
static void jumper(cairo_t* cr, double w, double h, int k) {
    Pose p;
    // With a height of 180 the feet are at 143 in all three pictures, so changing the picture does
    // not move him; his height above the bed has to come from the sprite's position.
    double s = 0.85, feetY = h - 37;
    if (k == 1) {  // standing, ready
        p.lElbow = {-56, -80};
        p.lHand = {-50, -110};
        p.rElbow = {56, -80};
        p.rHand = {50, -110};
    } else if (k == 2) {  // in the air
        p.lElbow = {-64, -112};
        p.lHand = {-58, -150};
        p.rElbow = {64, -112};
        p.rHand = {58, -150};
        p.lFoot = {-34, 4};
        p.rFoot = {34, 4};
        p.mouth = MouthLaugh;
        p.eyes = EyeHappy;
    } else {  // crashed into the roof
        p.lElbow = {-62, -100};
        p.lHand = {-70, -70};
        p.rElbow = {62, -100};
        p.rHand = {70, -70};
        p.eyes = EyeDizzy;
        p.mouth = MouthO;
        p.brows = BrowSad;
        p.headDy = 4;
        p.lFoot = {-28, 0};
        p.rFoot = {30, -6};
    }
    manAt(cr, w / 2, feetY, s, p);
    if (k == 3) {
        for (int i = 0; i < 3; ++i) {
            // Three stars at x 30, 60 and 90, the middle one 8 lower, each turned 0.3 further than
            // the last so that they do not look stamped.
            star(cr, w / 2 - 30 + i * 30, 14 + (i % 2) * 8, 7, 0.45, 5, i * 0.3);
            fillStroke(cr, pal::gold, 1.4);
        }
        // bump on the head
        ellipse(cr, w / 2 + 8, feetY - 148 * s + 2, 7, 5);
        fillStroke(cr, pal::cheek, 1.5);
    }
}

static void bed(cairo_t* cr, double w, double h, int k) {
    // How far the mat sags, for pictures 1 to 4: at rest, pressed, pressed hardest, and bulging 4
    // upwards on the rebound. k indexes the table directly, so a fifth picture needs a fifth
    // entry.
    static const double dip[4] = {0, 8, 12, -4};
    double d = dip[k - 1];
    double cx = w / 2, top = 18;
    // legs
    for (int i = -1; i <= 1; i += 2) {
        line(cr, cx + i * 88, top + 4, cx + i * 96, h - 4, 8, pal::outline);
        line(cr, cx + i * 88, top + 4, cx + i * 96, h - 4, 5, hex(0x8a9099));
        line(cr, cx + i * 40, top + 10, cx + i * 46, h - 4, 8, pal::outline);
        line(cr, cx + i * 40, top + 10, cx + i * 46, h - 4, 5, hex(0x8a9099));
    }
    // frame
    ellipse(cr, cx, top, 106, 15);
    fillStroke(cr, pal::blue, 2.5);
    // mat: dips in the middle
    cairo_move_to(cr, cx - 92, top);
    // The front edge takes the full dip and the back edge 0.6 of it, which keeps the mat looking
    // like a surface seen at a slant. In picture 3 the front's middle is at 18 + 0.75 * 22 = 34.5,
    // against 25.5 at rest.
    cairo_curve_to(cr, cx - 50, top + 10 + d, cx + 50, top + 10 + d, cx + 92, top);
    cairo_curve_to(cr, cx + 50, top - 10 + d * 0.6, cx - 50, top - 10 + d * 0.6, cx - 92, top);
    cairo_close_path(cr);
    fillStroke(cr, hex(0x1d2a44), 2);
    // springs
    for (int i = 0; i < 14; ++i) {
        // Fourteen springs spread evenly, from the mat's edge at 92 to 104, just short of the
        // frame's 106. The y radii are much smaller because the ring is seen nearly from the side.
        double a = i * 2 * M_PI / 14;
        double x0 = cx + std::cos(a) * 92, y0 = top + std::sin(a) * 11;
        double x1 = cx + std::cos(a) * 104, y1 = top + std::sin(a) * 14;
        line(cr, x0, y0, x1, y1, 1.5, hex(0xdfe6ee));
    }
    // Small white arcs beside the mat, drawn just for the hardest press and the rebound.
    if (k == 3 || k == 4) {
        for (int i = -1; i <= 1; i += 2) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx + i * 60, top - 12, 8, M_PI * 1.1, M_PI * 1.9);
            cairo_set_line_width(cr, 2);
            set(cr, pal::white, 0.8);
            cairo_stroke(cr);
        }
    }
}

static void registerTrampoline() {
    const std::string D = "Trampoline";
    add(D, "bg.png", 320, 480, [](cairo_t* cr, double w, double h) {
        gymRoom(cr, w, h, hex(0xb59cff), hex(0xd9a066), 400);
        // bunting, below the score on a phone (117 units from the top) and on a tablet
        // (the picture's top 27 units are cut there, and the HUD is 0.89 the size)
        for (int i = 0; i < 10; ++i) {
            cairo_move_to(cr, i * 34, 150);
            cairo_line_to(cr, i * 34 + 34, 150);
            cairo_line_to(cr, i * 34 + 17, 170);
            cairo_close_path(cr);
            // Four colours in turn. Ten flags of 34 units cover 340, so the row runs past the
            // right edge instead of ending short of it.
            RGB c[] = {pal::red, pal::gold, pal::green, pal::blue};
            fillStroke(cr, c[i % 4], 1.2);
        }
    });
    for (int k = 1; k <= 4; ++k)
        add(
            D, "trampoline_" + std::to_string(k) + ".png", 220, 80,
            [k](cairo_t* cr, double w, double h) { bed(cr, w, h, k); }, "Trampoline/bed");
    add(D, "shadow.png", 80, 16, [](cairo_t* cr, double w, double h) {
        ellipse(cr, w / 2, h / 2, w / 2 - 1, h / 2 - 1);
        fillOnly(cr, pal::black, 0.35);
    });
    add(D, "chuangshadow.png", 240, 30, [](cairo_t* cr, double w, double h) {
        ellipse(cr, w / 2, h / 2, w / 2 - 1, h / 2 - 1);
        fillOnly(cr, pal::black, 0.22);
    });
    add(D, "fangding.png", 320, 60, [](cairo_t* cr, double w, double h) {
        vgrad(cr, 0, 0, w, h - 14, hex(0x8b5a2b), hex(0xa86f3a));
        for (int i = 0; i < 8; ++i) {
            cairo_rectangle(cr, i * 42 + 4, 0, 10, h - 14);
            fillOnly(cr, hex(0x6f4420));
        }
        cairo_rectangle(cr, 0, h - 16, w, 10);
        fillStroke(cr, hex(0x6f4420), 2);
        for (int i = 0; i < 3; ++i) {
            double x = 60 + i * 100;
            line(cr, x, h - 6, x, h - 2, 2, pal::outline);
            cairo_new_sub_path(cr);
            cairo_arc(cr, x, h - 2, 8, 0, M_PI);
            fillStroke(cr, pal::gold, 1.5);
        }
    });
    for (int k = 1; k <= 3; ++k)
        add(
            D, "ren" + std::to_string(k) + ".png", 120, 180,
            [k](cairo_t* cr, double w, double h) { jumper(cr, w, h, k); }, "Trampoline/jumper");
    add(D, "power.png", 40, 40, [](cairo_t* cr, double w, double h) {
        roundButton(cr, w, h, pal::gold, false);
        cairo_move_to(cr, w / 2 + 3, 6);
        cairo_line_to(cr, w / 2 - 8, h / 2 + 1);
        cairo_line_to(cr, w / 2, h / 2 + 1);
        cairo_line_to(cr, w / 2 - 4, h - 8);
        cairo_line_to(cr, w / 2 + 9, h / 2 - 4);
        cairo_line_to(cr, w / 2 + 1, h / 2 - 4);
        cairo_close_path(cr);
        fillStroke(cr, pal::white, 1.6);
    });
    add(D, "powerbar3.png", 28, 200, [](cairo_t* cr, double w, double h) {
        // zones from the bottom: 0..0.668 weak, 0.668..0.75 perfect, 0.75..1 too strong
        roundRect(cr, 1.5, 1.5, w - 3, h - 3, 8);
        fillStroke(cr, pal::white, 3);
        cairo_save(cr);
        // The zones are plain rectangles across the full width; this clip gives them the bar's
        // rounded corners and keeps them off its frame. It is lifted before the outline is drawn
        // once more.
        roundRect(cr, 4, 4, w - 8, h - 8, 6);
        cairo_clip(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, h, 0, h * (1 - 0.668));
        cairo_pattern_add_color_stop_rgb(g, 0, 0.45, 0.85, 0.35);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.95, 0.9, 0.3);
        // Zone fractions count from the bottom and cairo's y from the top, hence 1 - 0.668: in a
        // 200-unit bar the weak zone starts at y 66.4 and reaches down to 200.
        cairo_rectangle(cr, 0, h * (1 - 0.668), w, h * 0.668);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        // Releases the creator's reference. The context held its own while the pattern was in use,
        // so each pattern created here needs exactly one destroy.
        cairo_pattern_destroy(g);
        // 0.082 is 0.75 - 0.668, so the band fills y 50 to 66.4 without a gap to its neighbours.
        // The star's 0.709 is the middle of the band, y 58.2. Moving one limit means changing all
        // of these numbers.
        cairo_rectangle(cr, 0, h * (1 - 0.75), w, h * 0.082);
        fillOnly(cr, pal::gold);
        star(cr, w / 2, h * (1 - 0.709), 6, 0.45);
        fillStroke(cr, pal::white, 1);
        cairo_rectangle(cr, 0, 0, w, h * 0.25);
        fillOnly(cr, pal::red);
        for (int i = 0; i < 3; ++i) {
            line(cr, 6, 10 + i * 14, w - 6, 16 + i * 14, 2, pal::white, 0.5);
        }
        cairo_restore(cr);
        roundRect(cr, 1.5, 1.5, w - 3, h - 3, 8);
        cairo_set_line_width(cr, 2.5);
        set(cr, pal::outline);
        cairo_stroke(cr);
    });
    add(D, "jiantou.png", 48, 14, [](cairo_t* cr, double w, double h) {
        line(cr, 8, h / 2, w - 8, h / 2, 4, pal::outline);
        line(cr, 8, h / 2, w - 8, h / 2, 2, pal::white);
        for (int s = -1; s <= 1; s += 2) {
            double x = s < 0 ? 1 : w - 1;
            cairo_move_to(cr, x, 1);
            // Both heads point inwards: from x 1 the tip is at 13, and from 47 it is at 35. The
            // space between the tips is left for the bar.
            cairo_line_to(cr, x - s * 12, h / 2);
            cairo_line_to(cr, x, h - 1);
            cairo_close_path(cr);
            fillStroke(cr, pal::red, 1.5);
        }
    });
    for (int k = 1; k <= 2; ++k)
        add(
            D, "jump" + std::to_string(k) + ".png", 120, 60,
            [k](cairo_t* cr, double w, double h) {
                // The button's centre sits 0.35 of its height above the screen's bottom,
                // so the picture's lowest 15% is off screen: the button keeps clear of it.
                button(cr, w, h * 0.8, pal::orange, "JUMP!", k == 2, 30);
            },
            "Trampoline/jump");
    for (int i = 0; i < 10; ++i) {
        // Spreads the sizes without an obvious order: 18, 25, 19, 26 and so on up to 29 for the
        // last rock. The remainder is at most 12, so no size can exceed 30.
        int sz = 18 + (i * 7) % 13;
        add(D, "rock" + std::to_string(i) + ".png", sz, sz, [i](cairo_t* cr, double w, double h) {
            // A fixed seed for each rock, so a repeated run draws the same outline and the ten
            // rocks differ from one another.
            Rng r(100 + i);
            int n = 7;
            for (int k = 0; k < n; ++k) {
                // The angles rise steadily and just the radius varies, between 75% and 100%, so
                // the outline cannot cross itself. The 2 units taken off leave room for the
                // stroke.
                double a = k * 2 * M_PI / n, rr = (w / 2 - 2) * r.range(0.75, 1.0);
                double x = w / 2 + std::cos(a) * rr, y = h / 2 + std::sin(a) * rr;
                if (k == 0)
                    cairo_move_to(cr, x, y);
                else
                    cairo_line_to(cr, x, y);
            }
            cairo_close_path(cr);
            fillStroke(cr, i % 2 ? hex(0x9a8c7a) : hex(0x7d858e), 1.5);
            circle(cr, w * 0.4, h * 0.38, w * 0.1);
            fillOnly(cr, pal::white, 0.35);
        });
    }
    struct R {
        const char* n;
        const char* t;
        RGB c;
    };
    for (R r : {R{"bad.png", "BAD", pal::grey}, R{"cool.png", "COOL", pal::blue},
                R{"great.png", "GREAT!", pal::green}, R{"perfect.png", "PERFECT!", pal::gold}})
        add(
            D, r.n, 180, 60,
            [r](cairo_t* cr, double w, double h) {
                TextStyle t;
                t.size = 44;
                t.fill = readableOn(r.c, pal::white);
                t.outline = pal::white;
                t.outlineWidth = 4;
                t.maxWidth = w - 4;
                // Copied after size and width limit are set, so the shadow's letters match the
                // ones above them exactly. It differs in colour alone and is drawn first, 2 to the
                // right and 3 down.
                TextStyle sh = t;
                sh.fill = pal::outline;
                sh.outline = pal::outline;
                text(cr, r.t, w / 2 + 2, h / 2 + 3, sh);
                text(cr, r.t, w / 2, h / 2, t);
            },
            "Trampoline/rating");
}

// ------------------------------------------------------------ dumbbell
static void dumbbellMan(cairo_t* cr, double w, double h, int k) {
    // Picture 1 is the rest position and the one with the relaxed face; 2 and 3 each raise one
    // arm, and both use the straining face.
    Pose p;
    double s = 1.2, ox = w / 2, oy = h - 6;
    p.handsFist = true;
    // Hand and elbow are given for the arm on the left of the screen, and the other arm negates x.
    // The hands stay independent, so a picture with both arms up would need just another condition
    // here.
    P2 down{-54, -44}, downE{-56, -70};
    P2 up{-58, -150}, upE{-66, -110};
    // k: 1 both down, 2 screen-right arm up, 3 screen-left arm up
    P2 lh = k == 3 ? up : down, le = k == 3 ? upE : downE;
    P2 rh = k == 2 ? P2{-up.x, up.y} : P2{-down.x, down.y};
    P2 re = k == 2 ? P2{-upE.x, upE.y} : P2{-downE.x, downE.y};
    p.lHand = lh;
    p.lElbow = le;
    p.rHand = rh;
    p.rElbow = re;
    p.mouth = k == 1 ? MouthSmile : MouthTeeth;
    p.brows = k == 1 ? BrowNormal : BrowStrain;
    p.eyes = k == 1 ? EyeOpen : EyeSqueeze;
    p.lFoot = {-26, 0};
    p.rFoot = {26, 0};
    manAt(cr, ox, oy, s, p);
    // Drawn after the man, so the weights lie over his fists. The hand points are scaled by hand
    // here, as manAt scaled them for the body: a raised hand is at 234 - 150 * 1.2 = 54 from the
    // top.
    iconDumbbell(cr, ox + lh.x * s, oy + lh.y * s, 1.15, 0);
    iconDumbbell(cr, ox + rh.x * s, oy + rh.y * s, 1.15, 0);
}

static void registerDumbbell() {
    const std::string D = "Dumbbell";
    add(D, "beijing.png", 320, 480, [](cairo_t* cr, double w, double h) {
        gymRoom(cr, w, h, hex(0x8fe0c8), hex(0xb9824a), 300);
        // mirror on the wall
        roundRect(cr, 90, 150, 140, 100, 8);
        fillStroke(cr, hex(0xdff6ff), 4, hex(0xb0b8c0));
        line(cr, 110, 160, 140, 240, 6, pal::white, 0.6);
        // floor mat
        roundRect(cr, 40, 420, 240, 40, 10);
        fillStroke(cr, hex(0x4a7ad9), 2);
    });
    for (int k = 1; k <= 3; ++k)
        add(
            D, "dongzuo" + std::to_string(k) + ".png", 220, 240,
            [k](cairo_t* cr, double w, double h) { dumbbellMan(cr, w, h, k); }, "Dumbbell/man");
    for (int k = 1; k <= 2; ++k) {
        add(
            D, "anniul" + std::to_string(k) + ".png", 90, 60,
            [k](cairo_t* cr, double w, double h) {
                button(cr, w, h, pal::purple, "LEFT", k == 2, 22);
            },
            "Dumbbell/left");
        add(
            D, "anniur" + std::to_string(k) + ".png", 90, 60,
            [k](cairo_t* cr, double w, double h) {
                button(cr, w, h, pal::purple, "RIGHT", k == 2, 22);
            },
            "Dumbbell/right");
        add(
            D, "done" + std::to_string(k) + ".png", 100, 40,
            [k](cairo_t* cr, double w, double h) {
                button(cr, w, h, pal::green, "DONE", k == 2, 22);
            },
            "Dumbbell/done");
    }
    auto lose = [](const std::string& a, const std::string& b) {
        // Makes one drawing for each pair of lines. The texts must be captured by copy: a and b
        // refer to temporary strings made from the literals, and these are gone once the call's
        // full expression ends.
        return [a, b](cairo_t* cr, double w, double h) {
            roundRect(cr, 2, 2, w - 4, h - 4, 14);
            fillStroke(cr, hex(0xfff3c4), 2.5, pal::red);
            TextStyle t;
            t.size = 24;
            t.fill = readableOn(pal::red, pal::white);
            t.outline = pal::white;
            t.outlineWidth = 2;
            t.maxWidth = w - 16;
            text(cr, a, w / 2, 21, t);
            TextStyle s;
            s.size = 15;
            s.fill = hex(0x7a4a1a);
            s.outlineWidth = 0;
            text(cr, b, w / 2, 45, s);
        };
    };
    // The count of 43 is painted into both pictures, so a different target in the game would need
    // new pictures as well.
    add(D, "lose1.png", 280, 60, lose("Too many lifts!", "You lifted more than 43 times."),
        "Dumbbell/lose");
    add(D, "lose2.png", 280, 60, lose("Too few lifts!", "You stopped before 43 lifts."),
        "Dumbbell/lose");
}

// ------------------------------------------------------------ yoga
// ren1.png 125x210: pivot at 43 % of the width on the bottom edge (standing
// foot); the face parts are separate sprites at fixed fractions of the picture
// (eyes 0.84 H, brows 0.89 H, mouth 0.75 H), so the head is placed from them.
static void yogaMan(cairo_t* cr, double w, double h) {
    // Body scale s leaves a few pixels on both sides; the head is drawn at
    // sHead = s * headScale so that, with its centre 2 head units under the eye
    // row (where the full face has its eyes), it still fits under the top edge
    // and the eyes and brows sit under the sweat band.
    const double s = 1.2, sHead = 1.1, ox = w / 2;
    // The separate eyes sit at 0.84 of the height from the bottom. With a height of 210 that is
    // 33.6 from the top, and the head's centre goes 2 head units lower, at 35.8.
    const double headYc = h - 0.84 * h + 2 * sHead;  // from the top
    // Solved backwards from the head: oy + kHead.y * s has to equal headYc. Changing the body
    // scale therefore leaves the head in place and moves the feet.
    const double oy = headYc - kHead.y * s;          // where his feet would be standing normally
    Pose p;
    p.drawFace = false;
    p.tuft = false;
    // The whole man is drawn at s, so the head needs this ratio, about 0.92, to come out at sHead.
    p.headScale = sHead / s;
    // The standing foot in the man's units: (53.75 - 62.5) / 1.2 = -7.3, a little left of his
    // middle. It must stay on 0.43 of the width, the point about which the picture turns.
    double pivotX = (0.43 * w - ox) / s;
    p.lFoot = {pivotX, (h - oy) / s + 1};
    p.lKnee = {pivotX - 4, -6};
    p.rKnee = {34, -16};
    p.rFoot = {pivotX + 10, -24};
    p.rFootDir = -1;
    // palms together in front of his chest, elbows down inside his outline
    p.lElbow = {-36, -64};
    p.lHand = {-4, -86};
    p.rElbow = {36, -64};
    p.rHand = {4, -86};
    // The standing foot's shoe is the separate "shoes.png": the drawn one is
    // clipped off and the leg ends in a sock. A clip rather than clearing the
    // pixels, so the man can also be drawn into other pictures.
    cairo_save(cr);
    // Cuts off the lowest 12 units, where the drawn shoe would be.
    cairo_rectangle(cr, 0, 0, w, h - 12);
    cairo_clip(cr);
    manAt(cr, ox, oy, s, p);
    cairo_restore(cr);
    // The sock runs from h - 22 to h - 6 and so crosses the line where the leg was cut. It has to
    // come after cairo_restore, or the clip would take off its lower part.
    limb(cr, {{0.43 * w, h - 22}, {0.43 * w, h - 6}}, 15 * s * 0.85, pal::white);
}

static void registerYoga() {
    const std::string D = "Yoga";
    add(D, "bj2.png", 320, 480, [](cairo_t* cr, double w, double h) {
        skyGround(cr, w, h, 330, hex(0xffb3c7), hex(0xffe6b3), hex(0x9adf7a), hex(0x6cbf5a));
        circle(cr, 240, 250, 40);
        fillOnly(cr, hex(0xfff0a0), 0.9);
        cloud(cr, 80, 140, 0.9);
        cloud(cr, 230, 100, 0.6);
        // yoga mat
        cairo_move_to(cr, 70, h - 40);
        cairo_line_to(cr, 250, h - 40);
        cairo_line_to(cr, 270, h - 14);
        cairo_line_to(cr, 50, h - 14);
        cairo_close_path(cr);
        fillStroke(cr, hex(0x9b5de5), 2);
        tree(cr, 30, 350, 1.0);
        tree(cr, 300, 360, 0.9);
    });
    add(D, "ren1.png", 125, 210, yogaMan);
    add(D, "shoes.png", 44, 22, [](cairo_t* cr, double w, double h) {
        ellipse(cr, w / 2, h / 2 + 2, 19, 8);
        fillStroke(cr, pal::shoe, 2);
        line(cr, w / 2 - 12, h / 2 + 2, w / 2 + 12, h / 2 + 2, 2.4, pal::red);
    });
    add(D, "yanzhu.png", 10, 12, [](cairo_t* cr, double w, double h) {
        ellipse(cr, w / 2, h / 2, 4.2, 5.2);
        fillOnly(cr, pal::black);
        circle(cr, w / 2 - 1.3, h / 2 - 1.6, 1.3);
        fillOnly(cr, pal::white);
    });
    add(
        D, "meimao1.png", 14, 6,
        [](cairo_t* cr, double w, double h) {
            // -1 and 1 mirror the same brow for the two sides. The face's parts have pictures of
            // their own because yogaMan draws the head with drawFace off.
            drawBrow(cr, w / 2, h / 2 + 1, 1.15, BrowNormal, -1);
        },
        "Yoga/brow");
    add(
        D, "meimao2.png", 14, 6,
        [](cairo_t* cr, double w, double h) {
            drawBrow(cr, w / 2, h / 2 + 1, 1.15, BrowNormal, 1);
        },
        "Yoga/brow");
    add(D, "zui.png", 20, 10,
        [](cairo_t* cr, double w, double h) { drawMouth(cr, w / 2, h / 2, 1.05, MouthSmile); });
    add(D, "iphone.png", 50, 90, [](cairo_t* cr, double w, double h) {
        roundRect(cr, 2, 2, w - 4, h - 4, 9);
        fillStroke(cr, hex(0x2b2f3a), 2);
        roundRect(cr, 6, 12, w - 12, h - 26, 3);
        fillOnly(cr, hex(0x8fe0ff));
        // The man in his default pose at 0.3 of his size, with his feet at h - 20, inside the
        // screen's rectangle, which ends at h - 14.
        manAt(cr, w / 2, h - 20, 0.3, Pose{});
        circle(cr, w / 2, h - 7, 3);
        fillOnly(cr, pal::grey);
    });
    auto curved = [](bool right) {
        return [right](cairo_t* cr, double w, double h) {
            cairo_save(cr);
            if (!right) {
                // Mirrors the arrow: moving the origin to the right edge and then negating x turns
                // x into w - x, so 4 becomes 36 in a 40-unit picture. With the two calls swapped
                // the arrow would land outside the picture.
                cairo_translate(cr, w, 0);
                cairo_scale(cr, -1, 1);
            }
            cairo_move_to(cr, 4, h - 8);
            cairo_curve_to(cr, 10, 8, 22, 8, 28, 10);
            cairo_set_line_width(cr, 7);
            set(cr, pal::outline);
            // Keeps the path for the second stroke. The gold line is 4 wide over a dark one of 7,
            // which leaves a rim of 1.5 on each side; a plain cairo_stroke here would clear the
            // path and the gold would be lost.
            cairo_stroke_preserve(cr);
            cairo_set_line_width(cr, 4);
            set(cr, pal::gold);
            cairo_stroke(cr);
            cairo_move_to(cr, w - 2, 11);
            cairo_line_to(cr, 24, 2);
            cairo_line_to(cr, 26, 20);
            cairo_close_path(cr);
            fillStroke(cr, pal::gold, 1.8);
            cairo_restore(cr);
        };
    };
    add(D, "lift.png", 40, 30, curved(false), "Yoga/arrows");
    add(D, "right.png", 40, 30, curved(true), "Yoga/arrows");
    add(D, "duichengbiao1.png", 160, 80,
        [](cairo_t* cr, double w, double h) { balanceDial(cr, w, h, 42); });
    add(D, "duichengbiao2.png", 12, 80, [](cairo_t* cr, double w, double h) {
        // needle turning about (0.5, 0.25): the pivot is 20 px above the bottom
        double px = w / 2, py = h - 0.25 * h;
        // From the pivot at y 60 to the tip at y 4 the needle is 56 long, the outer radius of the
        // coloured band in balanceDial, so its tip reaches the rim of the scale.
        cairo_move_to(cr, px, 4);
        cairo_line_to(cr, px + 4, py);
        cairo_line_to(cr, px, h - 4);
        cairo_line_to(cr, px - 4, py);
        cairo_close_path(cr);
        fillStroke(cr, pal::red, 1.5);
        circle(cr, px, py, 5);
        fillStroke(cr, hex(0x444444), 1.5);
    });
}

// ------------------------------------------------------------ chin-ups
static void chinMan(cairo_t* cr, double w, double h, bool up) {
    // The bar's height is shared by both poses, and the feet are worked out from it, so the bar
    // stays still when the picture changes and the man moves.
    double barY = 90;
    // the crossbar between the two posts (the posts are separate pictures)
    line(cr, 6, barY, w - 6, barY, 9, pal::outline);
    line(cr, 6, barY, w - 6, barY, 6, hex(0xd0d5da));
    Pose p;
    p.handsFist = true;
    double s = 1.2;
    if (!up) {
        p.lHand = {-40, -170};
        p.rHand = {40, -170};
        p.lElbow = {-44, -130};
        p.rElbow = {44, -130};
        p.lKnee = {-20, -12};
        p.lFoot = {-16, 6};
        p.rKnee = {20, -12};
        p.rFoot = {16, 6};
        p.eyes = EyeOpen;
        p.mouth = MouthO;
        p.armsBehind = true;
        // Hanging, his hands are 170 units above his feet, so the feet go to 90 + 170 * 1.2 = 294.
        // Pulled up, the hands are just 120 above them and the feet are at 234: he rises by 60
        // pixels with his fists still on the bar.
        double feetY = barY + 170 * s;
        manAt(cr, w / 2, feetY, s, p);
    } else {
        p.lHand = {-44, -120};
        p.rHand = {44, -120};
        p.lElbow = {-70, -84};
        p.rElbow = {70, -84};
        p.lKnee = {-24, -14};
        p.lFoot = {-12, 4};
        p.rKnee = {24, -14};
        p.rFoot = {12, 4};
        p.eyes = EyeSqueeze;
        p.mouth = MouthTeeth;
        p.brows = BrowStrain;
        p.sweat = true;
        double feetY = barY + 120 * s;
        manAt(cr, w / 2, feetY, s, p);
        // hands over the bar (drawn again on top so the grip reads)
        for (int sd = -1; sd <= 1; sd += 2) {
            // The centre is the pose's hand, 44 units out, times the scale: 52.8 from the middle.
            // If the hands of the raised pose change, this must change with them.
            circle(cr, w / 2 + sd * 44 * s, barY, 8.5);
            fillStroke(cr, pal::skin, 2);
        }
    }
}

static void registerChinning() {
    const std::string D = "Chinning";
    add(D, "bj1.png", 320, 480, [](cairo_t* cr, double w, double h) {
        skyGround(cr, w, h, 300, hex(0x5ec2ff), hex(0xcdefff), hex(0x8ad45a), hex(0x58ad3c));
        cloud(cr, 90, 120, 0.9);
        cloud(cr, 230, 200, 0.7);
        tree(cr, 60, 320, 1.4);
        tree(cr, 250, 310, 1.1);
        // sand pit under the frame
        ellipse(cr, 160, h - 60, 150, 30);
        fillStroke(cr, hex(0xf3d9a4), 2, hex(0xcfa86a));
    });
    for (int k = 1; k <= 2; ++k)
        add(
            D, "ren" + std::to_string(k) + ".png", 300, 300,
            [k](cairo_t* cr, double w, double h) { chinMan(cr, w, h, k == 2); }, "Chinning/man");
    for (int k = 1; k <= 2; ++k)
        add(
            D, "jiazi" + std::to_string(k) + ".png", 30, 300,
            [](cairo_t* cr, double w, double h) {
                // The drawing captures nothing, so jiazi1.png and jiazi2.png are the same post.
                roundRect(cr, w / 2 - 7, 4, 14, h - 14, 6);
                fillStroke(cr, pal::orange, 2.5);
                circle(cr, w / 2, 10, 9);
                fillStroke(cr, pal::red, 2.5);
                roundRect(cr, 1, h - 14, w - 2, 12, 4);
                fillStroke(cr, hex(0x5b6470), 2);
            },
            "Chinning/post");
    add(D, "bar.png", 44, 240, [](cairo_t* cr, double w, double h) {
        roundRect(cr, 2, 2, w - 4, h - 4, 18);
        fillStroke(cr, hex(0xfff6e0), 3, pal::orange);
        roundRect(cr, w / 2 - 5, 12, 10, h - 24, 5);
        fillOnly(cr, hex(0xc9b9a0));
    });
    add(D, "anniu.png", 40, 36, [](cairo_t* cr, double w, double h) {
        roundRect(cr, 2, 3, w - 4, h - 5, 10);
        fillOnly(cr, darker(pal::red, 0.35));
        roundRect(cr, 2, 1, w - 4, h - 5, 10);
        fillStroke(cr, pal::red, 2.5);
        for (int i = 0; i < 3; ++i)
            line(cr, 11, 10 + i * 7, w - 11, 10 + i * 7, 2, pal::white, 0.8);
    });
    add(D, "up.png", 24, 30, [](cairo_t* cr, double w, double h) {
        // Length comes from the height and width from the width, because the arrow is described
        // along its own axis and then turned by 90 degrees: 26 long and 20 wide in a 24 by 30
        // picture. Minus 90 points up, as cairo's y grows downwards.
        arrowShape(cr, w / 2, h / 2, h - 4, w - 4, -90);
        fillStroke(cr, pal::green, 2);
    });
    add(D, "down.png", 24, 30, [](cairo_t* cr, double w, double h) {
        arrowShape(cr, w / 2, h / 2, h - 4, w - 4, 90);
        fillStroke(cr, pal::blue, 2);
    });
    // an upright hand filling its picture, fingertip near the top left, as it was laid out
    add(D, "zhizhen.png", 36, 44, [](cairo_t* cr, double w, double h) {
        // The smaller ratio lets the hand fit both ways: min(36 / 40, 44 / 48) = 0.9. The
        // fingertip's offset is scaled by the same factor, so it ends up at (11.25, 3.6).
        const double s = std::min(w / 40.0, h / 48.0);
        handAt(cr, 12.5 * s, 4 * s, s, false, true);
    });
}

// ------------------------------------------------------------ boxing
static const int kStripW[3] = {107, 106, 107};

// Paints the full 320-unit backdrop. It is called once for each of the three strips, so it must
// give the same picture every time, or the strips would not join.
static void ringBackdrop(cairo_t* cr, double w, double h) {
    vgrad(cr, 0, 0, w, h, hex(0x243a6b), hex(0x3d5fa8));
    // spotlights
    for (int i = 0; i < 3; ++i) {
        double x = 53 + i * 107;
        cairo_move_to(cr, x - 10, 0);
        cairo_line_to(cr, x + 10, 0);
        cairo_line_to(cr, x + 70, 420);
        cairo_line_to(cr, x - 70, 420);
        cairo_close_path(cr);
        fillOnly(cr, pal::white, 0.07);
    }
    // crowd dots
    Rng r(42);
    // The fixed seed above makes this possible: the crowd comes out identical in each call, and a
    // head cut by a strip's edge goes on in the next strip. The number and order of the random
    // draws must not depend on the strip.
    for (int i = 0; i < 80; ++i) {
        circle(cr, r.range(0, w), r.range(300, 360), r.range(5, 9));
        fillOnly(cr, hex(0x1a2a4f), 0.8);
    }
    // ring floor
    cairo_move_to(cr, 0, 360);
    cairo_line_to(cr, w, 360);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    fillOnly(cr, hex(0xe6e1d3));
    line(cr, 0, 360, w, 360, 3, hex(0xb3aa95));
    // back ropes
    for (int i = 0; i < 3; ++i)
        line(cr, 0, 270 + i * 26, w, 270 + i * 26, 4, i == 1 ? pal::white : pal::red);
    // ceiling beam with hooks
    cairo_rectangle(cr, 0, 0, w, 26);
    fillOnly(cr, hex(0x1a2440));
    for (int i = 0; i < 3; ++i) {
        // The hooks fall at 53.5, 160 and 266.5, which are the middles of the three strips of 107,
        // 106 and 107.
        double x = kStripW[0] * 0.5 + i * 106.5;
        circle(cr, x, 24, 5);
        fillStroke(cr, hex(0xc0c6cc), 2);
    }
}

static void registerBoxing() {
    const std::string D = "Boxing";
    int x0 = 0;
    for (int i = 0; i < 3; ++i) {
        // A copy made for this strip, because x0 goes on changing: the offsets are 0, 107 and 213.
        // Capturing x0 by reference would tie the drawing to a variable that is gone when this
        // function returns.
        int off = x0;
        add(D, "bg1_" + std::to_string(i + 1) + ".png", kStripW[i], 480,
            [off](cairo_t* cr, double w, double h) {
                // Shifts the backdrop so that this strip's part falls into its picture. The next
                // line passes 320 and not the strip's own w, since the backdrop has to be laid out
                // at full width.
                cairo_translate(cr, -off, 0);
                ringBackdrop(cr, 320, h);
            });
        x0 += kStripW[i];
    }
    RGB bagCol[3] = {pal::red, pal::blue, pal::green};
    for (int i = 0; i < 3; ++i) {
        RGB c = bagCol[i];
        add(
            D, "sd" + std::to_string(i + 1) + "_1.png", 80, 260,
            [c](cairo_t* cr, double w, double h) {
                // chain from the ceiling hook (the picture's centre is at 240 on screen: top at
                // 370)
                for (int k = 0; k < 7; ++k) {
                    // Links are 11 tall but 9 apart, so neighbours overlap by 2 and read as a
                    // chain. The last is centred at 62 and reaches 67.5, where the two straps to
                    // the bag begin.
                    ellipse(cr, w / 2, 8 + k * 9, 3.5, 5.5);
                    cairo_set_line_width(cr, 2.2);
                    set(cr, hex(0x9aa3ab));
                    cairo_stroke(cr);
                }
                line(cr, w / 2, 68, 14, 84, 2, hex(0x9aa3ab));
                line(cr, w / 2, 68, w - 14, 84, 2, hex(0x9aa3ab));
                // The bag runs from y 80 to h - 4. The two dark bands, the light streak and the
                // star are placed inside it, and the band at h - 40 follows the picture's height.
                roundRect(cr, 8, 80, w - 16, h - 84, 26);
                fillStroke(cr, c, 3);
                roundRect(cr, 8, 96, w - 16, 10, 3);
                fillOnly(cr, darker(c, 0.3));
                roundRect(cr, 8, h - 40, w - 16, 10, 3);
                fillOnly(cr, darker(c, 0.3));
                roundRect(cr, 16, 112, 12, h - 160, 6);
                fillOnly(cr, pal::white, 0.3);
                star(cr, w / 2, 150, 18, 0.45);
                fillStroke(cr, pal::gold, 2);
            },
            "Boxing/sandbag");
    }
    add(D, "bg_2.png", 320, 150, [](cairo_t* cr, double w, double h) {
        // front ropes and corner posts, drawn over the buttons' tops
        for (int i = 0; i < 2; ++i)
            line(cr, 0, 30 + i * 24, w, 30 + i * 24, 5, i ? pal::white : pal::red);
        // A post at each side, centred 8 units from the edge and drawn after the ropes so that it
        // covers their ends.
        for (int s = 0; s < 2; ++s) {
            double x = s ? w - 8 : 8;
            roundRect(cr, x - 7, 10, 14, h - 10, 5);
            fillStroke(cr, hex(0xc0c6cc), 2);
            roundRect(cr, x - 9, 20, 18, 12, 4);
            fillStroke(cr, pal::red, 1.5);
        }
    });
    for (int k = 1; k <= 2; ++k)
        add(
            D, "an_" + std::to_string(k) + ".png", 90, 70,
            [k](cairo_t* cr, double w, double h) {
                button(cr, w, h, pal::red, "", k == 2);
                double o = k == 2 ? 3 : 0;
                // Glove and label both move down by 3 when pressed, and the glove also turns
                // further, from -0.2 to -0.5.
                glove(cr, w / 2, h / 2 - 6 + o, 0.9, k == 2 ? -0.5 : -0.2);
                TextStyle t;
                t.size = 13;
                t.outlineWidth = 1.5;
                text(cr, "PUNCH", w / 2, h - 17 + o, t);
            },
            "Boxing/button");
    add(D, "line.png", 100, 200, [](cairo_t* cr, double w, double h) {
        // The glow fades to nothing at a radius of half the width, 50 units. Past that the
        // gradient keeps its last, fully clear colour, so the rectangle's edges do not show.
        cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h / 2, 4, w / 2, h / 2, w / 2);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.8, 0.9);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.9, 0.3, 0);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        for (int i = 0; i < 12; ++i) {
            // Twelve rays, 30 degrees apart, between an inner ellipse of 20 by 30 and an outer one
            // of 46 by 92. The outer one stays inside the 50 by 100 half size, so no ray is cut
            // off.
            double a = i * M_PI / 6;
            line(cr, w / 2 + std::cos(a) * 20, h / 2 + std::sin(a) * 30, w / 2 + std::cos(a) * 46,
                 h / 2 + std::sin(a) * 92, 3, pal::white, 0.85);
        }
    });
    add(D, "miss.png", 90, 36, [](cairo_t* cr, double w, double h) {
        TextStyle t;
        t.size = 30;
        t.fill = hex(0xbfd3e6);
        t.outline = hex(0x2b3a55);
        t.outlineWidth = 3;
        t.maxWidth = w;
        text(cr, "MISS", w / 2, h / 2, t);
    });
    add(D, "score_plus.png", 22, 30, [](cairo_t* cr, double w, double h) {
        GlyphStyle g;
        g.fill = pal::gold;
        g.outlineFrac = 0.15;
        glyph(cr, w, h, '+', g);
    });
    // A broad dark rim: the rising points cross the sky, the bunting and the roof.
    GlyphStyle sg;
    sg.fill = pal::gold;
    sg.outlineFrac = 0.15;
    // Adds score_0.png to score_9.png with the size, colour and rim of score_plus.png, so the sign
    // and the digits match in a row. No dot or s picture is asked for, as both names are left at
    // their empty defaults.
    digitSet(D, "score_", 22, 30, sg);
    add(D, "dazhong1.png", 50, 50, [](cairo_t* cr, double w, double h) {
        star(cr, w / 2, h / 2, 24, 0.55, 10);
        fillStroke(cr, pal::gold, 2, pal::orange);
        TextStyle t;
        t.size = 14;
        t.fill = readableOn(pal::red, pal::white);
        t.outline = pal::white;
        t.outlineWidth = 1.5;
        t.maxWidth = w - 14;
        text(cr, "POW", w / 2, h / 2, t);
    });
}

// The eight calls hand nothing to each other: each one registers the pictures of its own folder. A
// new game needs its function added here, or its pictures are not registered.
void registerGames() {
    registerRope();
    registerBarbell();
    registerBike();
    registerTrampoline();
    registerDumbbell();
    registerYoga();
    registerChinning();
    registerBoxing();
}

}  // namespace ag
