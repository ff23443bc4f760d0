/*
 * Holds one mesh in GL buffers and draws its submeshes with instancing. Upload records the
 * per-vertex layout in a vertex array but only enables the per-instance attributes; DrawInstanced
 * points those into the caller's buffer right before each draw. Upload must therefore come first,
 * and calling it again replaces the data while reusing the same GL objects.
 */
#include "platform/render/GpuMesh.h"

#include <cstddef>

#include "platform/render/Shaders.h"

namespace mf {

void GpuMesh::Upload(std::span<const MeshVertex> vertices, std::span<const std::uint32_t> indices,
                     std::vector<SubMeshRange> subMeshes, std::span<const MeshSkinVertex> skin) {
    // The names are made on the first upload and not in a constructor, since creating them needs a
    // current GL context.
    if (!vao_) {
        vao_ = gl::VertexArray(gl::GenVertexArray());
        vertices_ = gl::Buffer(gl::GenBuffer());
        indices_ = gl::Buffer(gl::GenBuffer());
    }
    glBindVertexArray(vao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.get());
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size_bytes()), vertices.data(),
                 GL_STATIC_DRAW);
    // The index buffer binding is stored in the vertex array, so it must be made while vao_ is
    // bound. The array buffer binding is not stored; glVertexAttribPointer captures it for each
    // attribute instead.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size_bytes()), indices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = sizeof(MeshVertex);
    using namespace shaders;
    glEnableVertexAttribArray(A_POSITION);
    glVertexAttribPointer(A_POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                          (void*)offsetof(MeshVertex, position));
    glEnableVertexAttribArray(A_NORMAL);
    glVertexAttribPointer(A_NORMAL, 3, GL_FLOAT, GL_FALSE, stride,
                          (void*)offsetof(MeshVertex, normal));
    glEnableVertexAttribArray(A_UV);
    glVertexAttribPointer(A_UV, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, uv));
    // A divisor of 1 advances these attributes once per instance instead of once per vertex. The
    // loop relies on their locations being consecutive from A_MODEL.
    for (int i = 0; i < INSTANCE_ATTRIBUTES; ++i) {
        glEnableVertexAttribArray(GLuint(A_MODEL + i));
        glVertexAttribDivisor(GLuint(A_MODEL + i), 1);
    }
    // Skin data is used only if there is one entry per vertex; a shorter list would let GL read
    // past the end of the buffer.
    skinned_ = !skin.empty() && skin.size() == vertices.size();
    if (skinned_) {
        if (!skin_) skin_ = gl::Buffer(gl::GenBuffer());
        glBindBuffer(GL_ARRAY_BUFFER, skin_.get());
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(skin.size_bytes()), skin.data(), GL_STATIC_DRAW);
        const GLsizei skinStride = sizeof(MeshSkinVertex);
        // Joint numbers arrive as whole floats; the shader turns them into indices.
        glEnableVertexAttribArray(A_JOINTS);
        glVertexAttribPointer(A_JOINTS, 4, GL_UNSIGNED_BYTE, GL_FALSE, skinStride,
                              (void*)offsetof(MeshSkinVertex, joints));
        glEnableVertexAttribArray(A_WEIGHTS);
        glVertexAttribPointer(A_WEIGHTS, 4, GL_FLOAT, GL_FALSE, skinStride,
                              (void*)offsetof(MeshSkinVertex, weights));
    } else {
        // Matters when a mesh that had skin is uploaded again without it: the vertex array would
        // otherwise go on reading the old skin buffer.
        glDisableVertexAttribArray(A_JOINTS);
        glDisableVertexAttribArray(A_WEIGHTS);
    }
    // Unbinding keeps later index buffer bindings from changing this mesh's vertex array.
    glBindVertexArray(0);

    // Without a submesh list the whole mesh becomes slot 0: 36 indices give the range {0, 36}.
    if (subMeshes.empty() && !indices.empty())
        subMeshes.push_back({0, std::uint32_t(indices.size())});
    subMeshes_ = std::move(subMeshes);
    // Starting from the first vertex keeps the origin out of the box: positions with x from 5 to 8
    // give a minimum of 5, not 0. A mesh without vertices gets a zero box.
    boundsMin_ = boundsMax_ = vertices.empty() ? glm::vec3(0.0f) : vertices[0].position;
    for (const MeshVertex& v : vertices) {
        boundsMin_ = glm::min(boundsMin_, v.position);
        boundsMax_ = glm::max(boundsMax_, v.position);
    }
}

std::uint32_t GpuMesh::IndexCount(int slot) const {
    return slot >= 0 && std::size_t(slot) < subMeshes_.size() ? subMeshes_[std::size_t(slot)].count
                                                              : 0;
}

void GpuMesh::DrawInstanced(int slot, GLuint instanceBuffer, std::size_t byteOffset,
                            int instances) const {
    if (slot < 0 || std::size_t(slot) >= subMeshes_.size() || instances <= 0) return;
    const SubMeshRange& r = subMeshes_[std::size_t(slot)];
    if (r.count == 0) return;
    using namespace shaders;
    // The instance pointers are set on every call because ES 3.0 has no draw call with a
    // first-instance argument. byteOffset does that job: a batch starting at instance 10 passes 10
    // * sizeof(MeshInstance).
    glBindVertexArray(vao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const GLsizei stride = sizeof(MeshInstance);
    auto at = [byteOffset](std::size_t field) { return (const void*)(byteOffset + field); };
    // Each row is a vec4 of 16 bytes, so row 2 starts 32 bytes into modelRows. This r hides the
    // submesh range of the same name only inside the loop.
    for (int r = 0; r < 3; ++r)
        glVertexAttribPointer(
            GLuint(A_MODEL + r), 4, GL_FLOAT, GL_FALSE, stride,
            at(offsetof(MeshInstance, modelRows) + sizeof(glm::vec4) * std::size_t(r)));
    glVertexAttribPointer(A_NORMAL_MATRIX + 0, 3, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(MeshInstance, normal0)));
    glVertexAttribPointer(A_NORMAL_MATRIX + 1, 3, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(MeshInstance, normal1)));
    glVertexAttribPointer(A_NORMAL_MATRIX + 2, 3, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(MeshInstance, normal2)));
    glVertexAttribPointer(A_INSTANCE_COLOR, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(MeshInstance, color)));
    // GL wants the start in bytes, while first counts indices of 4 bytes each: first = 36 becomes
    // offset 144.
    glDrawElementsInstanced(GL_TRIANGLES, GLsizei(r.count), GL_UNSIGNED_INT,
                            (const void*)(std::size_t(r.first) * sizeof(std::uint32_t)), instances);
}

}  // namespace mf
