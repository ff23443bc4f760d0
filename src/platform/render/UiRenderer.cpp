/*
 * Turns interface graphics into textured triangles in screen pixels and draws them as one batch.
 * Collect walks the draw list and sends images to AddImage and texts to AddText, which gets its
 * glyph corners from PlaceText; AddScreenText and AddRect add overlay content to the same batch.
 * Draw comes last, because laying out text can still add glyphs to the atlas. The layout and
 * placement buffers are members reused from text to text, so their contents hold only until the
 * next one is laid out.
 */
#include "platform/render/UiRenderer.h"

#include <cmath>

#include "platform/looks/Sprite.h"
#include "platform/render/Font.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/TextureCache.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace mf {
namespace {
glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) {
    return glm::vec2(m * glm::vec3(p, 1.0f));
}

// glm indexes the column first, so these are the off-diagonal terms: zero for moves and scales
// along the axes, non-zero for a turn of, say, 30 degrees.
bool Turned(const glm::mat3& m) {
    return std::abs(m[0][1]) > 1e-5f || std::abs(m[1][0]) > 1e-5f;
}
}  // namespace

void UiRenderer::Collect() {
    for (Graphic* g : UiSystem::DrawList()) {
        // Batch order follows the draw list, which puts later graphics on top. A graphic that is
        // neither an image nor a text adds nothing.
        if (const auto* image = dynamic_cast<const Image*>(g))
            AddImage(*image);
        else if (const auto* text = dynamic_cast<const Text*>(g))
            AddText(*text);
    }
}

void UiRenderer::AddImage(const Image& image) {
    const UiFrame frame = image.Frame();
    UiRect rect = frame.rect;
    const Sprite* sprite = image.sprite.get();
    glm::vec4 color = image.DrawColor();
    // The id stays 0 and the uv covers the full range when there is no sprite or its texture could
    // not be loaded, so the shape is still added in its colour.
    GLuint texture = 0;
    glm::vec4 uv(0.0f, 0.0f, 1.0f, 1.0f);
    if (sprite) {
        color *= sprite->color;
        if (const Texture* t = textures_.Get(sprite->texture)) {
            texture = t->Id();
            uv = sprite->UvRect();
        }
        // The ratio is width over height of the sprite's rect; a zero height would divide by zero.
        if (image.preserveAspect && sprite->rect.w > 0.0f)
            rect = Image::FitAspect(rect, sprite->rect.z / sprite->rect.w);
    }
    // An empty rect must not get past here, since the fan below divides by its size.
    if (color.a <= 0.0f || rect.size.x <= 0.0f || rect.size.y <= 0.0f) return;
    if (sprite && !image.preserveAspect) {
        const std::vector<Image::SlicedPiece> pieces = image.SlicedPieces(rect);
        for (const Image::SlicedPiece& p : pieces) {
            const glm::vec2 lo = p.rect.min, hi = p.rect.Max();
            const glm::vec2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
            const glm::vec2 t[4] = {{p.uv.x, p.uv.y}, {p.uv.z, p.uv.y}, {p.uv.z, p.uv.w}, {p.uv.x, p.uv.w}};
            BatchVertex quad[4];
            for (int i = 0; i < 4; ++i) {
                quad[i].position = glm::vec3(Apply(frame.toScreen, corners[i]), 0.0f);
                // Piece uvs run from 0 to 1 within the sprite and are mapped into its part of the
                // texture: with uv.x 0.25 and uv.z 0.75, a piece uv of 0.5 gives 0.5.
                quad[i].uv = {uv.x + (uv.z - uv.x) * t[i].x, uv.y + (uv.w - uv.y) * t[i].y};
                quad[i].color = color;
                quad[i].mode = float(QuadMode::Color);
            }
            batch_.AddFan(quad, 4, texture);
        }
        // No pieces means that the image is not drawn sliced, and it goes on to the plain fill
        // shape.
        if (!pieces.empty()) return;
    }
    const std::vector<glm::vec2> shape = image.FillShape(rect);
    if (shape.size() < 3) return;
    std::vector<BatchVertex> fan(shape.size());
    for (std::size_t i = 0; i < shape.size(); ++i) {
        // Measured against the whole rect, not the filled part, so a partial fill crops the
        // picture: a shape over the left half gets t.x from 0 to 0.5.
        const glm::vec2 t = (shape[i] - rect.min) / rect.size;
        fan[i].position = glm::vec3(Apply(frame.toScreen, shape[i]), 0.0f);
        fan[i].uv = {uv.x + (uv.z - uv.x) * t.x, uv.y + (uv.w - uv.y) * t.y};
        fan[i].color = color;
        fan[i].mode = float(QuadMode::Color);
    }
    batch_.AddFan(fan.data(), fan.size(), texture);
}

