#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <unordered_map>
#include <vector>

#include "platform/render/Texture.h"

namespace mf {

class Font;

// Where one rasterised glyph lives in the atlas and how it sits on the baseline.
struct GlyphSlot {
    int x = 0, y = 0, width = 0, height = 0;  // atlas pixels; row y holds the glyph's top
    int offsetX = 0, offsetY = 0;             // bitmap top-left from the pen (pixels, y down)
    float advance = 0.0f;
};

// Glyphs rasterised on demand at whole pixel sizes and packed into shelves of one 8-bit
// texture. The atlas grows in height when it fills; past its largest size it starts over at
// the next frame (Reset), so a frame's text never points at glyphs that were dropped.
class GlyphAtlas {
public:
    explicit GlyphAtlas(const Font& font, int width = 1024, int height = 512, int maxHeight = 4096);

    const GlyphSlot& Glyph(int glyphIndex, int pixelSize);
    // Sends the glyphs added since the last call to the GPU; call before drawing with it.
    void Flush();
    const Texture& GetTexture() const { return texture_; }
    // The atlas texture's GL name, created on first use (needs the GL context).
    GLuint TextureId();
    glm::vec2 Size() const { return {float(width_), float(height_)}; }
    // At the start of a frame: starts over when the last frame filled the largest atlas.
    void BeginFrame();
    std::size_t GlyphCount() const { return slots_.size(); }
    // Bumped when glyphs were dropped (cached layouts must be redone).
    std::uint32_t Generation() const { return generation_; }

private:
    bool Place(int w, int h, int& x, int& y);
    void Reset();

    const Font& font_;
    int width_;
    int height_;
    int maxHeight_;
    std::vector<std::uint8_t> pixels_;
    std::unordered_map<std::uint64_t, GlyphSlot> slots_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    int dirtyMin_ = 0, dirtyMax_ = 0;  // rows to upload, [min, max)
    bool resized_ = true;
    bool full_ = false;
    std::uint32_t generation_ = 0;
    Texture texture_;
};

}  // namespace mf
