#pragma once

#include <glm/glm.hpp>

#include "platform/render/Gl.h"

namespace mf {

class ShaderProgram;

// The offscreen image the game draws into when its rendering resolution differs from the
// window's (Screen::SetResolution): drawn at that size, optionally multisampled, then scaled
// into the window.
class RenderTarget {
public:
    // Makes the target `size` pixels with `samples` (0/1: none). Returns false when the
    // driver cannot make it (the caller then draws straight into the window).
    bool Ensure(glm::ivec2 size, int samples);
    void Bind() const;
    // Resolves the samples and draws the image into `viewport` of framebuffer 0.
    void Present(const glm::ivec4& viewport, glm::ivec2 drawable, ShaderProgram& blit);
    glm::ivec2 Size() const { return size_; }
    GLuint ColorTexture() const { return colorTexture_.get(); }
    GLuint ResolvedFramebuffer() const { return resolved_.get(); }

private:
    glm::ivec2 size_{0};
    int samples_ = -1;
    gl::Framebuffer multisampled_;
    gl::Renderbuffer msColor_;
    gl::Renderbuffer msDepth_;
    gl::Framebuffer resolved_;
    gl::TextureName colorTexture_;
    gl::Renderbuffer depth_;
    gl::VertexArray emptyVao_;
};

}  // namespace mf
