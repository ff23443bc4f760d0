#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/render/Gl.h"

namespace mf {

class ShaderProgram;

// How a batched vertex reads its texture (see the world and interface shaders).
enum class QuadMode { Color = 0, Glyph = 1, Blob = 2, Arc = 3 };

struct BatchVertex {
    glm::vec3 position{0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
    float mode = 0.0f;
};

// Counts what a frame cost, for the overlay and the benchmark.
struct RenderCounters {
    int drawCalls = 0;
    int triangles = 0;
    void Reset() { *this = {}; }
};

// Triangles built on the CPU (interface, sprites, glyphs, particles), collected for a pass and
// drawn with as few calls as the texture changes allow. Vertices are uploaded once per Draw.
class QuadBatch {
public:
    void Clear();
    // Adds triangles (three vertices each) drawn with `texture` (0 for plain colour: the
    // caller binds its white texture then). `texelScale` turns glyph uvs into texture uvs;
    // `arc` is the kept arc in degrees for QuadMode::Arc.
    void AddTriangles(const BatchVertex* vertices, std::size_t count, GLuint texture,
                      glm::vec2 texelScale = glm::vec2(1.0f), float arc = 360.0f);
    // A convex polygon as a triangle fan from its first vertex.
    void AddFan(const BatchVertex* vertices, std::size_t count, GLuint texture,
                glm::vec2 texelScale = glm::vec2(1.0f), float arc = 360.0f);
    bool Empty() const { return vertices_.empty(); }
    // Changes the texel scale of everything drawn with `texture` (the glyph atlas may grow
    // after its first glyphs were added).
    void SetTexelScale(GLuint texture, glm::vec2 texelScale);

    // Draws what was added with `program` in use (texture unit 0, its uniforms uTexelScale
    // and uArc); `white` stands in for texture 0. Adds to `counters`. Leaves the batch empty.
    void Draw(ShaderProgram& program, GLuint white, RenderCounters& counters);

private:
    struct Command {
        GLuint texture;
        glm::vec2 texelScale;
        float arc;
        std::size_t first;
        std::size_t count;
    };
    std::vector<BatchVertex> vertices_;
    std::vector<Command> commands_;
    gl::VertexArray vao_;
    gl::Buffer buffer_;
    std::size_t capacity_ = 0;
};

}  // namespace mf
