// The title's "who is playing?": only when the family has more than one child, one tap on a
// face makes that child the one playing and opens the map with their progress.

#include <gtest/gtest.h>

#include <string>

#include "engine/storage/KeyValueStore.hpp"
#include "flow/FT_Family.hpp"
#include "flow/FT_Progress.hpp"
#include "flow/FT_WhoIsPlaying.hpp"
#include "flow/StartScene.hpp"
#include "support/SceneHarness.hpp"

namespace {

using test::SceneHarness;

// Opens the title scene with one, two and six children and checks whether the question appears,
// what a tap on a face changes, and whether the layout holds. Children come from FT_Family, and
// progress is written to the store before the second child is added, so the test can tell the two
// children's values apart. The geometry helpers compare boxes in world coordinates, which lets
// nodes with different parents be measured against each other.
engine::Rect box(const engine::Node* n) { return n->boundingBoxInWorld(); }

// Allows 0.01 of rounding on each side, so a box lying exactly on the outer edge still counts as
// inside.
bool inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.minX() >= outer.minX() - 0.01f && inner.maxX() <= outer.maxX() + 0.01f &&
           inner.minY() >= outer.minY() - 0.01f && inner.maxY() <= outer.maxY() + 0.01f;
}

// Strict comparisons mean that boxes sharing just an edge do not overlap: spans 0 to 10 and 10 to
// 20 fail the test 10 < 10.
bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

// Adds up nodes, not distinct pictures, so two children with the same face count as two.
int facesShown(engine::Node* root) {
    int n = 0;
    for (int face = 1; face <= FT_Family::kFaceCount; ++face) {
        n += static_cast<int>(
            SceneHarness::findByImage(root, "face" + std::to_string(face) + ".png").size());
    }
    return n;
}

TEST(FT_WhoIsPlaying, ASingleChildSeesTheTitleAsBefore) {
    SceneHarness h;
    h.run(StartScene::scene());
    h.step();
    EXPECT_EQ(SceneHarness::findByImage(h.running(), "start1.png").size(), 1u);
    EXPECT_TRUE(SceneHarness::findByClass(h.running(), "FT_WhoIsPlaying").empty());
    EXPECT_EQ(facesShown(h.running()), 0);
}

TEST(FT_WhoIsPlaying, OneTapOnAFacePicksTheChildAndOpensTheirMap) {
    SceneHarness h;
    // Written before Mia exists, so this progress belongs to the first child.
    h.store().setIntegerForKey(kKeyBlinkId, 4);
    h.store().setIntegerForKey(kKeyGameCalorie, 500);
    h.store().flush();
    const int mia = FT_Family::addChild("Mia", 4);
    ASSERT_NE(mia, 0);
    h.run(StartScene::scene());
    h.step();
    EXPECT_TRUE(SceneHarness::findByImage(h.running(), "start1.png").empty());
    EXPECT_EQ(SceneHarness::findByImage(h.running(), "whoplaying.png").size(), 1u);
    EXPECT_EQ(facesShown(h.running()), 2);

    // Faces are numbered from 0 in addChild but from 1 in the image names, so Mia's face 4 is
    // face5.png.
    h.tapImage("face5.png");  // Mia's
    h.step(2);
    EXPECT_EQ(FT_Family::activeChildId(), mia);
    EXPECT_FALSE(SceneHarness::findByClass(h.running(), "FT_MapScene").empty());
    EXPECT_EQ(FT_Progress::levelIndex(), 0) << "Mia has played nothing yet";
    // The first child's 4 must survive the switch, while the level read for Mia above is 0.
    EXPECT_EQ(FT_Family::progressOf(FT_Family::kFirstChildId).at(kKeyBlinkId), 4);
}

TEST(FT_WhoIsPlaying, EveryFaceOfAFullFamilyFitsOnItsCardOnTallAndWideScreens) {
    for (auto [w, hPx] : {std::pair{480, 800}, std::pair{768, 1024}, std::pair{480, 1040}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(hPx));
        SceneHarness h(w, hPx);
        // Five added children join the one already there, which makes the six faces expected
        // below. That count also needs each screen's harness to start without the children of the
        // previous pass.
        for (int i = 0; i < 5; ++i) ASSERT_NE(FT_Family::addChild("c", i + 1), 0);
        h.run(StartScene::scene());
        h.step();
        auto cards = SceneHarness::findByImage(h.running(), "familycard.png");
        ASSERT_EQ(cards.size(), 1u);
        const engine::Rect card = box(cards[0]);
        const engine::Rect canvas(0, 0, h.canvas().width, h.canvas().height);
        EXPECT_TRUE(inside(card, canvas));
        std::vector<engine::Rect> faces;
        for (int face = 1; face <= FT_Family::kFaceCount; ++face) {
            for (engine::Node* n :
                 SceneHarness::findByImage(h.running(), "face" + std::to_string(face) + ".png")) {
                faces.push_back(box(n));
            }
        }
        // Stops the test here if faces are missing, as the checks below would pass on an empty
        // list.
        ASSERT_EQ(faces.size(), 6u);
        const engine::Rect heading =
            box(SceneHarness::findByImage(h.running(), "whoplaying.png").at(0));
        EXPECT_TRUE(inside(heading, card));
        for (std::size_t i = 0; i < faces.size(); ++i) {
            EXPECT_TRUE(inside(faces[i], card)) << i;
            EXPECT_FALSE(overlap(faces[i], heading)) << i;
            // Starting at i + 1 compares each pair once and never a face with itself, 15 pairs for
            // six faces.
            for (std::size_t j = i + 1; j < faces.size(); ++j) {
                EXPECT_FALSE(overlap(faces[i], faces[j])) << i << " " << j;
            }
        }
        const engine::Rect title = box(SceneHarness::findByImage(h.running(), "title.png").at(0));
        EXPECT_FALSE(overlap(title, heading)) << "the question stays below the title";
    }
}

}  // namespace
