/*
 * Keeps an offscreen image that is drawn into and then scaled into the window. Ensure must succeed
 * first; Bind then directs drawing to the image, and Present shows it. With multisampling, drawing
 * goes to renderbuffers, which Present resolves into the texture; without it, the texture's own
 * framebuffer is drawn into. Whether `multisampled_` exists decides between the two paths.
 */
#include "platform/render/RenderTarget.h"

#include "platform/render/ShaderProgram.h"

namespace mf {
namespace {
// The caller owns the name returned. The renderbuffer stays bound.
GLuint NewRenderbuffer(GLenum format, glm::ivec2 size, int samples) {
    GLuint rb = 0;
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    if (samples > 1)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.x, size.y);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, format, size.x, size.y);
    return rb;
}
}  // namespace

bool RenderTarget::Ensure(glm::ivec2 size, int samples) {
    // 0 and 1 mean the same, so they are made equal before the comparison and switching between
    // them rebuilds nothing.
    if (samples <= 1) samples = 0;
    if (size == size_ && samples == samples_ && resolved_) return true;
    *this = RenderTarget();
    size_ = size;
    samples_ = samples;

    colorTexture_ = gl::TextureName(gl::GenTexture());
    glBindTexture(GL_TEXTURE_2D, colorTexture_.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, without which this texture could not be
    // sampled. Clamping keeps the linear filter from blending in the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    GLuint fb = 0;
    glGenFramebuffers(1, &fb);
    resolved_ = gl::Framebuffer(fb);
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_.get(),
                           0);
    // With samples the depth test runs in the multisampled framebuffer and only colour is
    // resolved, so this one needs no depth.
    if (!samples) {
        depth_ = gl::Renderbuffer(NewRenderbuffer(GL_DEPTH_COMPONENT24, size, 0));
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  depth_.get());
    }
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    if (ok && samples) {
        glGenFramebuffers(1, &fb);
        multisampled_ = gl::Framebuffer(fb);
        glBindFramebuffer(GL_FRAMEBUFFER, fb);
        msColor_ = gl::Renderbuffer(NewRenderbuffer(GL_RGBA8, size, samples));
        // Both attachments need the same sample count, or the framebuffer is incomplete.
        msDepth_ = gl::Renderbuffer(NewRenderbuffer(GL_DEPTH_COMPONENT24, size, samples));
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  msColor_.get());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  msDepth_.get());
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // No multisampling then: draw into the resolved image directly.
            multisampled_.Reset();
            msColor_.Reset();
            msDepth_.Reset();
            samples_ = 0;
            glBindFramebuffer(GL_FRAMEBUFFER, resolved_.get());
            // The resolved framebuffer was built without depth because samples were asked for. It
            // is now drawn into itself, so it gets its depth buffer here and is checked again.
            depth_ = gl::Renderbuffer(NewRenderbuffer(GL_DEPTH_COMPONENT24, size, 0));
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                      depth_.get());
            ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        }
    }
    // Framebuffer 0 is left bound even on success, so Bind has to follow before drawing.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Also resets the size and `resolved_`, so the next Ensure tries again instead of returning
    // early.
    if (!ok) *this = RenderTarget();
    return ok;
}

void RenderTarget::Bind() const {
    // The viewport is not part of a framebuffer's state, so it is set along with the binding.
    glBindFramebuffer(GL_FRAMEBUFFER, multisampled_ ? multisampled_.get() : resolved_.get());
    glViewport(0, 0, size_.x, size_.y);
}

void RenderTarget::Present(const glm::ivec4& viewport, glm::ivec2 drawable, ShaderProgram& blit) {
    if (multisampled_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled_.get());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.get());
        // Resolving samples requires source and destination of equal size, so scaling is left to
        // the textured draw below.
        glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawable.x, drawable.y);
    // A scissor would limit the clear, which has to reach the whole window, including the bars
    // around `viewport`. The viewport itself does not limit a clear.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(viewport.x, viewport.y, viewport.z, viewport.w);
    // These three stay off afterwards, so later drawing must enable what it needs.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // Core profiles refuse to draw without a vertex array, even when no attributes are read.
    if (!emptyVao_) emptyVao_ = gl::VertexArray(gl::GenVertexArray());
    blit.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, colorTexture_.get());
    blit.Set("uTexture", 0);
    glBindVertexArray(emptyVao_.get());
    // No attributes are supplied, so the blit program has to derive its three corners from the
    // vertex number.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // Leaves the viewport on the whole window for whatever is drawn over the image.
    glViewport(0, 0, drawable.x, drawable.y);
}

}  // namespace mf
