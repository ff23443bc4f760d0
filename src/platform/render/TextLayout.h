#pragma once

#include <glm/glm.hpp>
#include <string_view>
#include <vector>

namespace mf {

class Font;
class GlyphAtlas;

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

struct TextLayoutOptions {
    float pixelSize = 16.0f;  // em size in pixels (rounded to whole pixels for rasterising)
    glm::vec2 box{0.0f};      // the area to lay out in; 0 width means no wrapping
    TextAlignH alignH = TextAlignH::Left;
    TextAlignV alignV = TextAlignV::Top;
    bool wrap = true;  // break lines at spaces and between CJK characters
    float lineSpacing = 1.0f;
};

// One glyph quad in box space: x right, y up, origin at the bottom-left of the box. UVs are in
// atlas texels: the atlas may grow later in the frame, so they are divided by its size when
// drawn.
struct LaidGlyph {
    char32_t codePoint = 0;
    glm::vec2 min{0.0f}, max{0.0f};
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};
};

struct TextLayoutResult {
    std::vector<LaidGlyph> glyphs;
    glm::vec2 size{0.0f};  // extent of the laid out lines (widest line, all lines' height)
    int lines = 0;
    int missingGlyphs = 0;  // characters the font has no glyph for
};

// Lays out UTF-8 text: line breaks at '\n', wrapping at the box width, alignment in the box.
// Glyphs come from `atlas` (rasterised on demand); flush the atlas before drawing them.
void LayoutText(const Font& font, GlyphAtlas& atlas, std::string_view utf8,
                const TextLayoutOptions& options, TextLayoutResult& out);

}  // namespace mf
