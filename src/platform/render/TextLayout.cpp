#include "platform/render/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Font.h"
#include "platform/render/GlyphAtlas.h"

namespace mf {
namespace {
// Characters after which a line may break even without a space: CJK ideographs, kana,
// full-width forms and CJK punctuation.
bool BreaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x3000 && c <= 0x303F);
}

struct Item {
    char32_t cp;
    int glyph;
    float x;  // pen position on its line
};
}  // namespace

void LayoutText(const Font& font, GlyphAtlas& atlas, std::string_view utf8,
                const TextLayoutOptions& options, TextLayoutResult& out) {
    out.glyphs.clear();
    out.size = glm::vec2(0.0f);
    out.lines = 0;
    out.missingGlyphs = 0;
    if (!font.Loaded()) return;
    const int px = std::max(1, int(std::lround(options.pixelSize)));
    const float size = float(px);
    const std::u32string text = DecodeUtf8(utf8);
    const bool wrap = options.wrap && options.box.x > 0.0f;

    // Break into lines: explicit newlines, then greedy wrapping at break opportunities.
    std::vector<std::vector<Item>> lines(1);
    std::vector<float> widths(1, 0.0f);
    float pen = 0.0f;
    int previous = 0;
    std::size_t lastBreak = 0;  // index in the current line after which it may break
    bool haveBreak = false;
    bool wrapped = false;  // the current line began at a wrap, not at a newline
    for (char32_t c : text) {
        if (c == '\r') continue;
        if (c == '\n') {
            lines.emplace_back();
            widths.push_back(0.0f);
            pen = 0.0f;
            previous = 0;
            haveBreak = false;
            wrapped = false;
            continue;
        }
        if (c == '\t') c = ' ';
        int glyph = font.GlyphIndex(c);
        if (glyph == 0 && c != ' ') ++out.missingGlyphs;
        pen += font.Kerning(previous, glyph, size);
        const float advance = font.Advance(glyph, size);
        std::vector<Item>& line = lines.back();
        if (wrap && !line.empty() && pen + advance > options.box.x && c != ' ') {
            // Move the tail after the last break opportunity to a new line.
            std::vector<Item> tail;
            if (haveBreak && lastBreak < line.size()) {
                tail.assign(line.begin() + std::ptrdiff_t(lastBreak), line.end());
                line.resize(lastBreak);
            }
            while (!line.empty() && line.back().cp == ' ') line.pop_back();
            widths.back() =
                line.empty() ? 0.0f : line.back().x + font.Advance(line.back().glyph, size);
            // Leading spaces of the new line are dropped.
            while (!tail.empty() && tail.front().cp == ' ') tail.erase(tail.begin());
            const float shift = tail.empty() ? 0.0f : tail.front().x;
            for (Item& it : tail) it.x -= shift;
            lines.push_back(std::move(tail));
            widths.push_back(0.0f);
            pen = lines.back().empty()
                      ? 0.0f
                      : lines.back().back().x + font.Advance(lines.back().back().glyph, size);
            haveBreak = false;
            wrapped = true;
            previous = 0;
        }
        std::vector<Item>& cur = lines.back();
        if (c == ' ' && cur.empty() && wrapped) {
            previous = glyph;
            continue;  // a wrapped line does not start with a space
        }
        cur.push_back({c, glyph, pen});
        pen += advance;
        widths.back() = pen;
        if (c == ' ' || BreaksAnywhere(c)) {
            lastBreak = cur.size();
            haveBreak = true;
        } else if (cur.size() >= 2 && BreaksAnywhere(cur[cur.size() - 2].cp)) {
            lastBreak = cur.size() - 1;
            haveBreak = true;
        }
        previous = glyph;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Trailing spaces do not count towards a line's width for alignment.
        float w = 0.0f;
        for (const Item& it : lines[i])
            if (it.cp != ' ') w = it.x + font.Advance(it.glyph, size);
        widths[i] = w;
    }

    const float lineHeight = font.LineHeight(size) * options.lineSpacing;
    const float ascent = font.Ascent(size);
    const float descent = font.Descent(size);
    out.lines = int(lines.size());
    const float blockHeight = lineHeight * float(lines.size() - 1) + (ascent - descent);
    float widest = 0.0f;
    for (float w : widths) widest = std::max(widest, w);
    out.size = {widest, blockHeight};

    // Baseline of the first line, measured from the top of the box (y down).
    const float boxH = options.box.y;
    float top = 0.0f;
    if (options.alignV == TextAlignV::Middle)
        top = (boxH - blockHeight) * 0.5f;
    else if (options.alignV == TextAlignV::Bottom)
        top = boxH - blockHeight;

    for (std::size_t i = 0; i < lines.size(); ++i) {
        float left = 0.0f;
        const float boxW = options.box.x > 0.0f ? options.box.x : widest;
        if (options.alignH == TextAlignH::Center)
            left = (boxW - widths[i]) * 0.5f;
        else if (options.alignH == TextAlignH::Right)
            left = boxW - widths[i];
        // Whole pixels keep glyph bitmaps sharp.
        left = std::round(left);
        const float baseline = std::round(top + ascent + lineHeight * float(i));
        for (const Item& it : lines[i]) {
            if (it.cp == ' ') continue;
            const GlyphSlot& g = atlas.Glyph(it.glyph, px);
            if (g.width == 0) continue;
            const float x0 = std::round(left + it.x) + float(g.offsetX);
            const float yTop = baseline + float(g.offsetY);  // y down from the box top
            LaidGlyph lg;
            lg.codePoint = it.cp;
            lg.min = {x0, boxH - (yTop + float(g.height))};
            lg.max = {x0 + float(g.width), boxH - yTop};
            lg.uvMin = glm::vec2(float(g.x), float(g.y + g.height));
            lg.uvMax = glm::vec2(float(g.x + g.width), float(g.y));
            out.glyphs.push_back(lg);
        }
    }
}

}  // namespace mf
