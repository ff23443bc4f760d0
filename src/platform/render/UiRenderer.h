#pragma once

#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "platform/render/QuadBatch.h"
#include "platform/render/TextLayout.h"

namespace mf {

class Font;
class GlyphAtlas;
class Graphic;
class Image;
class ShaderProgram;
class Text;
class TextureCache;

// One glyph of an interface text where it lands on the screen (pixels, bottom-left origin);
// corners in the order bottom-left, bottom-right, top-right, top-left.
struct ScreenGlyph {
    char32_t codePoint = 0;
    glm::vec2 corners[4];
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};  // atlas texels
};

// Draws the interface over the world, in the game's screen pixels: every graphic of the
// active canvases back to front (images with their fills, texts from the glyph atlas).
class UiRenderer {
public:
    UiRenderer(const Font& font, GlyphAtlas& atlas, TextureCache& textures)
        : font_(font), atlas_(atlas), textures_(textures) {}

    // Collects the graphics of this frame into the batch.
    void Collect();
    void AddImage(const Image& image);
    void AddText(const Text& text);
    // Lays out `text` as AddText draws it.
    const std::vector<ScreenGlyph>& PlaceText(const Text& text);
    // Text in plain screen pixels (the overlay): `origin` is the top-left corner.
    void AddScreenText(std::string_view text, glm::vec2 origin, float pixelSize, glm::vec4 color);
    void AddRect(glm::vec2 min, glm::vec2 max, glm::vec4 color);

    // Draws what was collected with blending on and depth off, over `screenSize` pixels.
    void Draw(ShaderProgram& program, GLuint white, glm::vec2 screenSize, RenderCounters& counters);

private:
    const Font& font_;
    GlyphAtlas& atlas_;
    TextureCache& textures_;
    QuadBatch batch_;
    TextLayoutResult layout_;
    std::vector<ScreenGlyph> placed_;
};

}  // namespace mf
