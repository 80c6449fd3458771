// --preview DIR: a few scenes composed from the pack at the positions the
// Parts give (320x480 layout, y up), to check how the pictures fit together.
#include <sys/stat.h>

#include "common.hpp"

namespace ag {

namespace {
// Layout height. Layout points count y from the bottom and cairo from the top, so y becomes H - y.
const double H = 480;
// place picture (dir/name) with anchor (ax, ay) at layout point (x, y) (y up)
void put(cairo_t* cr, const std::string& dir, const std::string& name, double x, double y,
         double ax = 0.5, double ay = 0.5, double s = 1, double rotDeg = 0, double sx = 1) {
    // A name that is not in the pack is skipped without a message and leaves a gap in the scene.
    const Pic* p = findPic(dir, name);
    if (!p) return;
    cairo_save(cr);
    // The origin moves to the anchor before turning and scaling, so both happen about the anchor.
    // With y down on the surface, a positive rotDeg turns clockwise on screen.
    cairo_translate(cr, x, H - y);
    cairo_rotate(cr, rotDeg * M_PI / 180);
    cairo_scale(cr, s * sx, s);
    // ay counts from the picture's bottom but drawPicAt wants the top-left corner, hence 1 - ay. A
    // 100 x 200 picture with anchor (0.5, 0) starts at (-50, -200) and so stands on the point.
    drawPicAt(cr, dir, name, -ax * p->w, -(1 - ay) * p->h, 1);
    cairo_restore(cr);
}
void rope(cairo_t* cr, int k) {
    cairo_save(cr);
    // Centres the enlarged frame on layout point (160, 264). Half of 320 x 480 is 160 and 240, so
    // the left edge is 0 and the top is 480 - 264 - 240 = -24, slightly off the screen.
    cairo_translate(cr, 160 - 160, H - 264 - 240);
    cairo_scale(cr, 320.0 / kRopeFrameW, 480.0 / kRopeFrameH);
    drawRopeFrame(cr, k);
    cairo_restore(cr);
}
// Draws the top bar shared by the game scenes. countUp picks the clock: false gives the small
// "30.0s" with a score of 12 below its label, true gives the large "07.5s" and no score.
void hud(cairo_t* cr, bool countUp) {
    const std::string U = "UICommon";
    put(cr, "", "ui_ad.png", 160, 480 - 25);
    put(cr, U, "zanting1.png", 320 - 22, 388.4);
    if (!countUp) {
        put(cr, U, "jishiqi.png", 276 - 42, 398.4);
        const char* t = "30.0s";
        // Each character becomes one picture, with the dot and the s under their own names: '3'
        // gives blackNum_3.png. The loop bound is the text's length, so a longer text needs a
        // higher bound. Glyphs are anchored at their lower left and stand 12 apart.
        for (int i = 0; i < 5; ++i) {
            std::string n = t[i] == '.'   ? "blackDian.png"
                            : t[i] == 's' ? "blackS.png"
                                          : std::string("blackNum_") + t[i] + ".png";
            put(cr, U, n, 276 - 84 + 8.4 + i * 12, 398.4 - 16 + 10.56, 0, 0);
        }
        put(cr, U, "score.png", 48, 408);
        put(cr, U, "scoreNum_1.png", 48 - 16, 412.8 - 60, 0, 0, 0.8);
        put(cr, U, "scoreNum_2.png", 48, 412.8 - 60, 0, 0, 0.8);
    } else {
        put(cr, U, "time.png", 160, 398.4);
        const char* t = "07.5s";
        for (int i = 0; i < 5; ++i) {
            std::string n = t[i] == '.'   ? "Timedian.png"
                            : t[i] == 's' ? "TimeS.png"
                                          : std::string("timeNum_") + t[i] + ".png";
            // Five cells of 20 make 100, so starting at 160 - 50 centres the row on the screen.
            put(cr, U, n, 160 - 50 + i * 20, 336, 0, 0);
        }
    }
}
}  // namespace

// Draws each scene to its own PNG and finally puts them all on one sheet, all.png. The pack must
// be registered beforehand, because the pictures are looked up by name. write gets a finished
// surface and the path, while the surface stays owned here.
void writePreviews(const std::string& dir, bool (*write)(cairo_surface_t*, const std::string&)) {
    // Creates only the last folder of the path, so its parent must exist. On a second run mkdir
    // fails because the folder is there, and the run goes on.
    mkdir(dir.c_str(), 0755);
    std::vector<cairo_surface_t*> all;
    auto scene = [&](const std::string& name, const std::function<void(cairo_t*)>& f) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 320, 480);
        cairo_t* cr = cairo_create(s);
        f(cr);
        // Ends the drawing before the surface is written. The surface has its own reference and
        // lives on in all until the sheet has been painted.
        cairo_destroy(cr);
        write(s, dir + "/" + name + ".png");
        all.push_back(s);
    };
    scene("title", [](cairo_t* cr) {
        put(cr, "", "bg.png", 160, 240);
        put(cr, "", "title.png", 160, 336);
        put(cr, "", "ren1.png", 64, 0, 0.5, 0);
        put(cr, "", "ren2.png", 256, 0, 0.5, 0);
        put(cr, "", "start1.png", 160, 192);
        put(cr, "", "sound1.png", 320 - 0.8 * 44, 480 - 22);
        put(cr, "", "ui_start.png", 320 - 45, 45, 0.5, 0.5, 0.8);
        // badge letters on the arc (radius 0.4 bw = 36, scaled 0.8 with the button)
        double R = 36, T = 9 * 0.8 * 16, F = T / R, A = 0;
        for (int k = 0; k < 9; ++k) {
            // A runs along the arc to the letter's middle: half a letter for the first (0.222),
            // then a whole scaled letter (0.356) each time.
            A += k == 0 ? 0.5 * 16 / R : 16 * 0.8 / R;
            // Angles fall from left to right, starting half the span left of the top. The first
            // letter gets pi/2 + 1.6 - 0.222 = 2.95, near the left end, and the last gets about
            // 0.10, near the right.
            double th = M_PI / 2 + F / 2 - A;
            // Centred on the start button at (275, 45) with the radius scaled to 28.8. The turn is
            // the distance from the top, so letters stand upright on the arc: the first leans
            // about 79 degrees to the left.
            put(cr, "", "Qorvi/" + std::to_string(k + 1) + ".png", 275 + 0.8 * R * std::cos(th),
                45 + 0.8 * R * std::sin(th), 0.5, 0.5, 0.8, (M_PI / 2 - th) * 180 / M_PI);
        }
    });
    scene("map", [](cairo_t* cr) {
        // px and py place the stage pictures, bx and by the round buttons. Both pairs share their
        // index with stems, so a stage has to be moved or added in all of them.
        static const int px[8] = {105, 220, 63, 260, 145, 270, 64, 210},
                         py[8] = {62, 100, 180, 220, 290, 325, 370, 440};
        static const int bx[8] = {65, 205, 114, 290, 160, 240, 45, 180},
                         by[8] = {45, 58, 159, 180, 240, 290, 315, 390};
        const char* stems[8] = {"tiaosheng", "gangling", "zixingche", "bengchuang",
                                "yaling",    "yujia",    "dangang",   "quanji"};
        put(cr, "", "mapbg.png", 160, 240);
        // Shows several picture variants in one scene: the first two stages use suffix 1, the
        // third 2 and the rest 3.
        for (int i = 0; i < 8; ++i)
            put(cr, "", std::string(stems[i]) + (i <= 2 ? (i == 2 ? "2" : "1") : "3") + ".png",
                px[i], py[i]);
        for (int i = 0; i < 8; ++i) {
            // Lower-left corner of a 36 unit box around the button's centre; the offsets below are
            // fractions of it, such as 14.4 = 0.4 * 36. The first button at (65, 45) gives (47,
            // 27).
            double x = bx[i] - 18, y = by[i] - 18;
            put(cr, "", "lvbar.png", x + 18, y + 0.72);
            put(cr, "", i <= 2 ? "anniu2.png" : "anniu1.png", bx[i], by[i]);
            put(cr, "", "stageNum_" + std::to_string(i) + ".png", bx[i], by[i]);
            put(cr, "", "stagelv.png", x + 14.4, y + 0.72);
            put(cr, "", "stageLvNum_" + std::to_string(i + 1) + ".png", x + 19.8, y - 3.96, 0, 0);
        }
        put(cr, "", "xman.png", 220, 100);
        // the panel hangs from the top-left corner; its children at fractions of it
        const Pic* panel = findPic("", "touxiang.png");
        const Pic* frame = findPic("", "jingyantiao1.png");
        const Pic* fill = findPic("", "jingyantiao2.png");
        const double pw = panel->w, ph = panel->h, py0 = 480 - ph;
        put(cr, "", "touxiang.png", 0.5 * pw, 480 - 0.5 * ph);
        put(cr, "", "renlv.png", 0.55 * pw, py0 + 0.6 * ph);
        put(cr, "", "renLvNum_3.png", 0.65 * pw, py0 + 0.4 * ph, 0, 0);
        put(cr, "", "jingyantiao1.png", 0.65 * pw, py0 + 0.35 * ph);
        // Lower-left corner of the frame, found from its centre, because the fill is anchored by
        // its own corner.
        const double fx = 0.65 * pw - 0.5 * frame->w, fy = py0 + 0.35 * ph - 0.5 * frame->h;
        // Shares out the spare room between frame and fill, 0.5 across and 0.55 up. The last
        // argument squeezes the fill to 40 percent of its width, and since it is anchored at the
        // left it shrinks toward that end.
        put(cr, "", "jingyantiao2.png", fx + (frame->w - fill->w) * 0.5,
            fy + (frame->h - fill->h) * 0.55, 0, 0, 1, 0, 0.4);
    });
    scene("reminder1", [](cairo_t* cr) {
        const std::string U = "UICommon";
        put(cr, U, "bg.png", 160, 240);
        put(cr, U, "bar.png", 160, 480 - 28);
        put(cr, U, "name1.png", 160, 480 - 20);
        put(cr, U, "reminder1.png", 160, 240);
        const Pic* back = findPic(U, "back1.png");
        put(cr, U, "back1.png", 0.5 * back->w, 480 - 0.4 * back->h);
        // Mirrors the back button at the right edge. It uses that button's size, so the margins
        // match only while both pictures are equally large.
        put(cr, U, "next1.png", 320 - 0.5 * back->w, 480 - 0.4 * back->h);
    });
    // Samples from the 37 rope frames; a number added here must stay within 0 to 36.
    for (int k : {0, 10, 18, 20, 26, 33}) {
        scene("rope_" + std::to_string(k), [k](cairo_t* cr) {
            const std::string D = "RopeSkipping";
            put(cr, D, "bg.png", 160, 240);
            if (k < 20) {
                put(cr, D, "ren1.png", 160, 96, 0.5, 0);
                rope(cr, k);
            } else {
                put(cr, D, "ren1.png", 160, 96, 0.5, 0);
                rope(cr, k);  // drawn over him, as in play
            }
            put(cr, D, "jump1.png", 160, 48);
            put(cr, "UICommon", "shou1.png", 160, 48);
            hud(cr, false);
        });
    }
    scene("barbell", [](cairo_t* cr) {
        const std::string D = "Barbell";
        put(cr, D, "bg.png", 160, 240);
        double px = 157, py = 135.5;
        // The anchor is the tilt pivot inside the 320 x 400 body picture: 157 from the left and
        // 183.5 from the bottom. The lower body stays upright on that point.
        put(cr, D, "body_2.png", px, py, 157.0 / 320, 183.5 / 400);
        // upper body tilted 12 degrees with its face
        cairo_save(cr);
        cairo_translate(cr, px, H - py);
        cairo_rotate(cr, 12 * M_PI / 180);
        // Undoes the pivot in picture pixels, with y from the top: 400 - 183.5 = 216.5. The upper
        // body then turns about the same point the lower body is pinned to, so the halves stay
        // joined at the waist.
        cairo_translate(cr, -157, -(400 - 183.5));
        drawPicAt(cr, D, "body_1.png", 0, 0, 1);
        // Takes the lower-left corner of a face part in body pixels with y up and turns it into a
        // top-left corner: an eye at y 294.5 and 16 high starts at 400 - 294.5 - 16 = 89.5. Drawn
        // before the restore, the parts tilt with the body.
        auto part = [&](const std::string& n, double x, double y, double w, double h) {
            drawPicAt(cr, D, n, x, 400 - y - h, 1);
        };
        part("eye_left_1.png", 128.5, 294.5, 22, 16);
        part("eye_right_1.png", 164, 294.5, 22, 16);
        // Eye corner plus half its width of 22, then 5 toward the nose, less half the ball's 8,
        // which gives 140.5. The other ball uses -5, so both look inward.
        part("eyeball.png", 128.5 + 11 + 5 - 4, 294.5 + 8 - 4, 8, 8);
        part("eyeball.png", 164 + 11 - 5 - 4, 294.5 + 8 - 4, 8, 8);
        part("brow_left_1.png", 132, 310, 22, 8);
        part("brow_right_1.png", 161, 311, 22, 8);
        part("mouth_1.png", 141, 271.5, 32, 14);
        cairo_restore(cr);
        put(cr, D, "duichengbiao.png", 160, 12, 0.5, 0.25);
        // Pinned to the same point as the picture below it and turned about a spot a quarter of
        // its height up, by the same 12 degrees as the body.
        put(cr, "Yoga", "duichengbiao2.png", 160, 12, 0.5, 0.25, 1, 12);
        put(cr, D, "left_1.png", 64, 48);
        put(cr, D, "right_1.png", 256, 48);
        hud(cr, true);
    });
    scene("trampoline", [](cairo_t* cr) {
        const std::string D = "Trampoline";
        put(cr, D, "bg.png", 160, 240);
        put(cr, D, "fangding.png", 160, 430, 0.5, 1);
        put(cr, "", "ui_ad.png", 160, 480, 0.5, 1);
        put(cr, D, "chuangshadow.png", 160, 57.6 - 40 + 32);
        put(cr, D, "trampoline_1.png", 160, 57.6);
        put(cr, D, "shadow.png", 160, 57.6 - 40 + 0.87 * 80 - 8);
        put(cr, D, "ren1.png", 160, 57.6 + 64, 0.5, 0.5, 0.8);
        put(cr, D, "ren3.png", 60, 377.4, 0.5, 0.5, 0.8);
        put(cr, D, "power.png", 288, 81.6);
        put(cr, D, "powerbar3.png", 288, 206.4);
        // Stands at 72 percent of a 200 high range centred on the bar: 206.4 - 100 + 144 = 250.4.
        put(cr, D, "jiantou.png", 288, 206.4 - 100 + 0.72 * 200);
        put(cr, D, "jump1.png", 160, 21);
        put(cr, D, "perfect.png", 160, 240);
        hud(cr, false);
    });
    scene("result", [](cairo_t* cr) {
        const std::string J = "jiFenUi";
        put(cr, J, "bg.png", 160, 240);
        put(cr, "UICommon", "blackbar.png", 160, 460);
        put(cr, J, "lv.png", 112, 432);
        put(cr, J, "LvGang.png", 169.6, 432);
        put(cr, J, "LvNum_2.png", 182.4, 391.2, 0, 0);
        put(cr, J, "caloriebar.png", 160, 369.6);
        // Lower-left corner of a 280 x 46 box centred on the calorie bar, (20, 346.6). The parts
        // below are offsets from it, with heights as fractions of ch.
        double cx = 160 - 140, cy = 369.6 - 23, ch = 46;
        put(cr, J, "calorie.png", cx + 140, cy + 0.7 * ch);
        put(cr, J, "tbar.png", cx + 140, cy + 0.37 * ch);
        // Anchored at the left and squeezed to 0.4, so the bar looks partly filled from that end.
        put(cr, J, "tbar1.png", cx + 140 - 115 + 3, cy + 0.37 * ch - 7 + 2.5, 0, 0, 1, 0, 0.4);
        put(cr, J, "calorieNum_1.png", cx + 134.4 - 20, cy + 0.2 * ch, 0, 0);
        put(cr, J, "calorieNum_0.png", cx + 134.4 - 10, cy + 0.2 * ch, 0, 0);
        put(cr, J, "caloriegang.png", cx + 140, cy + 0.35 * ch);
        put(cr, J, "calorieNum_2.png", cx + 140, cy + 0.2 * ch, 0, 0);
        put(cr, J, "calorieNum_5.png", cx + 150, cy + 0.2 * ch, 0, 0);
        for (int i = 0; i < 3; ++i) put(cr, J, i < 2 ? "star1.png" : "star2.png", 80 + i * 80, 288);
        put(cr, J, "jbar.png", 160, 206.4);
        // Heights count from the bottom of a 70 high box: 35 below its centre, then 49 up for the
        // label and 3.5 for the digits. The best score block repeats this around 129.6.
        put(cr, J, "score.png", 160, 206.4 - 35 + 49);
        put(cr, J, "ScoreNum_1.png", 160 - 18, 206.4 - 35 + 3.5, 0, 0);
        put(cr, J, "ScoreNum_2.png", 160, 206.4 - 35 + 3.5, 0, 0);
        put(cr, J, "jbar.png", 160, 129.6);
        put(cr, J, "bestscore.png", 160, 129.6 - 35 + 49);
        put(cr, J, "bestScore_1.png", 160 - 16, 129.6 - 35 + 3.5, 0, 0);
        put(cr, J, "bestScore_5.png", 160, 129.6 - 35 + 3.5, 0, 0);
        put(cr, J, "done1.png", 160, 57.6);
    });
    scene("gameover", [](cairo_t* cr) {
        put(cr, "RidingBike", "beijing.png", 160, 240);
        put(cr, "RidingBike", "dongzuo1.png", 160, 206.4);
        put(cr, "RidingBike", "anniur1.png", 80, 48);
        put(cr, "RidingBike", "anjiul2.png", 240, 48);
        // Dims what has been drawn so far with black at about 59 percent. The panel and its
        // buttons have to follow it to stay bright.
        cairo_rectangle(cr, 0, 0, 320, 480);
        set(cr, pal::black, 150 / 255.0);
        cairo_fill(cr);
        put(cr, "UICommon", "newpannel.png", 160, 240);
        // 240 - 110 = 130 is the bottom of a 220 high panel; 176, 132 and 66 are 0.8, 0.6 and 0.3
        // of that height.
        put(cr, "UICommon", "gameover.png", 160, 240 - 110 + 176);
        put(cr, "UICommon", "newzi.png", 160, 240 - 110 + 132);
        put(cr, "UICommon", "ok1.png", 160, 240 - 110 + 66);
    });
    scene("success", [](cairo_t* cr) {
        const std::string U = "UICommon";
        put(cr, U, "Win_bg.png", 160, 240);
        put(cr, U, "Win_congra.png", 160, 432);
        put(cr, U, "Win_ren1.png", 160, 216);
        // Lower-left corner of a 240 x 300 box around the man's centre, (40, 66). Face parts are
        // fractions of that box, so the mouth lands at y 66 + 204 = 270.
        double fx = 160 - 120, fy = 216 - 150;
        put(cr, U, "Win_zui.png", fx + 120, fy + 0.68 * 300);
        put(cr, U, "Win_meimaol.png", fx + 0.448 * 240, fy + 0.778 * 300);
        put(cr, U, "Win_meimaor.png", fx + 0.55 * 240, fy + 0.778 * 300);
        put(cr, U, "home1.png", 160, 30);
    });
    scene("yoga", [](cairo_t* cr) {
        const std::string D = "Yoga";
        put(cr, D, "bj2.png", 160, 240);
        cairo_save(cr);
        cairo_translate(cr, 160, H - 62.4);
        cairo_rotate(cr, 10 * M_PI / 180);
        // The pivot is on the bottom edge of the 125 x 210 picture, 0.43 of the way across, so he
        // leans 10 degrees from his foot.
        cairo_translate(cr, -0.43 * 125, -210);
        drawPicAt(cr, D, "ren1.png", 0, 0, 1);
        // Unlike the helper in the barbell scene, this one takes the part's centre as fractions of
        // the body, with fy from the bottom. An eye at (0.4, 0.84) sized 10 x 12 starts at (45,
        // 27.6).
        auto part = [&](const std::string& n, double fx, double fy, double w, double h) {
            drawPicAt(cr, D, n, fx * 125 - w / 2, 210 - fy * 210 - h / 2, 1);
        };
        part("yanzhu.png", 0.4, 0.84, 10, 12);
        part("yanzhu.png", 0.6, 0.84, 10, 12);
        part("meimao1.png", 0.4, 0.89, 14, 6);
        part("meimao2.png", 0.6, 0.89, 14, 6);
        part("zui.png", 0.5, 0.75, 20, 10);
        cairo_restore(cr);
        // Drawn after the restore, so the shoes stay level on the pivot point while the body
        // leans.
        put(cr, D, "shoes.png", 160, 62.4);
        put(cr, D, "duichengbiao1.png", 160, 11.25, 0.5, 0.25);
        put(cr, D, "duichengbiao2.png", 160, 11.25, 0.5, 0.25, 1, 10);
        hud(cr, true);
    });
    scene("chinning", [](cairo_t* cr) {
        const std::string D = "Chinning";
        put(cr, D, "bj1.png", 160, 240);
        put(cr, D, "ren1.png", 160, 240);
        put(cr, D, "jiazi2.png", 25.6, 168);
        put(cr, D, "jiazi1.png", 294.4, 168);
        put(cr, D, "bar.png", 272, 168);
        // 48 is the foot of a 240 high bar centred at 168. This marker hangs from 92 percent of
        // it, y 268.8, by its top edge, and the next one stands near the foot on its bottom edge.
        put(cr, D, "up.png", 272, 48 + 0.92 * 240, 0.5, 1);
        put(cr, D, "anniu.png", 272, 48 + 7.2, 0.5, 0);
        put(cr, D, "zhizhen.png", 281.6, 57.6);
        hud(cr, false);
    });
    scene("boxing", [](cairo_t* cr) {
        const std::string D = "Boxing";
        put(cr, D, "bg1_1.png", 53.5, 240);
        put(cr, D, "bg1_2.png", 160, 240);
        put(cr, D, "bg1_3.png", 266.5, 240);
        put(cr, D, "sd2_1.png", 160, 240);
        put(cr, D, "dazhong1.png", 160 - 40 + 40, 240 - 130 + 150);
        // The buttons use the same three columns as the background strips, 53.5, 160 and 266.5,
        // and the middle one shows the other picture.
        for (int i = 0; i < 3; ++i)
            put(cr, D, i == 1 ? "an_2.png" : "an_1.png", 53.5 + i * 106.5, 35);
        put(cr, D, "bg_2.png", 0, 0, 0, 0);
        put(cr, D, "miss.png", 53.5, 330);
        hud(cr, false);
    });
    scene("dumbbell", [](cairo_t* cr) {
        const std::string D = "Dumbbell";
        put(cr, D, "beijing.png", 160, 240);
        put(cr, D, "dongzuo2.png", 160, 206.4);
        put(cr, D, "anniul1.png", 80, 38.4);
        put(cr, D, "anniur2.png", 240, 38.4);
        put(cr, D, "done1.png", 160, 105.6);
        put(cr, "UICommon", "scoreNum_3.png", 268.8, 103.2);
        hud(cr, true);
    });
    scene("failed", [](cairo_t* cr) {
        const std::string J = "jiFenUi";
        put(cr, J, "bg.png", 160, 240);
        put(cr, J, "failed.png", 160, 422.4);
        put(cr, "Dumbbell", "lose1.png", 160, 336);
        put(cr, J, "replay.png", 80, 220.8 - 40 - 14.4);
        put(cr, J, "re1.png", 80, 220.8);
        put(cr, J, "exit.png", 240, 220.8 - 40 - 14.4);
        put(cr, J, "ex1.png", 240, 220.8);
        put(cr, J, "ren.png", 160, 0, 0.5, 0);
    });
    scene("pause", [](cairo_t* cr) {
        const std::string U = "UICommon";
        put(cr, "jiFenUi", "bg.png", 160, 240);
        put(cr, U, "pause.png", 160, 288);
        put(cr, U, "pause_re1.png", 224, 192);
        put(cr, U, "pause_resume.png", 224, 192 - 36);
        put(cr, U, "pause_ex1.png", 96, 192);
        put(cr, U, "pause_exit.png", 96, 192 - 36);
        put(cr, U, "ready.png", 160, 100, 0.5, 0.5, 1.0);
    });
    const int cols = 5;
    // Rounds up so that a part-filled last row still gets space: 20 scenes make 24 / 5 = 4 rows,
    // and 21 would make 5.
    int rows = int(all.size() + cols - 1) / cols;
    cairo_surface_t* m = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cols * 330, rows * 490);
    cairo_t* cr = cairo_create(m);
    for (size_t i = 0; i < all.size(); ++i) {
        // Each cell is 10 larger than a scene, leaving a margin of 5 on all sides. Scenes fill the
        // rows in the order they were made: index 7 goes to column 2, row 1, at (665, 495).
        cairo_set_source_surface(cr, all[i], double(i % cols) * 330 + 5,
                                 double(i / cols) * 490 + 5);
        cairo_paint(cr);
        // Gives up the reference kept since the scene was made. Cairo holds its own on the current
        // source, so releasing it right after painting is fine.
        cairo_surface_destroy(all[i]);
    }
    cairo_destroy(cr);
    write(m, dir + "/all.png");
    cairo_surface_destroy(m);
}

}  // namespace ag
