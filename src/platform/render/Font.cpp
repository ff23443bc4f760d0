/*
 * Turns UTF-8 text into code points and a font file into glyph indices, metrics and coverage
 * bitmaps. Load reads the file and hands its bytes to LoadMemory, which checks the table directory
 * before stb_truetype parses it. The glyph methods then read through the parsed face, and without
 * one they return zero or an empty bitmap. Metrics and bitmaps share Scale, so they agree at a
 * given pixel size.
 */
#include "platform/render/Font.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include <stb_truetype.h>

namespace mf {

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            // A stray continuation byte or an impossible lead byte costs one U+FFFD and one byte.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            // On a break only the bytes accepted so far are skipped, so the offending byte is
            // decoded anew: E2 82 41 gives U+FFFD, then 'A'.
            if (i + std::size_t(k) >= n || (s[i + std::size_t(k)] & 0xC0) != 0x80) {
                ok = false;
                extra = k - 1;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC runs through 0x2 and 0x82 to 0x20AC.
            cp = (cp << 6) | (s[i + std::size_t(k)] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        static constexpr char32_t MIN_FOR_LENGTH[4] = {0, 0x80, 0x800, 0x10000};
        if (ok && (cp < MIN_FOR_LENGTH[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF))
            ok = false;
        out.push_back(ok ? cp : char32_t(0xFFFD));
        i += std::size_t(extra) + 1;
    }
    return out;
}

namespace {

// The caller must make sure that `at + bytes` lies within the buffer; more than 4 bytes would not
// fit the result.
std::uint32_t BigEndian(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | b[at + std::size_t(i)];
    return v;
}

// The font's table directory and every table it lists lie inside the file. The font reader
// trusts these offsets, so a cut or damaged file would make it read past the end.
bool TablesInside(const std::vector<std::uint8_t>& b, std::size_t offset) {
    if (offset + 12 > b.size()) return false;
    const std::size_t tables = BigEndian(b, offset + 4, 2);
    if (tables == 0 || offset + 12 + tables * 16 > b.size()) return false;
    for (std::size_t i = 0; i < tables; ++i) {
        const std::size_t entry = offset + 12 + i * 16;
        // Table starts count from the beginning of the file, not from `offset`. The 64-bit sum
        // cannot wrap: 0xFFFFFFF0 + 0x20 in 32 bits would come out as 0x10 and pass.
        const std::uint64_t start = BigEndian(b, entry + 8, 4);
        const std::uint64_t length = BigEndian(b, entry + 12, 4);
        if (start + length > b.size()) return false;
    }
    return true;
}

}  // namespace

// Defined here because destroying the unique_ptr needs the complete stbtt_fontinfo, which the
// header only declares.
Font::Font() = default;
Font::~Font() = default;

std::string Font::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return path + ": " + std::strerror(errno);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    return LoadMemory(std::move(bytes), path);
}

std::string Font::LoadMemory(std::vector<std::uint8_t> bytes, const std::string& name) {
    // The old face goes first, since it points into the bytes about to be replaced; a failed load
    // therefore leaves the font unloaded.
    info_.reset();
    // stb_truetype keeps a pointer to this data instead of copying it, so the bytes must stay
    // unchanged as long as the face is in use.
    bytes_ = std::move(bytes);
    if (bytes_.size() < 16) return name + ": not a font file";
    // Index 0 selects the first face when the file is a collection.
    const int offset = stbtt_GetFontOffsetForIndex(bytes_.data(), 0);
    if (offset < 0) return name + ": not a font file";
    if (!TablesInside(bytes_, std::size_t(offset)))
        return name + ": the font file is cut short or damaged";
    auto info = std::make_unique<stbtt_fontinfo>();
    if (!stbtt_InitFont(info.get(), bytes_.data(), offset))
        return name + ": the font cannot be read";
    stbtt_GetFontVMetrics(info.get(), &ascent_, &descent_, &lineGap_);
    // Set only after every check has passed, so Loaded() never reports a half-read face.
    info_ = std::move(info);
    return "";
}

int Font::GlyphIndex(char32_t codePoint) const {
    return info_ ? stbtt_FindGlyphIndex(info_.get(), int(codePoint)) : 0;
}

// At 16 pixels, a font of 2048 units per em scales by 1/128, so an advance of 1024 units becomes 8
// pixels.
float Font::Scale(float pixelSize) const {
    return info_ ? stbtt_ScaleForMappingEmToPixels(info_.get(), pixelSize) : 0.0f;
}

float Font::Advance(int glyph, float pixelSize) const {
    if (!info_) return 0.0f;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(info_.get(), glyph, &advance, &bearing);
    return float(advance) * Scale(pixelSize);
}

float Font::Kerning(int left, int right, float pixelSize) const {
    // Glyph 0 stands for a missing glyph, so pairs containing it are not kerned.
    if (!info_ || !left || !right) return 0.0f;
    return float(stbtt_GetGlyphKernAdvance(info_.get(), left, right)) * Scale(pixelSize);
}

Font::Bitmap Font::Rasterise(int glyph, float pixelSize) const {
    Bitmap b;
    if (!info_) return b;
    const float scale = Scale(pixelSize);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(info_.get(), glyph, scale, scale, &x0, &y0, &x1, &y1);
    b.x0 = x0;
    b.y0 = y0;
    b.width = x1 - x0;
    b.height = y1 - y0;
    // A glyph without an outline, such as a space, yields an empty bitmap; its advance still comes
    // from Advance.
    if (b.width <= 0 || b.height <= 0) {
        b.width = b.height = 0;
        return b;
    }
    b.coverage.assign(std::size_t(b.width) * std::size_t(b.height), 0);
    // The stride equals the width, so rows are packed without padding. The scale must match the
    // one used for the box, or the glyph would not fit the buffer.
    stbtt_MakeGlyphBitmap(info_.get(), b.coverage.data(), b.width, b.height, b.width, scale, scale,
                          glyph);
    return b;
}

}  // namespace mf
