/*
 * Turns GLSL sources into a linked GL program and remembers where its uniforms are. Build compiles
 * both stages through Compile, links them and hands the result to program_; a failure returns its
 * log before any member is touched, so an earlier program stays in place. The header's setters
 * find their uniform through Location and write to the program in use, so Use must come before
 * them.
 */
#include "platform/render/ShaderProgram.h"

#include <vector>

namespace mf {
namespace {
std::string Compile(GLenum stage, std::string_view source, std::string_view defines, GLuint& out) {
    const GLuint shader = glCreateShader(stage);
    std::string text(source);
    if (!defines.empty()) {
        const std::size_t eol = text.find('\n');
        // GLSL wants #version ahead of everything else, so the defines go in behind the first
        // newline, or at the end when there is none.
        text.insert(eol == std::string::npos ? text.size() : eol + 1, defines);
    }
    const char* chars = text.c_str();
    const GLint length = GLint(text.size());
    glShaderSource(shader, 1, &chars, &length);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint logLength = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
        std::vector<char> log(std::size_t(logLength > 1 ? logLength : 1), '\0');
        glGetShaderInfoLog(shader, GLsizei(log.size()), nullptr, log.data());
        glDeleteShader(shader);
        return std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
               " shader: " + log.data();
    }
    out = shader;
    return "";
}
}  // namespace

std::string ShaderProgram::Build(std::string_view name, std::string_view vertexSource,
                                 std::string_view fragmentSource, std::string_view defines) {
    GLuint vs = 0, fs = 0;
    if (std::string err = Compile(GL_VERTEX_SHADER, vertexSource, defines, vs); !err.empty())
        return std::string(name) + ": " + err;
    if (std::string err = Compile(GL_FRAGMENT_SHADER, fragmentSource, defines, fs); !err.empty()) {
        glDeleteShader(vs);
        return std::string(name) + ": " + err;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked for deletion here and goes away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint logLength = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &logLength);
        std::vector<char> log(std::size_t(logLength > 1 ? logLength : 1), '\0');
        glGetProgramInfoLog(program, GLsizei(log.size()), nullptr, log.data());
        glDeleteProgram(program);
        return std::string(name) + ": link: " + log.data();
    }
    program_ = gl::ProgramName(program);
    // Locations belong to one linked program, so those of a replaced one must not be reused.
    locations_.clear();
    return "";
}

GLint ShaderProgram::Location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    const GLint loc = glGetUniformLocation(program_.get(), uniform);
    // A name the program lacks is kept as -1 too, which the glUniform calls silently ignore.
    locations_.emplace(uniform, loc);
    return loc;
}

}  // namespace mf
