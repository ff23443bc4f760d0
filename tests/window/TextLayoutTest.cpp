// The text pipeline without a window: UTF-8, the game font, line layout.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "platform/render/Font.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/TextLayout.h"
#include "platform/resources/Resources.h"

namespace mf {
namespace {

// Each malformed sequence here gives one U+FFFD however many bytes it had, and decoding goes on
// with the next good character: E4 B8 followed by x gives U+FFFD and then x. A hex escape in a
// literal swallows every hex digit after it, so a letter from a to f cannot directly follow one.
TEST(Utf8, DecodesAndReplacesMalformedSequences) {
    struct Case {
        std::string in;
        std::u32string out;
    } cases[] = {
        {"Go", U"Go"},
        {"冲鸭!", U"冲鸭!"},
        {"\xC3\xA9", U"é"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"a\xFFz", U"a\uFFFDz"},          // not a lead byte
        {"\xE4\xB8", U"\uFFFD"},          // cut short
        {"\xE4\xB8x", U"\uFFFDx"},        // continuation missing
        {"\xC0\xAF", U"\uFFFD"},          // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD"},      // a surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD"},  // past U+10FFFF
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.in), c.out) << c.in;
}

// The font is loaded once and shared by the whole suite. Tests that need an atlas build their own,
// so glyphs cached by one test do not reach another.
class GameFont : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        font_ = new Font();
        // Load returns its error text; an empty string means success.
        ASSERT_EQ(font_->Load(Resources::FullPath("fonts/NotoSansCJKsc-Subset.otf")), "");
    }
    static void TearDownTestSuite() {
        delete font_;
        font_ = nullptr;
    }
    static Font* font_;
};
Font* GameFont::font_ = nullptr;

// Every character outside ASCII that the game's sources and scenes show has a glyph: a new
// caption without re-running tools/make-font would draw as boxes.
TEST_F(GameFont, HoldsEveryCharacterTheGameShows) {
    // Two levels up from the fixtures folder is the root that holds the folders scanned below.
    const std::filesystem::path root =
        std::filesystem::path(MF_TEST_FIXTURES).parent_path().parent_path();
    std::set<char32_t> wanted;
    for (const char* folder : {"src", "apps", "assets"}) {
        if (!std::filesystem::exists(root / folder)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h" && ext != ".json") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            // The whole file is decoded, so characters in code comments count too. Only U+3000 to
            // U+9FFF and the full-width and half-width forms at U+FF00 to U+FFEF are collected.
            for (char32_t c : DecodeUtf8(ss.str()))
                if ((c >= 0x3000 && c <= 0x9FFF) || (c >= 0xFF00 && c <= 0xFFEF)) wanted.insert(c);
        }
    }
    // Looping over a literal also visits its terminating zero, which the check drops.
    for (char32_t c : U"冲鸭下一关拿打开")
        if (c) wanted.insert(c);
    for (char32_t c = 0x20; c < 0x7F; ++c) wanted.insert(c);
    // The space is let through without a glyph.
    for (char32_t c : wanted)
        EXPECT_TRUE(c == ' ' || font_->HasGlyph(c)) << "no glyph for U+" << std::hex << unsigned(c);
}

