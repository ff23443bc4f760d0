#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/render/Gl.h"

namespace mf {

// A linked GLSL ES 3.00 program with its uniform locations looked up once.
class ShaderProgram {
public:
    // Compiles and links; returns "" or the compiler's log with the stage named. `defines`
    // ("#define X 1\n" lines) go right after each source's #version line.
    std::string Build(std::string_view name, std::string_view vertexSource,
                      std::string_view fragmentSource, std::string_view defines = {});
    void Use() const { glUseProgram(program_.get()); }
    GLuint Id() const { return program_.get(); }

    GLint Location(const char* uniform);
    void Set(const char* uniform, int v) { glUniform1i(Location(uniform), v); }
    void Set(const char* uniform, float v) { glUniform1f(Location(uniform), v); }
    void Set(const char* uniform, const glm::vec2& v) { glUniform2fv(Location(uniform), 1, &v.x); }
    void Set(const char* uniform, const glm::vec3& v) { glUniform3fv(Location(uniform), 1, &v.x); }
    void Set(const char* uniform, const glm::vec4& v) { glUniform4fv(Location(uniform), 1, &v.x); }
    void Set(const char* uniform, const glm::mat4& m) {
        glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, &m[0][0]);
    }
    // `count` matrices into a uniform array, from its first element.
    void SetMatrices(const char* uniform, const glm::mat4* m, int count) {
        glUniformMatrix4fv(Location(uniform), count, GL_FALSE, &m[0][0][0]);
    }

private:
    gl::ProgramName program_;
    std::unordered_map<std::string, GLint> locations_;
};

}  // namespace mf
