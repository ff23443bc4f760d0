/*
 * Packs glyph bitmaps into a CPU-side image and copies its changed rows to one texture. Glyph
 * returns a cached slot or rasterises a new one, Place finds room for it, and Flush uploads. Slots
 * are in pixels and stay valid when the atlas grows, but texture coordinates already divided by
 * the old Size() do not.
 */
#include "platform/render/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

#include "platform/render/Font.h"

namespace mf {
namespace {
constexpr int PADDING = 1;  // keeps linear filtering from bleeding between neighbours
constexpr int MAX_PIXEL_SIZE = 256;
}  // namespace

GlyphAtlas::GlyphAtlas(const Font& font, int width, int height, int maxHeight)
    : font_(font), width_(width), height_(height), maxHeight_(std::max(height, maxHeight)) {
    pixels_.assign(std::size_t(width_) * std::size_t(height_), 0);
}

bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
    if (w + PADDING > width_) return false;
    // When the current shelf has no width left, a new one starts below it, at the height of the
    // tallest glyph so far plus padding.
    if (shelfX_ + w + PADDING > width_) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    while (shelfY_ + h + PADDING > height_) {
        // With the default sizes the height goes 512, 1024, 2048, 4096; the next doubling would
        // exceed the limit, so placing fails.
        if (height_ * 2 > maxHeight_) return false;
        height_ *= 2;
        // Only the height grows. The row length stays the same, so pixels already stored keep
        // their positions.
        pixels_.resize(std::size_t(width_) * std::size_t(height_), 0);
        resized_ = true;
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + PADDING;
    shelfHeight_ = std::max(shelfHeight_, h + PADDING);
    return true;
}

const GlyphSlot& GlyphAtlas::Glyph(int glyphIndex, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, MAX_PIXEL_SIZE);
    // The clamped size fits in the low 16 bits, so glyph and size cannot collide: glyph 3 at 20
    // pixels gives 3 * 65536 + 20 = 196628.
    const std::uint64_t key =
        (std::uint64_t(std::uint32_t(glyphIndex)) << 16) | std::uint64_t(pixelSize);
    if (auto it = slots_.find(key); it != slots_.end()) return it->second;

    GlyphSlot slot;
    slot.advance = font_.Advance(glyphIndex, float(pixelSize));
    const Font::Bitmap bitmap = font_.Rasterise(glyphIndex, float(pixelSize));
    if (bitmap.width > 0) {
        int x = 0, y = 0;
        if (Place(bitmap.width, bitmap.height, x, y)) {
            for (int row = 0; row < bitmap.height; ++row)
                std::memcpy(
                    pixels_.data() + std::size_t(y + row) * std::size_t(width_) + std::size_t(x),
                    bitmap.coverage.data() + std::size_t(row) * std::size_t(bitmap.width),
                    std::size_t(bitmap.width));
            // An empty range is replaced, not merged; otherwise its 0 would stretch the upload up
            // to the first row.
            if (dirtyMax_ <= dirtyMin_) {
                dirtyMin_ = y;
                dirtyMax_ = y + bitmap.height;
            } else {
                dirtyMin_ = std::min(dirtyMin_, y);
                dirtyMax_ = std::max(dirtyMax_, y + bitmap.height);
            }
            slot.x = x;
            slot.y = y;
            slot.width = bitmap.width;
            slot.height = bitmap.height;
            slot.offsetX = bitmap.x0;
            slot.offsetY = bitmap.y0;
        } else {
            // No room this frame: the glyph is skipped (advance kept) and the atlas starts
            // over next frame.
            full_ = true;
        }
    }
    // A glyph that found no room is cached too, with zero size, so it is not rasterised again
    // before Reset. The returned reference survives later insertions but not a Reset.
    return slots_.emplace(key, slot).first->second;
}

void GlyphAtlas::Flush() {
    // New storage has no contents, so the whole image is sent; otherwise full-width rows of the
    // dirty range are enough.
    if (resized_ || !texture_) {
        texture_.Allocate(width_, height_, Texture::Format::R8, true);
        texture_.Update(0, 0, width_, height_, pixels_.data());
        resized_ = false;
    } else if (dirtyMax_ > dirtyMin_) {
        texture_.Update(0, dirtyMin_, width_, dirtyMax_ - dirtyMin_,
                        pixels_.data() + std::size_t(dirtyMin_) * std::size_t(width_));
    }
    dirtyMin_ = dirtyMax_ = 0;
}

GLuint GlyphAtlas::TextureId() {
    if (!texture_) Flush();
    return texture_.Id();
}

void GlyphAtlas::BeginFrame() {
    if (full_) Reset();
}

void GlyphAtlas::Reset() {
    slots_.clear();
    std::fill(pixels_.begin(), pixels_.end(), 0);
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    dirtyMin_ = dirtyMax_ = 0;
    // Forces a full upload at the next Flush, which wipes the old glyphs from the texture. A
    // height reached by growing is kept.
    resized_ = true;
    full_ = false;
    ++generation_;
}

}  // namespace mf
