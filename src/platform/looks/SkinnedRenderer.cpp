/*
 * Computes what a bending mesh needs outside the shader. SkinMatrices turns the bones' current
 * world matrices into one matrix per joint; SkinBounds and SkinnedPosition take that array, so it
 * must be rebuilt after the bones move.
 */
#include "platform/looks/SkinnedRenderer.h"

#include <algorithm>

namespace mf {
namespace {
constexpr float CULL_STRETCH = 1.5f;
constexpr float CULL_MARGIN = 0.1f;
}  // namespace

void SkinnedRenderer::Describe(FieldList& f) {
    f.Field("sharedMesh", &SkinnedRenderer::sharedMesh);
    DescribeMaterials(f);
    f.Field("bones", &SkinnedRenderer::bones);
    f.Field("rootBone", &SkinnedRenderer::rootBone);
}

bool SkinnedRenderer::Bends() const {
    return !bones.empty() && sharedMesh && sharedMesh->data.Skinned() &&
           sharedMesh->data.JointCount() > 0;
}

bool SkinMatrices(const SkinnedRenderer& renderer, std::vector<glm::mat4>& out) {
    out.clear();
    if (!renderer.Bends()) return false;
    const std::vector<glm::mat4>& inverseBind = renderer.sharedMesh->data.inverseBindMatrices;
    const glm::mat4& node = renderer.Node().WorldMatrix();
    out.resize(inverseBind.size());
    for (std::size_t i = 0; i < inverseBind.size(); ++i) {
        const SceneNode* bone = i < renderer.bones.size() ? renderer.bones[i].get() : nullptr;
        // The inverse bind matrix takes a vertex from mesh space into the bone's space at the bind
        // pose, and the bone's world matrix then carries it to the current pose.
        out[i] = bone ? bone->WorldMatrix() * inverseBind[i] : node;
    }
    return true;
}

void SkinBounds(const SkinnedRenderer& renderer, std::span<const glm::mat4> bones,
                glm::vec3& centre, float& radius) {
    const SceneNode& node = renderer.Node();
    const SceneNode* root = renderer.rootBone.get() ? renderer.rootBone.get() : &node;
    centre = root->Position();
    // Without a mesh the sphere keeps just this margin.
    radius = CULL_MARGIN;
    const Mesh* mesh = renderer.sharedMesh.get();
    if (!mesh) return;
    // Where the root stands in the mesh's space at the bind pose, and what takes the mesh's
    // space into the world there (for the scale).
    glm::mat4 meshToWorld = node.WorldMatrix();
    glm::vec3 rootInMesh = glm::vec3(glm::inverse(meshToWorld) * glm::vec4(centre, 1.0f));
    const std::vector<glm::mat4>& inverseBind = mesh->data.inverseBindMatrices;
    for (std::size_t i = 0; i < renderer.bones.size() && i < inverseBind.size(); ++i)
        if (renderer.bones[i].get() == root && i < bones.size()) {
            meshToWorld = bones[i];
            // The inverse of an inverse bind matrix is the bone's bind pose, and its last column
            // is the bone's origin in mesh space.
            rootInMesh = glm::vec3(glm::inverse(inverseBind[i])[3]);
            break;
        }
    // The largest of the three axis scales is taken, so uneven scaling does not make the sphere
    // too small.
    const float scale =
        std::max({glm::length(glm::vec3(meshToWorld[0])), glm::length(glm::vec3(meshToWorld[1])),
                  glm::length(glm::vec3(meshToWorld[2]))});
    const glm::vec3 mid = (mesh->boundsMin + mesh->boundsMax) * 0.5f;
    // Distance to the middle plus half the diagonal is at least the distance to any corner. With
    // 0.5, a diagonal of 2 and scale 1, the reach is 1.5 and the radius 1.5 * 1.5 + 0.1 = 2.35.
    const float reach =
        glm::distance(mid, rootInMesh) + glm::length(mesh->boundsMax - mesh->boundsMin) * 0.5f;
    radius = reach * scale * CULL_STRETCH + CULL_MARGIN;
}

glm::vec3 SkinnedPosition(const MeshData& mesh, std::size_t vertex,
                          std::span<const glm::mat4> bones, const glm::mat4& node) {
    const glm::vec4 p(mesh.positions[vertex], 1.0f);
    if (vertex >= mesh.joints.size() || vertex >= mesh.weights.size()) return glm::vec3(node * p);
    const glm::u16vec4 j = mesh.joints[vertex];
    const glm::vec4 w = mesh.weights[vertex];
    // Weights adding up to 0.8 leave 0.2 of the vertex to the node, so the blend does not pull it
    // towards the origin.
    glm::vec4 sum = node * p * (1.0f - (w.x + w.y + w.z + w.w));
    for (int k = 0; k < 4; ++k) {
        const glm::mat4& bone = j[k] < bones.size() ? bones[j[k]] : node;
        sum += bone * p * w[k];
    }
    return glm::vec3(sum);
}

}  // namespace mf
