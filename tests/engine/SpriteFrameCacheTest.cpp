#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "PictureFolder.hpp"
#include "engine/assets/SpriteFrame.hpp"
#include "engine/assets/SpriteFrameCache.hpp"
#include "engine/core/AffineTransform.hpp"
#include "engine/core/AutoreleasePool.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/RecordingRenderer.hpp"
#include "engine/scene/ProgressTimer.hpp"
#include "engine/scene/Sprite.hpp"

namespace {

using engine::Rect;
using engine::SpriteFrameCache;

class SpriteSheetTest : public ft_test::PictureFolder {
protected:
    void SetUp() override {
        PictureFolder::SetUp();
        SpriteFrameCache::shared().removeAll();
        m_oldSink = engine::setLogSink([this](const std::string& l) { m_log.push_back(l); });
    }
    void TearDown() override {
        engine::AutoreleasePool::current().drain();
        engine::setLogSink(m_oldSink);
        SpriteFrameCache::shared().removeAll();
        PictureFolder::TearDown();
    }
    void writeSheet(const std::string& name, const std::vector<std::string>& frames,
                    const std::string& textureFile = "") {
        std::ofstream out(m_dir / name);
        out << "<plist><dict><key>frames</key><dict>";
        for (std::size_t i = 0; i < frames.size(); ++i) {
            out << "<key>f" << i << ".png</key><dict><key>frame</key><string>" << frames[i]
                << "</string></dict>";
        }
        out << "</dict>";
        if (!textureFile.empty()) {
            out << "<key>metadata</key><dict><key>textureFileName</key><string>" << textureFile
                << "</string></dict>";
        }
        out << "</dict></plist>";
    }
    std::vector<std::string> m_log;
    std::function<void(const std::string&)> m_oldSink;
};

struct FrameCase {
    const char* frame;
    bool kept;
    Rect rect;  // as kept: the part inside the picture
};

// A sheet is data an artist or a tool edits: a frame that reaches outside its picture (a
// mistyped number, the sheet naming a smaller picture, a picture saved at half size) keeps
// only its part inside the picture, and one with no part inside is dropped, as a frame the
// sheet never had: its sprite draws nothing. Either is logged.
TEST_F(SpriteSheetTest, FramesOutsideTheirPictureAreCutToItOrDropped) {
    const FrameCase cases[] = {
        {"{{0,0},{32,32}}", true, Rect(0, 0, 32, 32)},
        {"{{48,0},{32,32}}", true, Rect(48, 0, 16, 32)},
        {"{{-10,-4},{20,20}}", true, Rect(0, 0, 10, 16)},
        {"{{0,2000000},{64,32}}", false, {}},
        {"{{240,5080},{240,360}}", false, {}},
        {"{{0,0},{0,32}}", false, {}},
        {"{{nan,0},{8,8}}", false, {}},
        {"{{0,0},{inf,8}}", false, {}},
    };
    ft_test::writePng(m_dir / "sheet.png", 64, 32, 1);
    std::vector<std::string> frames;
    for (const auto& c : cases) frames.emplace_back(c.frame);
    writeSheet("sheet.plist", frames);
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("sheet.plist"));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].frame);
        const auto* f =
            SpriteFrameCache::shared().spriteFrameByName("f" + std::to_string(i) + ".png");
        ASSERT_EQ(f != nullptr, cases[i].kept);
        if (f) {
            EXPECT_EQ(f->getRect(), cases[i].rect);
        }
    }
    EXPECT_EQ(m_log.size(), 7u) << "each frame outside its picture is named in the log";

    // The sheet names a smaller picture than its frames were cut from.
    ft_test::writePng(m_dir / "small.png", 16, 16, 2);
    writeSheet("other.plist", {"{{0,0},{32,32}}", "{{16,0},{16,16}}"}, "small.png");
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("other.plist"));
    const auto* cut = SpriteFrameCache::shared().spriteFrameByName("f0.png");
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->getRect(), Rect(0, 0, 16, 16));
}

// Whatever rectangle a sprite is given (game code, a picture replaced by a smaller one after
// its frames were made), what reaches a renderer lies inside the texture.
TEST_F(SpriteSheetTest, NoQuadReachesTheRendererWithTextureCoordinatesOutsideItsTexture) {
    ft_test::writePng(m_dir / "pic.png", 64, 32, 3);
    engine::Texture* tex = engine::TextureCache::shared().addImage("pic.png");
    ASSERT_NE(tex, nullptr);
    const Rect rects[] = {Rect(0, 2000000, 480, 720), Rect(-50, -50, 20, 20), Rect(60, 0, 400, 32),
                          Rect(0, 0, 64, 32)};
    engine::RecordingRenderer recorder;
    for (const Rect& r : rects) {
        engine::Sprite* s = engine::Sprite::createWithTexture(tex);
        s->setTextureRect(r);
        s->setFlipX(true);
        s->draw(recorder, engine::AffineTransform::identity());
        engine::ProgressTimer* bar = engine::ProgressTimer::create(s);
        bar->setPercentage(60);
        bar->draw(recorder, engine::AffineTransform::identity());
    }
    ASSERT_FALSE(recorder.calls().empty());
    for (const auto& call : recorder.calls()) {
        for (const auto& v : call.quad) {
            EXPECT_TRUE(v.u >= 0.0f && v.u <= 1.0f && v.v >= 0.0f && v.v <= 1.0f)
                << "u " << v.u << " v " << v.v;
        }
    }
}

}  // namespace
