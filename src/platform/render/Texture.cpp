/*
 * Fills one GL texture in two ways: Upload takes a whole decoded image, while Allocate makes a
 * zeroed texture that Update then writes in rectangles. Both record format_, which Update reads to
 * choose the pixel layout. Every call here needs a current GL context, and Upload and Allocate
 * leave the texture bound on the active unit.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <vector>

#include "platform/render/ImageFile.h"

namespace mf {

void Texture::Upload(const ImagePixels& image, bool mipmaps, bool repeat) {
    // The name is made once and reused, so a later Upload or Allocate replaces the storage under
    // the same Id().
    if (!name_) name_ = gl::TextureName(gl::GenTexture());
    width_ = image.width;
    height_ = image.height;
    format_ = Format::RGBA8;
    hasAlpha_ = image.HasTransparency();
    // GL's first row is the bottom one (v = 0); images come top row first.
    const std::size_t row = std::size_t(width_) * 4;
    // With a height of 3, row 0 of the copy comes from image row 2 and row 2 from image row 0.
    std::vector<std::uint8_t> flipped(image.rgba.size());
    for (int y = 0; y < height_; ++y)
        std::copy_n(image.rgba.data() + std::size_t(height_ - 1 - y) * row, row,
                    flipped.data() + std::size_t(y) * row);
    glBindTexture(GL_TEXTURE_2D, name_.get());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 flipped.data());
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    // GL's default minifying filter reads mipmaps, so it has to be replaced when there are none,
    // or the texture is incomplete and cannot be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

void Texture::Allocate(int width, int height, Format format, bool linear) {
    if (!name_) name_ = gl::TextureName(gl::GenTexture());
    width_ = width;
    height_ = height;
    format_ = format;
    hasAlpha_ = true;
    glBindTexture(GL_TEXTURE_2D, name_.get());
    // Rows are tightly packed. GL's default alignment of 4 would read a 5-pixel R8 row as 8 bytes
    // and skew the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (format == Format::R8) {
        // Passing null instead would leave the texels undefined until Update reaches them.
        std::vector<std::uint8_t> zeros(std::size_t(width) * std::size_t(height), 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE,
                     zeros.data());
    } else {
        std::vector<std::uint8_t> zeros(std::size_t(width) * std::size_t(height) * 4, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     zeros.data());
    }
    const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void Texture::Update(int x, int y, int width, int height, const std::uint8_t* pixels) {
    // The rectangle must lie inside the allocated size, and `pixels` must hold width * height
    // texels of 1 byte (R8) or 4 bytes.
    if (!name_ || width <= 0 || height <= 0) return;
    glBindTexture(GL_TEXTURE_2D, name_.get());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (format_ == Format::R8)
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RED, GL_UNSIGNED_BYTE, pixels);
    else
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

// The unit stays active afterwards, so a later Upload, Allocate or Update binds its texture there
// too.
void Texture::Bind(int unit) const {
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, name_.get());
}

}  // namespace mf
