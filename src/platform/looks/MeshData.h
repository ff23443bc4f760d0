#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/type_precision.hpp>
#include <vector>

namespace mf {

// A range of the index list drawn with one material slot.
struct SubMesh {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

// The most joints a skinned mesh may have: the renderer sends one matrix per joint as a
// uniform array of this size.
inline constexpr std::size_t MAX_SKIN_JOINTS = 32;

// Triangles on the CPU, shared by the renderer (which uploads them) and by tests.
//
// Winding: every triangle (a, b, c) has cross(b - a, c - a) pointing out of the surface, the
// same way as its vertex normals. Seen from outside through a camera of this world (left-
// handed, y up), front faces therefore wind clockwise on the screen.
struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;
    // At least one; material slot i draws sub-mesh i.
    std::vector<SubMesh> subMeshes;
    // Skinning, all empty for a rigid mesh. Per vertex up to four joints and their weights
    // (summing to 1, or all 0 for a vertex that stays at the renderer's node); per joint the
    // matrix from the mesh's space into that joint's space at the bind pose.
    std::vector<glm::u16vec4> joints;
    std::vector<glm::vec4> weights;
    std::vector<glm::mat4> inverseBindMatrices;

    std::size_t JointCount() const { return inverseBindMatrices.size(); }
    bool Skinned() const { return !joints.empty(); }

    std::size_t VertexCount() const { return positions.size(); }
    std::size_t TriangleCount() const { return indices.size() / 3; }
    // Smallest box holding every vertex (zero box when empty).
    void Bounds(glm::vec3& min, glm::vec3& max) const;
    // Every index in range, whole triangles, matching attribute counts, sub-meshes inside the
    // index list; for a skinned mesh also joints and weights for every vertex, 1 to
    // MAX_SKIN_JOINTS joints, joint indices below the joint count and finite weights in 0..1.
    // Loaders call it before handing data on.
    bool Valid() const;
};

// The primitives, centred on the origin. Segments and rings are clamped to sensible ranges.
namespace MeshPrimitives {
MeshData Box(const glm::vec3& size = glm::vec3(1.0f));
MeshData Sphere(float radius = 0.5f, int segments = 16, int rings = 12);
// Along y, with caps.
MeshData Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 16);
// Along y; `height` is the whole height, hemispheres included (at least 2 × radius).
MeshData Capsule(float radius = 0.5f, float height = 2.0f, int segments = 16, int rings = 8);
// In the x-z plane facing +y, optionally split into a grid.
MeshData Plane(const glm::vec2& size = glm::vec2(10.0f), int divisions = 1);
// A ramp in its bounding box: the bottom face, a vertical back face at +z and a slope that
// rises from the front bottom edge (-z) to the back top edge.
MeshData Wedge(const glm::vec3& size = glm::vec3(1.0f));
}  // namespace MeshPrimitives

// Gives every triangle its own vertices and face normal: the faceted low-poly look.
MeshData Facet(const MeshData& mesh);
// `mesh` moved by `transform` (normals by its inverse transpose); winding is kept right
// even for mirroring transforms.
MeshData Transformed(const MeshData& mesh, const glm::mat4& transform);
// Appends `part` to `into` as part of sub-mesh `subMesh`; sub-meshes are kept in order, so
// parts of the same slot end up in one index range. When either is skinned, the vertices of
// the other get no joints (weights 0: they stay at the renderer's node); `into` keeps its
// inverse bind matrices, or takes the part's when it has none.
void AppendPart(MeshData& into, const MeshData& part, std::size_t subMesh);

}  // namespace mf
