// Number labels: glyph positions for the three alignments, unequal glyph widths, texts
// that change length and pictures, and the empty text.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/PngFile.hpp"
#include "support/SceneHarness.hpp"
#include "toolkit/FT_ImageLabelSprite.hpp"

namespace {

// Glyph pictures of known widths in a scratch folder (absolute paths need no resource root).
class GlyphFiles {
public:
    // mkdtemp writes the generated name over the X's, so the template has to be a writable array.
    GlyphFiles() {
        char tmpl[] = "/tmp/ft-glyphs-XXXXXX";
        m_dir = mkdtemp(tmpl);
    }
    ~GlyphFiles() {
        // With an error code, a failed delete is reported here instead of thrown out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    std::string make(const std::string& name, int width, int height = 8) {
        const std::string path = (m_dir / name).string();
        ft_test::writeSolidPng(path, width, height);
        return path;
    }

private:
    std::filesystem::path m_dir;
};

// Positions are relative to the label and come in child order, which is text order.
std::vector<float> glyphXs(const FT_ImageLabelSprite* label) {
    std::vector<float> xs;
    for (const engine::Node* c : label->getChildren()) xs.push_back(c->getPositionX());
    return xs;
}

std::vector<std::string> glyphImages(const FT_ImageLabelSprite* label) {
    std::vector<std::string> names;
    for (const engine::Node* c : label->getChildren()) {
        const std::string r = c->resourceName();
        // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept.
        names.push_back(r.substr(r.rfind('/') + 1));
    }
    return names;
}

class FT_ImageLabelSpriteTest : public ::testing::Test {
protected:
    FT_ImageLabelSpriteTest() {
        label = FT_ImageLabelSprite::node();
        // node() returns an autoreleased label; this reference keeps it alive across the frames a
        // test runs.
        label->retain();
        // Digits are 20 wide, while "n" is 10, "w" 30 and "." 6, so a position shows which width
        // it was worked out from.
        for (int d = 0; d <= 9; ++d) {
            const std::string name = std::string("d").append(std::to_string(d)).append(".png");
            label->mapTextWithImageName(std::to_string(d).c_str(), files.make(name, 20).c_str());
        }
        label->mapTextWithImageName("n", files.make("narrow.png", 10).c_str());
        label->mapTextWithImageName("w", files.make("wide.png", 30).c_str());
        label->mapTextWithImageName(".", files.make("dot.png", 6).c_str());
    }
    // Runs before the members are destroyed, so this reference is dropped while the harness still
    // exists.
    ~FT_ImageLabelSpriteTest() override { label->release(); }

    // Members are built in this order: the harness stands before the constructor body creates the
    // label, and is the last to go.
    test::SceneHarness h{320, 480};
    GlyphFiles files;
    FT_ImageLabelSprite* label = nullptr;
};

}  // namespace

TEST_F(FT_ImageLabelSpriteTest, AlignmentsPlaceTheRowRelativeToThePosition) {
    struct Case {
        int alignment;
        std::vector<float> xs;
    };
    // Two glyphs of 20 give W = 40, hence offsets of 0, -20 and -40; the second glyph is always 20
    // further right.
    const Case cases[] = {
        {0, {0, 20}},
        {1, {-20, 0}},
        {2, {-40, -20}},
        {7, {-40, -20}},  // anything past centre aligns right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("alignment " + std::to_string(c.alignment));
        label->setTextWithSpace("12", 0, 0, c.alignment);
        EXPECT_EQ(glyphXs(label), c.xs);
        EXPECT_EQ(glyphImages(label), (std::vector<std::string>{"d1.png", "d2.png"}));
        for (const engine::Node* g : label->getChildren()) {
            EXPECT_EQ(g->getAnchorPoint(), engine::Vec2(0, 0));
            EXPECT_EQ(g->getPositionY(), 0.0f);
        }
        EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(0, 0));
        // The row never gives the label a size or an anchor of its own, whatever the alignment.
        EXPECT_EQ(label->getContentSize(), engine::Size(0, 0));
    }
}

TEST_F(FT_ImageLabelSpriteTest, EachGlyphIsPlacedByItsIndexTimesItsOwnWidth) {
    struct Case {
        const char* text;
        float space;
        int alignment;
        std::vector<float> xs;
    };
    // In "12.5" the point has index 2 and width 6, so it sits at 2 * 6 = 12, and the 5 at 3 * 20 =
    // 60. In "wn" aligned right the n sits at 1 * 10 - 40 = -30.
    const Case cases[] = {
        {"nw", 0, 0, {0, 30}},  // W = 40; the wide glyph sits at 1 * 30, not 10
        {"nw", 0, 1, {-20, 10}},  {"wn", 0, 2, {-40, -30}}, {"12.5", 0, 0, {0, 20, 12, 60}},
        {"12", 2, 0, {0, 22}},  // each step is space + width; W = 44
        {"12", 2, 2, {-44, -22}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " space " + std::to_string(c.space) + " alignment " +
                     std::to_string(c.alignment));
        label->setTextWithSpace(c.text, c.space, 0, c.alignment);
        // Exact comparison works because these small whole numbers and their halves have exact
        // float values.
        EXPECT_EQ(glyphXs(label), c.xs);
    }
}

