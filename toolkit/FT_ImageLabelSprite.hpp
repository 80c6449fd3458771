#pragma once

#include <map>
#include <string_view>

#include "engine/core/PoolAllocator.hpp"
#include "engine/core/Ref.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/Sprite.hpp"

/// Where a label's image names come from.
enum FT_ImageLabelSpriteFileType : int {
    FT_ImageLabelSpriteFileTypeFile = 0,         // each name is an image file
    FT_ImageLabelSpriteFileTypeSpriteFrame = 1,  // each name is a loaded sprite frame
};

/// Where the text sits relative to the label's position. Values above 1 align right.
enum FT_ImageLabelSpriteTextAlignment : int {
    FT_ImageLabelSpriteTextAlignmentLeft = 0,
    FT_ImageLabelSpriteTextAlignmentCenter = 1,
    FT_ImageLabelSpriteTextAlignmentRight = 2,
};

/// A text drawn with one picture per character (digits, ".", "s"). The label itself is a
/// plain node of size zero; its children are the glyphs of the current text in text order.
class FT_ImageLabelSprite : public engine::Node {
public:
    static FT_ImageLabelSprite* node();
    /// Resolves a picture name to its path (FitnessUtil::getJiFenPath and the like).
    using PathOf = const char* (*)(const char* fileName);
    /// A label of one digit set: "0".."9" drawn with `<prefix>0.png`..`<prefix>9.png`, and
    /// "." and "s" with `dot` and `seconds` when given. `pathOf` resolves each name; null
    /// takes the names as they are.
    static FT_ImageLabelSprite* digitLabel(const char* prefix, PathOf pathOf = nullptr,
                                           const char* dot = nullptr,
                                           const char* seconds = nullptr);

    /// Draws `imageName` for the one-character key `text` from the next text on.
    void mapTextWithImageName(const char* text, const char* imageName);
    /// Shows `text`: glyph i sits at x = i * (space + its own width) + offset, where the
    /// offset is 0, -W/2 or -W for the alignment and W is the sum of space + width.
    void setTextWithSpace(const char* text, float space, FT_ImageLabelSpriteFileType type,
                          FT_ImageLabelSpriteTextAlignment alignment);
    /// The same with plain numbers for the type and alignment.
    void setTextWithSpace(const char* text, float space, int type, int alignment) {
        setTextWithSpace(text, space, static_cast<FT_ImageLabelSpriteFileType>(type),
                         static_cast<FT_ImageLabelSpriteTextAlignment>(alignment));
    }

    /// Shows `value` in decimal, the glyphs side by side.
    void setNumber(int value, FT_ImageLabelSpriteTextAlignment alignment);

    /// The glyph sprites of the current text, in text order.
    [[nodiscard]] const engine::PoolVector<engine::Ref<engine::Sprite>>& glyphs() const {
        return m_glyphs;
    }

private:
    /// Points a glyph at its picture; a reused glyph keeps its place among the children.
    static void showImage(engine::Sprite* glyph, std::string_view name,
                          FT_ImageLabelSpriteFileType type);

    // Pooled, like the glyphs themselves: a score label made or grown on a point (the
    // trampoline's "+N") allocates nothing.
    engine::PoolVector<engine::Ref<engine::Sprite>> m_glyphs;
    // What each glyph shows and how, so that an unchanged glyph costs nothing to rebuild.
    engine::PoolVector<engine::PoolString> m_glyphNames;
    engine::PoolVector<FT_ImageLabelSpriteFileType> m_glyphTypes;
    std::map<engine::PoolString, engine::PoolString, std::less<>,
             engine::PoolAllocator<std::pair<const engine::PoolString, engine::PoolString>>>
        m_images;
};
