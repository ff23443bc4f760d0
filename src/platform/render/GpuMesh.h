#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/type_precision.hpp>
#include <span>
#include <vector>

#include "platform/render/Gl.h"

namespace mf {

// The vertex every mesh is uploaded with.
struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
};

// The skinning data of a vertex of a skinned mesh, in a buffer of its own (rigid meshes have
// none): joint numbers (below MAX_SKIN_JOINTS, so bytes) and their weights.
struct MeshSkinVertex {
    glm::u8vec4 joints{0};
    glm::vec4 weights{0.0f};
};

// One material slot's share of a mesh's indices.
struct SubMeshRange {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

// The per-instance data of instanced mesh draws (see the lit shader's attributes).
struct MeshInstance {
    glm::vec4 modelRows[3]{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};  // the model matrix's rows
    glm::vec3 normal0{1, 0, 0}, normal1{0, 1, 0}, normal2{0, 0, 1};
    glm::vec4 color{1.0f};
};

// A mesh on the GPU: one vertex buffer, one index buffer, index ranges per material slot, and
// a vertex array whose instance attributes are pointed at a shared instance buffer per draw.
class GpuMesh {
public:
    // `skin` is empty for a rigid mesh, else one entry per vertex.
    void Upload(std::span<const MeshVertex> vertices, std::span<const std::uint32_t> indices,
                std::vector<SubMeshRange> subMeshes, std::span<const MeshSkinVertex> skin = {});
    // Points the instance attributes at `byteOffset` of `instanceBuffer` and draws
    // `instances` copies of submesh `slot`.
    void DrawInstanced(int slot, GLuint instanceBuffer, std::size_t byteOffset,
                       int instances) const;

    std::size_t SubMeshCount() const { return subMeshes_.size(); }
    std::uint32_t IndexCount(int slot) const;
    const glm::vec3& BoundsMin() const { return boundsMin_; }
    const glm::vec3& BoundsMax() const { return boundsMax_; }
    bool Empty() const { return subMeshes_.empty(); }
    // Has joints and weights for the skinned programs.
    bool Skinned() const { return skinned_; }

private:
    gl::VertexArray vao_;
    gl::Buffer vertices_;
    gl::Buffer indices_;
    gl::Buffer skin_;
    bool skinned_ = false;
    std::vector<SubMeshRange> subMeshes_;
    glm::vec3 boundsMin_{0.0f}, boundsMax_{0.0f};
};

}  // namespace mf