// The returned reference is to placed_, which the next call overwrites. Glyph uvs stay in atlas
// texels.
const std::vector<ScreenGlyph>& UiRenderer::PlaceText(const Text& text) {
    placed_.clear();
    if (text.text.empty() || text.fontSize <= 0) return placed_;
    const UiFrame frame = text.Frame();
    // Pixels per unit of the text's own box: the canvas scale times the nodes' scales.
    const float scale = glm::length(glm::vec2(frame.toScreen[0]));
    // Written as a negated test so that NaN is turned away as well; scale is a divisor further
    // down.
    if (!(scale > 1e-4f)) return placed_;
    TextLayoutOptions o;
    // Layout works in screen pixels so that glyphs are rasterised at their final size: a font size
    // of 20 at scale 1.5 is laid out at 30 pixels, in a box enlarged by the same factor.
    o.pixelSize = float(text.fontSize) * scale;
    o.box = frame.rect.size * scale;
    const float ax = AnchorX(text.alignment), ay = AnchorFromTop(text.alignment);
    // Thresholds halfway between the anchors 0, 0.5 and 1 avoid comparing floats for equality.
    o.alignH = ax < 0.25f ? TextAlignH::Left : ax > 0.75f ? TextAlignH::Right : TextAlignH::Center;
    o.alignV = ay < 0.25f ? TextAlignV::Top : ay > 0.75f ? TextAlignV::Bottom : TextAlignV::Middle;
    o.lineSpacing = text.lineSpacing;
    LayoutText(font_, atlas_, text.text, o, layout_);

    // Upright text is placed on whole pixels so that glyphs stay sharp.
    const bool turned = Turned(frame.toScreen);
    glm::vec2 origin = Apply(frame.toScreen, frame.rect.min);
    if (!turned) origin = glm::floor(origin + 0.5f);
    for (const LaidGlyph& g : layout_.glyphs) {
        const glm::vec2 box[4] = {g.min, {g.max.x, g.min.y}, g.max, {g.min.x, g.max.y}};
        ScreenGlyph sg;
        sg.codePoint = g.codePoint;
        // Turned text goes back to the box's own units first, because toScreen applies the scale
        // again: at scale 2, an offset of 30 becomes 15 and lands 30 pixels away. Upright offsets
        // are already pixels and only need the origin.
        for (int i = 0; i < 4; ++i)
            sg.corners[i] =
                turned ? Apply(frame.toScreen, frame.rect.min + box[i] / scale) : origin + box[i];
        sg.uvMin = g.uvMin;
        sg.uvMax = g.uvMax;
        placed_.push_back(sg);
    }
    return placed_;
}

void UiRenderer::AddText(const Text& text) {
    const glm::vec4 color = text.DrawColor();
    if (color.a <= 0.0f) return;
    const glm::vec2 texel = 1.0f / atlas_.Size();
    for (const ScreenGlyph& g : PlaceText(text)) {
        const glm::vec2 uvs[4] = {g.uvMin, {g.uvMax.x, g.uvMin.y}, g.uvMax, {g.uvMin.x, g.uvMax.y}};
        BatchVertex v[4];
        for (int i = 0; i < 4; ++i)
            v[i] = {glm::vec3(g.corners[i], 0.0f), uvs[i], color, float(QuadMode::Glyph)};
        // The quad is split along the diagonal from bottom-left to top-right, corners 0 and 2.
        const BatchVertex tri[6] = {v[0], v[1], v[2], v[0], v[2], v[3]};
        batch_.AddTriangles(tri, 6, atlas_.TextureId(), texel);
    }
}

void UiRenderer::AddScreenText(std::string_view text, glm::vec2 origin, float pixelSize,
                               glm::vec4 color) {
    TextLayoutOptions o;
    o.pixelSize = pixelSize;
    o.wrap = false;
    LayoutText(font_, atlas_, text, o, layout_);
    const glm::vec2 texel = 1.0f / atlas_.Size();
    // Box space has its origin at the bottom of a zero-height box: lines go downwards.
    origin = glm::floor(origin + 0.5f);
    for (const LaidGlyph& g : layout_.glyphs) {
        const BatchVertex v[4] = {
            {glm::vec3(origin + g.min, 0.0f), g.uvMin, color, float(QuadMode::Glyph)},
            {glm::vec3(origin.x + g.max.x, origin.y + g.min.y, 0.0f),
             {g.uvMax.x, g.uvMin.y},
             color,
             float(QuadMode::Glyph)},
            {glm::vec3(origin + g.max, 0.0f), g.uvMax, color, float(QuadMode::Glyph)},
            {glm::vec3(origin.x + g.min.x, origin.y + g.max.y, 0.0f),
             {g.uvMin.x, g.uvMax.y},
             color,
             float(QuadMode::Glyph)},
        };
        const BatchVertex tri[6] = {v[0], v[1], v[2], v[0], v[2], v[3]};
        batch_.AddTriangles(tri, 6, atlas_.TextureId(), texel);
    }
}

void UiRenderer::AddRect(glm::vec2 min, glm::vec2 max, glm::vec4 color) {
    const BatchVertex v[4] = {
        {glm::vec3(min, 0.0f), {0, 0}, color, 0.0f},
        {glm::vec3(max.x, min.y, 0.0f), {1, 0}, color, 0.0f},
        {glm::vec3(max, 0.0f), {1, 1}, color, 0.0f},
        {glm::vec3(min.x, max.y, 0.0f), {0, 1}, color, 0.0f},
    };
    batch_.AddFan(v, 4, 0);
}

void UiRenderer::Draw(ShaderProgram& program, GLuint white, glm::vec2 screenSize,
                      RenderCounters& counters) {
    // Leaves the GL state untouched when nothing was collected.
    if (batch_.Empty()) return;
    // Glyphs rasterised during layout have to reach the texture before the batch samples it.
    atlas_.Flush();
    // The atlas may have grown since the first glyphs were added, so the scale given with them can
    // be out of date; the final size is set here.
    batch_.SetTexelScale(atlas_.TextureId(), 1.0f / atlas_.Size());
    glDisable(GL_DEPTH_TEST);
    // This state is not restored here. With the depth mask off, glClear leaves the depth buffer
    // alone too, so a later depth pass must turn it on again.
    glDepthMask(GL_FALSE);
    // A mirroring transform reverses the winding of a quad, which culling could then drop.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that it adds up as coverage: 0.5 drawn over an opaque pixel
    // gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program.Use();
    program.Set("uScreenSize", screenSize);
    batch_.Draw(program, white, counters);
}

}  // namespace mf
