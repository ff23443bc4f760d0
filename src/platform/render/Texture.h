#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "platform/render/Gl.h"

namespace mf {

struct ImagePixels;

// A 2D texture on the GPU: RGBA images and sprites, or one-channel glyph atlases.
class Texture {
public:
    enum class Format { RGBA8, R8 };

    // Replaces the contents; pixels are rows from the top (flipped for GL here).
    void Upload(const ImagePixels& image, bool mipmaps, bool repeat);
    void Allocate(int width, int height, Format format, bool linear);
    // Writes a sub-rectangle of an R8 or RGBA8 texture (rows from the top of the texture
    // data as GL stores it: row 0 is v = 0).
    void Update(int x, int y, int width, int height, const std::uint8_t* pixels);
    void Bind(int unit) const;

    GLuint Id() const { return name_.get(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    glm::vec2 Size() const { return {float(width_), float(height_)}; }
    bool HasAlpha() const { return hasAlpha_; }
    Format GetFormat() const { return format_; }
    explicit operator bool() const { return bool(name_); }

private:
    gl::TextureName name_;
    int width_ = 0;
    int height_ = 0;
    bool hasAlpha_ = false;
    Format format_ = Format::RGBA8;
};

}  // namespace mf
