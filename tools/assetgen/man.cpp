/*
 * Draws the cartoon figures as cairo vector shapes: the man from a Pose, his head alone, and a
 * coach in a fixed stance. Shapes are painted back to front, so the order of calls decides what
 * covers what. Eyes, brows and mouth are separate painters that take a centre and a scale; both
 * heads of the man and the coach's face share them. Each painter wraps its transform in save and
 * restore, so the caller's coordinates survive, and y grows downward throughout.
 */
#include "man.hpp"

namespace ag {

// Works in eye units around (cx, cy). side is -1 for the eye on screen left and 1 for the right,
// and mirrors the shape. pdx and pdy move the pupil in those units, so the shift grows with s.
// Only the open, wide and sad eyes use them.
void drawEye(cairo_t* cr, double cx, double cy, double s, Eyes e, int side, double pdx,
             double pdy) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    switch (e) {
        case EyeOpen:
        case EyeWide:
        case EyeSad: {
            double ry = e == EyeWide ? 8 : 7;
            ellipse(cr, 0, 0, 6, ry);
            fillStroke(cr, pal::white, 1.5);
            // The pupil rests 0.8 outward and is not clipped to the white. On the right eye it
            // reaches 0.8 + 3.3 = 4.1 of the 6 available, so a sideways shift much above 1.9 would
            // push it over the rim.
            ellipse(cr, pdx + side * 0.8, pdy + 1, 3.3, 4);
            fillOnly(cr, pal::black);
            circle(cr, pdx + side * 0.8 - 1.2, pdy - 0.8, 1.2);
            fillOnly(cr, pal::white);
            // Painted last because the lid has to cover the white and the pupil. Its lower edge
            // falls toward the outer corner: for side -1 it runs from y 0 at x -7 up to y -4 at x
            // 7, and side 1 mirrors that.
            if (e == EyeSad) {
                // droopy lid
                cairo_move_to(cr, -7, -2 - side * 2);
                cairo_line_to(cr, 7, -2 + side * 2);
                cairo_line_to(cr, 7, -9);
                cairo_line_to(cr, -7, -9);
                cairo_close_path(cr);
                fillStroke(cr, pal::skin, 1.3);
            }
            break;
        }
        case EyeHappy:
            // Cairo angles turn toward positive y, which is down here, so 1.1 to 1.9 pi passes
            // over the top and gives an arch. Its highest point is 3 - 5.5 = -2.5.
            cairo_arc(cr, 0, 3, 5.5, M_PI * 1.1, M_PI * 1.9);
            cairo_set_line_width(cr, 2.4);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            set(cr, pal::outline);
            cairo_stroke(cr);
            break;
        case EyeSqueeze:
            // The tip lies at 5 * side, on the outer side of each eye, so the pair reads as < on
            // the left and > on the right.
            cairo_move_to(cr, -5 * side, -4);
            cairo_line_to(cr, 5 * side, 0);
            cairo_line_to(cr, -5 * side, 4);
            cairo_set_line_width(cr, 2.4);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            set(cr, pal::outline);
            cairo_stroke(cr);
            break;
        case EyeDizzy:
            line(cr, -4.5, -4.5, 4.5, 4.5, 2.4, pal::outline);
            line(cr, -4.5, 4.5, 4.5, -4.5, 2.4, pal::outline);
            break;
        case EyeNone:
            break;
    }
    cairo_restore(cr);
}

