#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct stbtt_fontinfo;

namespace mf {

// Code points of a UTF-8 text; a malformed sequence becomes U+FFFD and decoding goes on.
std::u32string DecodeUtf8(std::string_view text);

// One face of a TrueType or OpenType (CFF) font file, read with stb_truetype. Sizes are em
// sizes in pixels, the way font sizes of interface texts are meant.
class Font {
public:
    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Returns "" or a message naming the file and the fault.
    std::string Load(const std::string& path);
    std::string LoadMemory(std::vector<std::uint8_t> bytes, const std::string& name);
    bool Loaded() const { return info_ != nullptr; }

    // 0 (the font's "missing" glyph) when the font has no glyph for `codePoint`.
    int GlyphIndex(char32_t codePoint) const;
    bool HasGlyph(char32_t codePoint) const { return GlyphIndex(codePoint) != 0; }

    float Scale(float pixelSize) const;  // font units to pixels
    // Vertical metrics in pixels at `pixelSize`: ascent above the baseline (positive),
    // descent below it (negative), the gap between lines.
    float Ascent(float pixelSize) const { return float(ascent_) * Scale(pixelSize); }
    float Descent(float pixelSize) const { return float(descent_) * Scale(pixelSize); }
    float LineHeight(float pixelSize) const {
        return float(ascent_ - descent_ + lineGap_) * Scale(pixelSize);
    }
    float Advance(int glyph, float pixelSize) const;
    float Kerning(int left, int right, float pixelSize) const;

    // Renders one glyph as 8-bit coverage. `x0`, `y0` are the offsets of the bitmap's top-left
    // corner from the pen position (pixels, y down).
    struct Bitmap {
        int width = 0;
        int height = 0;
        int x0 = 0;
        int y0 = 0;
        std::vector<std::uint8_t> coverage;
    };
    Bitmap Rasterise(int glyph, float pixelSize) const;

private:
    std::vector<std::uint8_t> bytes_;
    std::unique_ptr<stbtt_fontinfo> info_;
    int ascent_ = 0;
    int descent_ = 0;
    int lineGap_ = 0;
};

}  // namespace mf