TEST_F(GameFont, BrokenFontFilesAreRefusedWithTheirName) {
    Font f;
    EXPECT_NE(f.Load("/no/such/font.otf").find("/no/such/font.otf"), std::string::npos);
    EXPECT_FALSE(f.Loaded());
    EXPECT_NE(
        f.LoadMemory({'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't', '!', '!', '!'}, "junk.otf"),
        "");
    EXPECT_FALSE(f.Loaded());
    TextLayoutResult r;
    GlyphAtlas atlas(f);
    // The atlas was made from the same unloaded font, so neither building it nor laying out with
    // it may need font data.
    LayoutText(f, atlas, "text", {}, r);
    EXPECT_TRUE(r.glyphs.empty()) << "an unloaded font lays out nothing, without crashing";
}

// The game's font file damaged in one way each: refused with the file's name before the font
// reader follows an offset past the end, and nothing laid out with it.
struct DamagedFontCase {
    const char* name;
    std::size_t keep;     // bytes kept from the start (0: all)
    std::size_t breakAt;  // a byte set to 0xFF (0: none)
    const char* reason;
};

class DamagedFont : public GameFont, public ::testing::WithParamInterface<DamagedFontCase> {};

TEST_P(DamagedFont, IsRefusedWithItsNameAndLaysOutNothing) {
    std::ifstream in(Resources::FullPath("fonts/NotoSansCJKsc-Subset.otf"), std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 1000u);
    const DamagedFontCase& c = GetParam();
    if (c.keep) bytes.resize(c.keep == std::size_t(-1) ? bytes.size() - 1 : c.keep);
    if (c.breakAt) bytes[c.breakAt] = 0xFF;
    Font f;
    EXPECT_EQ(f.LoadMemory(std::move(bytes), "fonts/game.otf"),
              std::string("fonts/game.otf: ") + c.reason);
    EXPECT_FALSE(f.Loaded());
    TextLayoutResult r;
    GlyphAtlas atlas(f);
    LayoutText(f, atlas, "冲鸭 Go", {}, r);
    EXPECT_TRUE(r.glyphs.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, DamagedFont,
    ::testing::Values(
        DamagedFontCase{"TheHeaderAndATableTag", 16, 0, "the font file is cut short or damaged"},
        DamagedFontCase{"HalfTheTableList", 40, 0, "the font file is cut short or damaged"},
        DamagedFontCase{"Half", 0x4000, 0, "the font file is cut short or damaged"},
        DamagedFontCase{"AllButTheLastByte", std::size_t(-1), 0,
                        "the font file is cut short or damaged"},
        // The first table's offset (bytes 20 to 23) made to point far beyond.
        DamagedFontCase{"ATablePastTheEnd", 0, 20, "the font file is cut short or damaged"},
        DamagedFontCase{"TooShortForATag", 10, 0, "not a font file"}),
    [](const auto& info) { return std::string(info.param.name); });

// A width of 0 means no wrapping, so only the newline breaks those lines. At 20 pixels a Chinese
// character is about 20 wide: four fit into 85, and eight make two lines.
TEST_F(GameFont, LaysOutLinesAndWrapsAtTheBoxWidth) {
    GlyphAtlas atlas(*font_);
    TextLayoutResult r;
    TextLayoutOptions o;
    o.pixelSize = 20;
    struct Case {
        const char* text;
        float width;
        int lines;
    } cases[] = {
        {"one line", 0, 1},
        {"two\nlines", 0, 2},
        {"wrap these words please", 90, 4},  // each word on a line of its own
        {"冲鸭冲鸭冲鸭冲鸭", 85, 2},         // Chinese breaks between characters
        {"longerthanthebox", 60, 3},         // a word longer than the line breaks between letters
    };
    for (const Case& c : cases) {
        o.box = {c.width, 0};
        // The same result object serves every case, so each layout must replace the lines, glyphs
        // and counts of the one before.
        LayoutText(*font_, atlas, c.text, o, r);
        EXPECT_EQ(r.lines, c.lines) << c.text;
        EXPECT_EQ(r.missingGlyphs, 0) << c.text;
        if (c.width > 0 && c.lines > 1) {
            // One pixel of slack is allowed past the box's right edge.
            for (const LaidGlyph& g : r.glyphs) EXPECT_LE(g.max.x, c.width + 1.0f) << c.text;
        }
    }
}

TEST_F(GameFont, CharactersMissingFromTheFontAreCounted) {
    GlyphAtlas atlas(*font_);
    TextLayoutResult r;
    LayoutText(*font_, atlas, "a\u0E01b", {}, r);  // a Thai letter is not in the subset
    EXPECT_EQ(r.missingGlyphs, 1);
}

TEST_F(GameFont, AtlasGrowsAndThenStartsOver) {
    // The atlas starts 64 high and may grow to 128. The 34 glyphs at 40 pixels are more than it
    // can hold, which the restart below depends on.
    GlyphAtlas atlas(*font_, 256, 64, 128);
    std::set<int> seen;
    for (char32_t c : U"冲鸭下一关拿打开ABCDEFGHIJKLMNOPQRSTUVWXYZ") {
        if (!c) continue;
        const GlyphSlot& g = atlas.Glyph(font_->GlyphIndex(c), 40);
        // A slot of zero width has no area in the atlas, so there are no bounds to check.
        if (g.width > 0) {
            EXPECT_LE(g.y + g.height, int(atlas.Size().y));
        }
    }
    EXPECT_EQ(atlas.Size().y, 128.0f) << "grew to its largest size";
    const auto generation = atlas.Generation();
    // The restart happens at the start of a frame and raises the generation by one. The glyph
    // count is then zero, so slots from the earlier generation no longer stand for stored glyphs.
    atlas.BeginFrame();
    EXPECT_EQ(atlas.Generation(), generation + 1) << "full last frame: starts over";
    EXPECT_EQ(atlas.GlyphCount(), 0u);
}

}  // namespace
}  // namespace mf