void drawBrow(cairo_t* cr, double cx, double cy, double s, Brows b, int side) {
    // Returns before cairo_save, so the save and restore below stay paired.
    if (b == BrowNone) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    double inner = 0, outer = 0;  // y offsets of the inner and outer ends
    // A smaller y is higher on screen. Strain therefore pulls the inner end down (2.5) and the
    // outer end up (-2) for a frown, while sad does the reverse.
    switch (b) {
        case BrowNormal:
            inner = 0;
            outer = 0.5;
            break;
        case BrowRaised:
            inner = -2;
            outer = -1;
            break;
        case BrowStrain:
            inner = 2.5;
            outer = -2;
            break;
        case BrowSad:
            inner = -2.5;
            outer = 1.5;
            break;
        default:
            break;
    }
    // side -1 = his right on screen left; inner end points to the face centre
    double xi = 5 * side * -1 * -1;  // inner is toward centre: for left brow (side=-1) inner at +x
    xi = side < 0 ? 5 : -5;
    double xo = -xi;
    cairo_move_to(cr, xo, outer);
    // Both control points sit 2.5 above their ends, so the brow stays arched whatever its tilt.
    cairo_curve_to(cr, xo * 0.4, outer - 2.5, xi * 0.4, inner - 2.5, xi, inner);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    set(cr, pal::hair);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void drawMouth(cairo_t* cr, double cx, double cy, double s, Mouth m) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    switch (m) {
        case MouthSmile:
            // Ends at -2 with control points at 5 put the middle at (-2 + 15 + 15 - 2) / 8 = 3.25,
            // below the ends. The sad mouth swaps the signs and bends upward.
            cairo_move_to(cr, -8, -2);
            cairo_curve_to(cr, -4, 5, 4, 5, 8, -2);
            cairo_set_line_width(cr, 2.4);
            set(cr, pal::outline);
            cairo_stroke(cr);
            break;
        case MouthLaugh:
            cairo_move_to(cr, -9, -3);
            cairo_curve_to(cr, -7, 9, 7, 9, 9, -3);
            cairo_close_path(cr);
            fillStroke(cr, hex(0x9c2a2a), 1.8);
            // The tongue is not clipped, so it has to fit inside the mouth: it reaches 3.5 + 2.2 =
            // 5.7, just above the mouth's lowest point at 6.
            ellipse(cr, 0, 3.5, 4.5, 2.2);
            fillOnly(cr, hex(0xff7a7a));
            break;
        case MouthTeeth:
            roundRect(cr, -9, -4, 18, 8, 3);
            fillStroke(cr, pal::white, 1.8);
            line(cr, -9, 0, 9, 0, 1.2, pal::outline);
            // Uprights at -4.5, 0 and 4.5 split the 18 wide box into four equal columns, and the
            // line at y 0 makes two rows of them.
            for (int i = -1; i <= 1; ++i) line(cr, i * 4.5, -4, i * 4.5, 4, 1.0, pal::outline);
            break;
        case MouthSad:
            cairo_move_to(cr, -7, 3);
            cairo_curve_to(cr, -3, -3, 3, -3, 7, 3);
            cairo_set_line_width(cr, 2.4);
            set(cr, pal::outline);
            cairo_stroke(cr);
            break;
        case MouthO:
            ellipse(cr, 0, 0, 4.5, 5.5);
            fillStroke(cr, hex(0x9c2a2a), 1.8);
            break;
        case MouthFlat:
            cairo_move_to(cr, -7, 0);
            cairo_curve_to(cr, -3, 1.5, 3, 1.5, 7, 0);
            cairo_set_line_width(cr, 2.4);
            set(cr, pal::outline);
            cairo_stroke(cr);
            break;
        case MouthNone:
            break;
    }
    cairo_restore(cr);
}

// Head without eyes/brows/mouth (those are drawn by the caller or by drawFace).
static void headBase(cairo_t* cr, double cx, double cy, double s, bool tuft = true) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    // ears
    circle(cr, -29, 2, 7);
    fillStroke(cr, pal::skin, 2);
    circle(cr, 29, 2, 7);
    fillStroke(cr, pal::skin, 2);
    // head
    ellipse(cr, 0, 0, 30, 29);
    fillStroke(cr, pal::skin, 2.2);
    // hair tuft
    if (tuft) {
        cairo_move_to(cr, -8, -27);
        cairo_curve_to(cr, -10, -40, 2, -40, 0, -29);
        cairo_curve_to(cr, 3, -41, 14, -37, 8, -27);
        cairo_close_path(cr);
        fillStroke(cr, pal::hair, 1.8);
    }
    // sweat band
    cairo_save(cr);
    // The band path runs out to x 32, past the head's half width of 30, and this clip trims it to
    // the head outline. A cairo clip can only shrink, so the inner save and restore is what lifts
    // it again.
    ellipse(cr, 0, 0, 30, 29);
    cairo_clip(cr);
    cairo_move_to(cr, -32, -17);
    cairo_curve_to(cr, -12, -25, 12, -25, 32, -17);
    cairo_line_to(cr, 32, -9);
    cairo_curve_to(cr, 12, -17, -12, -17, -32, -9);
    cairo_close_path(cr);
    fillStroke(cr, pal::band, 1.6);
    cairo_move_to(cr, -30, -15);
    cairo_curve_to(cr, -12, -21, 12, -21, 30, -15);
    cairo_set_line_width(cr, 1.2);
    set(cr, pal::white, 0.8);
    cairo_stroke(cr);
    cairo_restore(cr);
    // cheeks and nose
    ellipse(cr, -18, 9, 5.5, 3.5);
    fillOnly(cr, pal::cheek, 0.7);
    ellipse(cr, 18, 9, 5.5, 3.5);
    fillOnly(cr, pal::cheek, 0.7);
    ellipse(cr, 0, 4, 4.5, 3.5);
    fillStroke(cr, pal::skinShade, 1.4);
    cairo_restore(cr);
}

