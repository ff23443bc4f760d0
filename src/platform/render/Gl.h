#pragma once

// The one GL header of the renderer: OpenGL ES 3.0, which desktop Mesa, phones and WebGL2 all
// provide. Calls outside ES 3.0 (desktop GL only) must not appear in render/.
#include <GLES3/gl3.h>

#include <string>

namespace mf::gl {

// Drains the GL error queue; "" when there was none, else the names of the errors.
std::string TakeErrors();

// Owns one GL object name and deletes it with `Deleter`; movable, not copyable.
template <void (*Deleter)(GLuint)>
class Name {
public:
    Name() = default;
    explicit Name(GLuint id) : id_(id) {}
    ~Name() { Reset(); }
    Name(Name&& o) noexcept : id_(o.id_) { o.id_ = 0; }
    Name& operator=(Name&& o) noexcept {
        if (this != &o) {
            Reset();
            id_ = o.id_;
            o.id_ = 0;
        }
        return *this;
    }
    Name(const Name&) = delete;
    Name& operator=(const Name&) = delete;
    GLuint get() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    void Reset() {
        if (id_) Deleter(id_);
        id_ = 0;
    }

private:
    GLuint id_ = 0;
};

void DeleteBuffer(GLuint id);
void DeleteVertexArray(GLuint id);
void DeleteTexture(GLuint id);
void DeleteFramebuffer(GLuint id);
void DeleteRenderbuffer(GLuint id);
void DeleteProgram(GLuint id);

using Buffer = Name<DeleteBuffer>;
using VertexArray = Name<DeleteVertexArray>;
using TextureName = Name<DeleteTexture>;
using Framebuffer = Name<DeleteFramebuffer>;
using Renderbuffer = Name<DeleteRenderbuffer>;
using ProgramName = Name<DeleteProgram>;

GLuint GenBuffer();
GLuint GenVertexArray();
GLuint GenTexture();

}  // namespace mf::gl
