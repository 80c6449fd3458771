/*
 * Keeps a table from one-character keys to picture names and turns a text into a row of child
 * sprites. digitLabel fills the table, setNumber formats a value, and setTextWithSpace does the
 * layout: it reuses the previous text's sprites by index, calls showImage where the name or type
 * differs, drops the surplus and then places the row. The glyph, name and type vectors run in
 * parallel, so an entry must be added to or removed from all three together.
 */
#include "toolkit/FT_ImageLabelSprite.hpp"

#include <charconv>
#include <cstdio>
#include <string_view>

#include "engine/assets/SpriteFrameCache.hpp"
#include "engine/assets/TextureCache.hpp"

FT_ImageLabelSprite* FT_ImageLabelSprite::node() {
    return engine::createAutoreleased<FT_ImageLabelSprite>();
}

FT_ImageLabelSprite* FT_ImageLabelSprite::digitLabel(const char* prefix, PathOf pathOf,
                                                     const char* dot, const char* seconds) {
    FT_ImageLabelSprite* label = node();
    const auto map = [&](const char* key, const char* name) {
        label->mapTextWithImageName(key, pathOf ? pathOf(name) : name);
    };
    // The second element stays 0, so the key is always a terminated one-character string.
    char key[2] = {0, 0};
    char name[64];
    for (int d = 0; d <= 9; ++d) {
        key[0] = static_cast<char>('0' + d);
        // A prefix of up to 58 characters fits: 58 + one digit + ".png" + the terminator = 64.
        std::snprintf(name, sizeof name, "%s%d.png", prefix, d);
        map(key, name);
    }
    if (dot) map(".", dot);
    if (seconds) map("s", seconds);
    return label;
}

void FT_ImageLabelSprite::setNumber(int value, FT_ImageLabelSpriteTextAlignment alignment) {
    // to_chars writes no terminator, so one byte is held back for it; the longest 32-bit value,
    // "-2147483648", takes 11.
    char text[16];
    *std::to_chars(text, text + sizeof text - 1, value).ptr = '\0';
    setTextWithSpace(text, 0, FT_ImageLabelSpriteFileTypeFile, alignment);
}

void FT_ImageLabelSprite::mapTextWithImageName(const char* text, const char* imageName) {
    // A repeated key replaces its picture. Lookups use single characters, so an empty or longer
    // key is stored but never matched.
    m_images.insert_or_assign(engine::PoolString(text ? text : ""),
                              engine::PoolString(imageName ? imageName : ""));
}

void FT_ImageLabelSprite::showImage(engine::Sprite* glyph, std::string_view name,
                                    FT_ImageLabelSpriteFileType type) {
    if (type == FT_ImageLabelSpriteFileTypeFile) {
        engine::Texture* texture = engine::TextureCache::shared().addImage(name);
        glyph->setTexture(texture);
        // The rectangle is set along with the texture because the layout reads the glyph's size; a
        // missing picture gets an empty one instead of keeping the old.
        glyph->setTextureRect(texture ? engine::Rect(0, 0, texture->contentSize().width,
                                                     texture->contentSize().height)
                                      : engine::Rect());
    } else {
        engine::SpriteFrame* frame = engine::SpriteFrameCache::shared().spriteFrameByName(name);
        if (frame) {
            glyph->setDisplayFrame(frame);
        } else {
            glyph->setTexture(nullptr);
            glyph->setTextureRect(engine::Rect());
        }
    }
    glyph->setResourceName(name);
}

void FT_ImageLabelSprite::setTextWithSpace(const char* text, float space,
                                           FT_ImageLabelSpriteFileType type,
                                           FT_ImageLabelSpriteTextAlignment alignment) {
    // The label shows nothing but its glyphs; anything else hung on it goes, and the
    // glyph list is rebuilt from scratch.
    if (getChildrenCount() != static_cast<int>(m_glyphs.size())) {
        removeAllChildrenWithCleanup(true);
        m_glyphs.clear();
        m_glyphNames.clear();
        m_glyphTypes.clear();
    }

    const std::string_view chars = text ? std::string_view(text) : std::string_view();
    std::size_t count = 0;
    float total = 0;
    for (std::size_t c = 0; c < chars.size(); ++c) {
        // A character without a picture is left out: it takes no room and draws nothing.
        auto it = m_images.find(chars.substr(c, 1));
        // count stays put here, so the glyph indices have no gaps: in "-1x2" without "-" and "x",
        // the 1 is glyph 0 and the 2 glyph 1.
        if (it == m_images.end()) continue;
        const engine::PoolString& name = it->second;
        if (count < m_glyphs.size()) {
            engine::Sprite* glyph = m_glyphs[count].get();
            glyph->cleanup();
            if (m_glyphNames[count] != name || m_glyphTypes[count] != type) {
                showImage(glyph, name, type);
                m_glyphNames[count] = name;
                m_glyphTypes[count] = type;
            }
        } else {
            engine::Sprite* glyph = type == FT_ImageLabelSpriteFileTypeFile
                                        ? engine::Sprite::create(name.c_str())
                                        : engine::Sprite::createWithSpriteFrameName(name.c_str());
            m_glyphs.emplace_back(glyph);
            m_glyphNames.push_back(name);
            m_glyphTypes.push_back(type);
            addChild(glyph);
        }
        // Added only after the picture is up to date, since a reused sprite may just have changed
        // width.
        total += space + m_glyphs[count]->getContentSize().width;
        ++count;
    }
    // Sprites left from a longer text go; for an empty text that is all of them. The vector's
    // reference holds each one until it has left its parent.
    while (m_glyphs.size() > count) {
        m_glyphs.back()->removeFromParent();
        m_glyphs.pop_back();
        m_glyphNames.pop_back();
        m_glyphTypes.pop_back();
    }

    setAnchorPoint({0, 0});
    // Right is the default, so any value other than left and centre ends up here.
    float offset = -total;
    if (alignment == FT_ImageLabelSpriteTextAlignmentLeft) offset = 0;
    if (alignment == FT_ImageLabelSpriteTextAlignmentCenter) offset = -total * 0.5f;
    for (std::size_t i = 0; i < m_glyphs.size(); ++i) {
        engine::Sprite* glyph = m_glyphs[i].get();
        glyph->setAnchorPoint({0, 0});
        // The step is the index times the glyph's own width, not a running sum: widths 10 and 30
        // give 0 and 30. The two agree only when the widths are equal.
        glyph->setPosition(static_cast<float>(i) * (space + glyph->getContentSize().width) + offset,
                           0);
    }
}