// The parts are placed in the caller's units, so each offset is multiplied by s: at s = 2 the eyes
// sit 22 from the centre. drawFatMan repeats the same offsets (11, 2, 11, 13), so change both
// together or the two heads will differ. The tuft is always drawn here and the pupils stay
// centred.
void drawHeadOnly(cairo_t* cr, double cx, double cy, double s, Eyes e, Mouth m, Brows b) {
    headBase(cr, cx, cy, s);
    drawEye(cr, cx - 11 * s, cy - 2 * s, s, e, -1);
    drawEye(cr, cx + 11 * s, cy - 2 * s, s, e, 1);
    drawBrow(cr, cx - 11 * s, cy - 11 * s, s, b, -1);
    drawBrow(cr, cx + 11 * s, cy - 11 * s, s, b, 1);
    drawMouth(cr, cx, cy + 13 * s, s, m);
}

// Used when a pose leaves an elbow or knee out. The shift is at right angles to a-b: from (0, 0)
// to (0, 10) a bend of 3 gives (-3, 5), and a bend of 0 gives the plain midpoint.
static P2 autoJoint(P2 a, P2 b, double bend) {
    // a point off the middle of a-b, to the side given by bend
    double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
    double dx = b.x - a.x, dy = b.y - a.y;
    // The tiny addend avoids dividing by zero when both ends coincide; the joint then falls on
    // that same point.
    double len = std::sqrt(dx * dx + dy * dy) + 1e-9;
    return {mx - dy / len * bend, my + dx / len * bend};
}

static void arm(cairo_t* cr, P2 sh, P2 el, P2 hd, bool fist) {
    // Only x is tested, so NaN there means "no elbow given" and a pose that sets x must set y too.
    // With the default left hand the elbow becomes the middle of (-34, -92) and (-52, -56), which
    // is (-43, -74).
    if (std::isnan(el.x)) el = autoJoint(sh, hd, 0);
    limb(cr, {{sh.x, sh.y}, {el.x, el.y}, {hd.x, hd.y}}, 12, pal::skin);
    // sleeve
    circle(cr, sh.x, sh.y + 2, 10);
    fillStroke(cr, pal::shirt, 2);
    circle(cr, hd.x, hd.y, fist ? 7.5 : 7);
    fillStroke(cr, pal::skin, 2);
}

// ft is the middle of the sole at ground level, so the skin stops 7 above it and sock and shoe
// cover the rest. Sock and shoe come after the limb for that reason.
static void leg(cairo_t* cr, P2 hip, P2 kn, P2 ft, double dir) {
    if (std::isnan(kn.x)) kn = autoJoint(hip, {ft.x, ft.y - 6}, 0);
    limb(cr, {{hip.x, hip.y}, {kn.x, kn.y}, {ft.x, ft.y - 7}}, 15, pal::skin);
    // sock
    limb(cr, {{ft.x, ft.y - 12}, {ft.x, ft.y - 7}}, 13, pal::white);
    // shoe
    cairo_save(cr);
    // dir moves the shoe 4 units toward the toes, -1 for screen left and 1 for right, while the
    // ankle stays above ft.
    cairo_translate(cr, ft.x + dir * 4, ft.y - 5);
    ellipse(cr, 0, 0, 13, 6.5);
    fillStroke(cr, pal::shoe, 2);
    line(cr, -8, 0, 8, 0, 2, pal::red);
    cairo_rectangle(cr, -13, 3, 26, 3);
    cairo_restore(cr);
    cairo_new_path(cr);
}

