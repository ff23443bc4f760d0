/*
 * Gathers triangles in one vertex list, with a command for each run that shares texture, texel
 * scale and arc. Adding extends the last command while that state stays the same, so triangles are
 * drawn in the order they were added. Draw uploads the list at once, makes one call per command
 * and empties the batch. The GL objects are created by the first Draw that has vertices.
 */
#include "platform/render/QuadBatch.h"

#include <cstddef>

#include "platform/render/ShaderProgram.h"
#include "platform/render/Shaders.h"

namespace mf {

// Clearing leaves the vectors their memory, so the next pass can refill them without allocating.
void QuadBatch::Clear() {
    vertices_.clear();
    commands_.clear();
}

void QuadBatch::AddTriangles(const BatchVertex* vertices, std::size_t count, GLuint texture,
                             glm::vec2 texelScale, float arc) {
    if (count < 3) return;
    // Drops an incomplete last triangle, which would shift all later ones: 7 vertices add 6.
    count -= count % 3;
    // Only the last command is compared. Joining an earlier one with the same texture would change
    // the drawing order and break its run of vertices.
    if (commands_.empty() || commands_.back().texture != texture ||
        commands_.back().texelScale != texelScale || commands_.back().arc != arc) {
        // `first` is the list's size before the insert below, so the command has to be made first.
        commands_.push_back({texture, texelScale, arc, vertices_.size(), 0});
    }
    vertices_.insert(vertices_.end(), vertices, vertices + count);
    commands_.back().count += count;
}

void QuadBatch::AddFan(const BatchVertex* vertices, std::size_t count, GLuint texture,
                       glm::vec2 texelScale, float arc) {
    if (count < 3) return;
    BatchVertex tri[3];
    // A polygon of n vertices gives n - 2 triangles: four give 0,1,2 and 0,2,3. They share their
    // state, so they all join one command.
    for (std::size_t i = 1; i + 1 < count; ++i) {
        tri[0] = vertices[0];
        tri[1] = vertices[i];
        tri[2] = vertices[i + 1];
        AddTriangles(tri, 3, texture, texelScale, arc);
    }
}

void QuadBatch::SetTexelScale(GLuint texture, glm::vec2 texelScale) {
    // The scale is kept in the commands, not the vertices, so it can still change until Draw.
    for (Command& c : commands_)
        if (c.texture == texture) c.texelScale = texelScale;
}

void QuadBatch::Draw(ShaderProgram& program, GLuint white, RenderCounters& counters) {
    if (vertices_.empty()) {
        commands_.clear();
        return;
    }
    using namespace shaders;
    // The vertex array remembers the layout and the buffer it reads from, so this is needed once.
    // Later growth gives the same buffer new storage and never a new name.
    if (!vao_) {
        vao_ = gl::VertexArray(gl::GenVertexArray());
        buffer_ = gl::Buffer(gl::GenBuffer());
        glBindVertexArray(vao_.get());
        glBindBuffer(GL_ARRAY_BUFFER, buffer_.get());
        const GLsizei stride = sizeof(BatchVertex);
        glEnableVertexAttribArray(A_POSITION);
        glVertexAttribPointer(A_POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                              (void*)offsetof(BatchVertex, position));
        glEnableVertexAttribArray(A_UV);
        glVertexAttribPointer(A_UV, 2, GL_FLOAT, GL_FALSE, stride,
                              (void*)offsetof(BatchVertex, uv));
        glEnableVertexAttribArray(A_COLOR);
        glVertexAttribPointer(A_COLOR, 4, GL_FLOAT, GL_FALSE, stride,
                              (void*)offsetof(BatchVertex, color));
        glEnableVertexAttribArray(A_MODE);
        glVertexAttribPointer(A_MODE, 1, GL_FLOAT, GL_FALSE, stride,
                              (void*)offsetof(BatchVertex, mode));
    }
    glBindVertexArray(vao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.get());
    const std::size_t bytes = vertices_.size() * sizeof(BatchVertex);
    // Orphaning the old storage lets the driver keep drawing from it while we refill.
    if (bytes > capacity_) capacity_ = bytes * 2;
    // The capacity grows to twice the need: 1000 bytes reserve 2000, which then serves until a
    // batch exceeds 2000. The full capacity is requested each time, so the upload below always
    // fits.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices_.data());

    glActiveTexture(GL_TEXTURE0);
    program.Set("uTexture", 0);
    for (const Command& c : commands_) {
        glBindTexture(GL_TEXTURE_2D, c.texture ? c.texture : white);
        program.Set("uTexelScale", c.texelScale);
        program.Set("uArc", c.arc);
        glDrawArrays(GL_TRIANGLES, GLint(c.first), GLsizei(c.count));
        ++counters.drawCalls;
        counters.triangles += int(c.count / 3);
    }
    glBindVertexArray(0);
    Clear();
}

}  // namespace mf
