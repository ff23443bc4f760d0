/*
 * Creates and deletes single GL object names and turns pending GL errors into text. The Delete
 * functions share one signature so that each can be the template argument of Name, which owns a
 * name and calls its function on reset.
 */
#include "platform/render/Gl.h"

namespace mf::gl {

std::string TakeErrors() {
    std::string out;
    // A lost context can report errors forever; a bounded drain never hangs.
    for (int i = 0; i < 16; ++i) {
        // Each call returns one recorded error and clears it, so several calls may be needed
        // before GL_NO_ERROR.
        const GLenum e = glGetError();
        if (e == GL_NO_ERROR) break;
        if (!out.empty()) out += ", ";
        switch (e) {
            case GL_INVALID_ENUM:
                out += "GL_INVALID_ENUM";
                break;
            case GL_INVALID_VALUE:
                out += "GL_INVALID_VALUE";
                break;
            case GL_INVALID_OPERATION:
                out += "GL_INVALID_OPERATION";
                break;
            case GL_INVALID_FRAMEBUFFER_OPERATION:
                out += "GL_INVALID_FRAMEBUFFER_OPERATION";
                break;
            case GL_OUT_OF_MEMORY:
                out += "GL_OUT_OF_MEMORY";
                break;
            default:
                // Other codes are written in decimal: 0x0507 becomes "GL error 1287".
                out += "GL error " + std::to_string(e);
                break;
        }
    }
    return out;
}

void DeleteBuffer(GLuint id) {
    glDeleteBuffers(1, &id);
}
void DeleteVertexArray(GLuint id) {
    glDeleteVertexArrays(1, &id);
}
void DeleteTexture(GLuint id) {
    glDeleteTextures(1, &id);
}
void DeleteFramebuffer(GLuint id) {
    glDeleteFramebuffers(1, &id);
}
void DeleteRenderbuffer(GLuint id) {
    glDeleteRenderbuffers(1, &id);
}
void DeleteProgram(GLuint id) {
    glDeleteProgram(id);
}

GLuint GenBuffer() {
    // If GL reports an error and writes nothing, the result stays 0, which Name treats as empty.
    GLuint id = 0;
    glGenBuffers(1, &id);
    return id;
}
GLuint GenVertexArray() {
    GLuint id = 0;
    glGenVertexArrays(1, &id);
    return id;
}
GLuint GenTexture() {
    GLuint id = 0;
    glGenTextures(1, &id);
    return id;
}

}  // namespace mf::gl