// Legs and shorts come first, then the belly, then the head, so each covers the edge of the one
// before. The two halves have their own save and restore, which keeps one half's clip away from
// the other.
void drawFatMan(cairo_t* cr, const Pose& p) {
    cairo_save(cr);
    if (p.drawLower) {
        cairo_save(cr);
        if (!std::isnan(p.lowerClipY)) {
            // NaN means no clip. Otherwise only what lies below lowerClipY stays. Giving both
            // halves the same value cuts the figure along one line, so the halves can be drawn
            // apart.
            cairo_rectangle(cr, -400, p.lowerClipY, 800, 800);
            cairo_clip(cr);
        }
        leg(cr, kLHip, p.lKnee, p.lFoot, p.lFootDir);
        leg(cr, kRHip, p.rKnee, p.rFoot, p.rFootDir);
        // shorts: lower part of the belly
        cairo_save(cr);
        ellipse(cr, kBody.x, kBody.y, kBodyRx, kBodyRy);
        cairo_new_path(cr);
        // The hems end at y -18 and -16, lower than the belly's bottom at -62 + 42 = -20, so the
        // trouser legs still show once the belly is painted over them.
        cairo_move_to(cr, -kBodyRx - 2, -48);
        cairo_line_to(cr, kBodyRx + 2, -48);
        cairo_line_to(cr, 34, -18);
        cairo_line_to(cr, 4, -16);
        cairo_line_to(cr, 0, -24);
        cairo_line_to(cr, -4, -16);
        cairo_line_to(cr, -34, -18);
        cairo_close_path(cr);
        fillStroke(cr, pal::shorts, 2);
        line(cr, -38, -26, -30, -20, 2, pal::white, 0.8);
        line(cr, 38, -26, 30, -20, 2, pal::white, 0.8);
        cairo_restore(cr);
        cairo_restore(cr);
    }
    if (p.drawUpper) {
        cairo_save(cr);
        if (!std::isnan(p.upperClipY)) {
            // The height is 800 + upperClipY so that the bottom edge lands on upperClipY: for -46
            // the box runs from -800 over 754 units to -46.
            cairo_rectangle(cr, -400, -800, 800, 800 + p.upperClipY);
            cairo_clip(cr);
        }
        if (p.drawArms && p.armsBehind) {
            arm(cr, kLShoulder, p.lElbow, p.lHand, p.handsFist);
            arm(cr, kRShoulder, p.rElbow, p.rHand, p.handsFist);
        }
        // belly (shirt)
        ellipse(cr, kBody.x, kBody.y, kBodyRx, kBodyRy);
        fillStroke(cr, pal::shirt, 2.2);
        // shirt shade and emblem
        cairo_save(cr);
        ellipse(cr, kBody.x, kBody.y, kBodyRx, kBodyRy);
        // Keeps the 120 wide waistband inside the round belly, whose half width is 46.
        cairo_clip(cr);
        ellipse(cr, kBody.x + 14, kBody.y + 16, kBodyRx, kBodyRy);
        cairo_new_path(cr);
        ellipse(cr, -14, -78, 14, 9);
        fillOnly(cr, pal::white, 0.35);
        // waistband of the shorts seen under the belly
        cairo_rectangle(cr, -60, -46, 120, 30);
        fillOnly(cr, pal::shorts);
        line(cr, -60, -46, 60, -46, 2, pal::outline);
        cairo_restore(cr);
        // The waistband fill has covered the inner half of the first outline, so the outline is
        // stroked again after the clip is gone.
        ellipse(cr, kBody.x, kBody.y, kBodyRx, kBodyRy);
        cairo_set_line_width(cr, 2.2);
        set(cr, pal::outline);
        cairo_stroke(cr);
        // heart emblem
        cairo_save(cr);
        cairo_translate(cr, 0, -70);
        cairo_move_to(cr, 0, 6);
        cairo_curve_to(cr, -12, -2, -7, -12, 0, -5);
        cairo_curve_to(cr, 7, -12, 12, -2, 0, 6);
        cairo_close_path(cr);
        fillStroke(cr, pal::red, 1.5);
        cairo_restore(cr);
        // navel
        ellipse(cr, 0, -52, 1.6, 2);
        fillOnly(cr, darker(pal::shirt, 0.4));
        // Face and sweat are nested in here, so neither shows without the head, and the head
        // itself needs drawUpper.
        if (p.drawHead) {
            const double hs = p.headScale;
            headBase(cr, kHead.x, kHead.y + p.headDy, hs, p.tuft);
            if (p.drawFace) {
                double hy = kHead.y + p.headDy;
                // headDy is carried by hy and hs scales the offsets, so the face follows the head.
                // The x offsets count from 0 and rely on kHead.x being 0.
                drawEye(cr, -11 * hs, hy - 2 * hs, hs, p.eyes, -1, p.pupilDx, p.pupilDy);
                drawEye(cr, 11 * hs, hy - 2 * hs, hs, p.eyes, 1, p.pupilDx, p.pupilDy);
                drawBrow(cr, -11 * hs, hy - 11 * hs, hs, p.brows, -1);
                drawBrow(cr, 11 * hs, hy - 11 * hs, hs, p.brows, 1);
                drawMouth(cr, 0, hy + 13 * hs, hs, p.mouth);
            }
            if (p.sweat) {
                for (int i = 0; i < 2; ++i) {
                    double x = 30 + i * 6, y = kHead.y - 14 + i * 12;
                    cairo_move_to(cr, x, y - 6);
                    cairo_curve_to(cr, x + 5, y, x + 3, y + 4, x, y + 4);
                    cairo_curve_to(cr, x - 3, y + 4, x - 5, y, x, y - 6);
                    fillStroke(cr, hex(0x9fe3ff), 1.2, hex(0x2b7bb9));
                }
            }
        }
        // Arms in front come after the head, so raised hands can cover the face.
        if (p.drawArms && !p.armsBehind) {
            arm(cr, kLShoulder, p.lElbow, p.lHand, p.handsFist);
            arm(cr, kRShoulder, p.rElbow, p.rHand, p.handsFist);
        }
        cairo_restore(cr);
    }
    cairo_restore(cr);
}