TEST_F(FT_ImageLabelSpriteTest, ChangingTextsRebuildPicturesCountAndSizes) {
    // The HUD sets a text every frame; each one must show exactly its own glyphs.
    label->setTextWithSpace("1799", 0, 0, 0);
    // Going from four glyphs to two reuses the first two sprites with new pictures and removes the
    // others. W is 40, so the wide glyph lands at 1 * 30 - 40 = -10.
    label->setTextWithSpace("nw", 0, 0, 2);
    EXPECT_EQ(glyphImages(label), (std::vector<std::string>{"narrow.png", "wide.png"}));
    EXPECT_EQ(glyphXs(label), (std::vector<float>{-40, -10}));
    // Growing again swaps the pictures of both kept sprites and adds a third, placed at 2 * 20 =
    // 40.
    label->setTextWithSpace("wn5", 0, 0, 0);
    EXPECT_EQ(glyphImages(label), (std::vector<std::string>{"wide.png", "narrow.png", "d5.png"}));
    // A reused sprite must take the size of its new picture, or the layout would work with the old
    // width.
    EXPECT_EQ(label->getChildren()[0]->getContentSize().width, 30.0f);
    EXPECT_EQ(label->getChildren()[1]->getContentSize().width, 10.0f);
    EXPECT_EQ(glyphXs(label), (std::vector<float>{0, 10, 40}));
    EXPECT_EQ(label->glyphs().size(), 3u);

    // No characters means no glyph is kept, so the trimming step empties the row; null text takes
    // the same path.
    label->setTextWithSpace("", 0, 0, 1);
    EXPECT_EQ(label->getChildrenCount(), 0);
    EXPECT_TRUE(label->glyphs().empty());
    label->setTextWithSpace(nullptr, 0, 0, 0);
    EXPECT_EQ(label->getChildrenCount(), 0);
}

TEST_F(FT_ImageLabelSpriteTest, NewMappingsShowFromTheNextTextOn) {
    label->setTextWithSpace("1", 0, 0, 0);
    label->mapTextWithImageName("1", files.make("other1.png", 20).c_str());
    // Mapping only changes the lookup table. Setting the same text again still swaps the picture,
    // because the label compares picture names and not texts.
    EXPECT_EQ(glyphImages(label), (std::vector<std::string>{"d1.png"}));
    label->setTextWithSpace("1", 0, 0, 0);
    EXPECT_EQ(glyphImages(label), (std::vector<std::string>{"other1.png"}));
}

TEST_F(FT_ImageLabelSpriteTest, UnmappedCharactersTakeNoRoom) {
    // "-" and "x" have no picture and use up no index, so the 2 is glyph 1 and sits at 1 * 20 - 40
    // = -20.
    label->setTextWithSpace("-1x2", 0, 0, 2);
    EXPECT_EQ(glyphImages(label), (std::vector<std::string>{"d1.png", "d2.png"}));
    EXPECT_EQ(glyphXs(label), (std::vector<float>{-40, -20}));
}

TEST_F(FT_ImageLabelSpriteTest, OtherChildrenAreClearedByTheNextText) {
    label->setTextWithSpace("12", 0, 0, 0);
    // The extra child makes three children against two glyphs, and that mismatch makes the next
    // text clear them all.
    label->addChild(engine::Node::create());
    label->setTextWithSpace("3", 0, 0, 0);
    EXPECT_EQ(label->getChildrenCount(), 1);
    EXPECT_EQ(glyphImages(label), (std::vector<std::string>{"d3.png"}));
}

TEST_F(FT_ImageLabelSpriteTest, DrawsItsGlyphsInAScene) {
    auto* scene = engine::Scene::create();
    label->setPosition(100, 50);
    scene->addChild(label);
    h.run(scene);
    // From "1795" to "1799" only the last digit changes, so the first three glyphs keep their
    // pictures from frame to frame.
    for (int frame = 0; frame < 5; ++frame) {
        label->setTextWithSpace(std::to_string(1795 + frame).c_str(), 0, 0, 1);
        h.step();
    }
    // "1799" centred on x = 100: glyphs from 60 to 140.
    ASSERT_EQ(label->getChildrenCount(), 4);
    // W = 80 gives an offset of -40: the first glyph starts at 100 - 40 = 60, the last at 100 + 60
    // - 40 = 120 and ends 20 further on.
    EXPECT_NEAR(label->getChildren()[0]->boundingBoxInWorld().minX(), 60.0f, 0.01f);
    EXPECT_NEAR(label->getChildren()[3]->boundingBoxInWorld().maxX(), 140.0f, 0.01f);
    EXPECT_EQ(glyphImages(label),
              (std::vector<std::string>{"d1.png", "d7.png", "d9.png", "d9.png"}));
}
