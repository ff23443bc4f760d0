#pragma once

#include "platform/core/SceneNode.h"
#include "platform/looks/Mesh.h"
#include "platform/looks/Renderer.h"

#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <vector>

namespace mf {

// The racers' bodies: a body mesh that the game swaps (`sharedMesh`) and a material list with
// one slot per body part (0 body, 1 hand, 2 arm, 3 leg, 4 face for the racers). With `bones`
// (plain nodes, in the mesh's joint order) and a mesh that carries joints, the mesh bends with
// those nodes; otherwise it draws rigid at its node like a mesh renderer.
class SkinnedRenderer : public Renderer {
    MF_COMPONENT(SkinnedRenderer)
public:
    std::shared_ptr<mf::Mesh> sharedMesh;
    // Bone i moves the vertices of joint i of the mesh.
    std::vector<Ref<SceneNode>> bones;
    // The node the culling sphere is centred on (the hips for the racers); null: this node.
    Ref<SceneNode> rootBone;

    // Draws bent: it has bones and its mesh has joints.
    bool Bends() const;

    static void Describe(FieldList& f);
};

// The matrices that move the mesh's vertices into the world, one per joint of the mesh:
// world(bone i) · inverseBind i. A joint without a bone (a null or destroyed bone, or fewer
// bones than joints) takes the renderer's node matrix, so its vertices stay as modelled at
// the node. False (and `out` empty) when the renderer does not bend.
bool SkinMatrices(const SkinnedRenderer& renderer, std::vector<glm::mat4>& out);

// The sphere a bending renderer is culled with, in the world: centred on `rootBone` (or the
// node) and big enough for the posed mesh: the distance from there to the farthest corner of
// the mesh's bounds at the bind pose, times 1.5 (limbs swing out), plus 0.1 units. `bones` as
// SkinMatrices gives them.
void SkinBounds(const SkinnedRenderer& renderer, std::span<const glm::mat4> bones,
                glm::vec3& centre, float& radius);

// Where vertex `vertex` of a skinned mesh lands: Σ wᵢ · bones[jointᵢ] · p, plus what its
// weights leave short of 1 (all of it for a vertex without joints) moved by `node`. The same
// blend as the renderer's vertex shader; `bones` as SkinMatrices gives them.
glm::vec3 SkinnedPosition(const MeshData& mesh, std::size_t vertex,
                          std::span<const glm::mat4> bones, const glm::mat4& node);

}  // namespace mf