void drawCoach(cairo_t* cr) {
    // A slim, cheerful coach in a green track suit with a whistle. Origin at feet, ~175 tall.
    RGB suit = hex(0x2fb36b);
    // The legs start at y -70, above the torso's lower edge at -128 + 64 = -64, so the torso
    // painted later hides the joint.
    limb(cr, {{-8, -70}, {-10, -35}, {-12, -6}}, 12, suit);
    limb(cr, {{8, -70}, {10, -35}, {12, -6}}, 12, suit);
    ellipse(cr, -15, -5, 11, 5.5);
    fillStroke(cr, pal::white, 2);
    ellipse(cr, 15, -5, 11, 5.5);
    fillStroke(cr, pal::white, 2);
    // torso
    roundRect(cr, -20, -128, 40, 64, 14);
    fillStroke(cr, suit, 2.2);
    line(cr, 0, -126, 0, -66, 2, pal::white);
    line(cr, -20, -100, -20, -70, 0.1, suit);
    // arms: one up waving, one on hip
    limb(cr, {{-18, -120}, {-36, -138}, {-40, -162}}, 10, suit);
    circle(cr, -40, -166, 6.5);
    fillStroke(cr, pal::skin, 2);
    limb(cr, {{18, -120}, {32, -100}, {18, -82}}, 10, suit);
    // whistle on a string
    line(cr, -8, -126, 0, -104, 1.2, pal::red);
    line(cr, 8, -126, 0, -104, 1.2, pal::red);
    // Spans y -106 to -99 and so covers the point at -104 where the two strings meet.
    roundRect(cr, -5, -106, 10, 7, 2);
    fillStroke(cr, pal::gold, 1.4);
    // head
    circle(cr, 0, -148, 20);
    fillStroke(cr, pal::skin, 2.2);
    // ponytail and cap
    ellipse(cr, 20, -150, 9, 5);
    fillStroke(cr, hex(0x3b2a1a), 1.8);
    cairo_move_to(cr, -21, -152);
    // The crown peaks at (2 * -152 + 6 * -176) / 8 = -170, just clear of the head's top at -168.
    // The cap comes after the ponytail and overlaps it.
    cairo_curve_to(cr, -20, -176, 20, -176, 21, -152);
    cairo_close_path(cr);
    fillStroke(cr, pal::red, 2);
    roundRect(cr, -32, -156, 30, 6, 3);
    fillStroke(cr, pal::red, 1.8);
    // The coach's head has radius 20 against about 30 for the man, so the shared face parts are
    // drawn at 0.7 and 0.8.
    drawEye(cr, -7, -146, 0.7, EyeOpen, -1);
    drawEye(cr, 7, -146, 0.7, EyeOpen, 1);
    drawMouth(cr, 0, -136, 0.8, MouthLaugh);
    ellipse(cr, -12, -140, 3.5, 2.2);
    fillOnly(cr, pal::cheek, 0.7);
    ellipse(cr, 12, -140, 3.5, 2.2);
    fillOnly(cr, pal::cheek, 0.7);
}

}  // namespace ag
