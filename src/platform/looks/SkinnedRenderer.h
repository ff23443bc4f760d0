#pragma once

#include "platform/core/SceneNode.h"
#include "platform/looks/Mesh.h"
#include "platform/looks/Renderer.h"

#include <memory>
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

    static void Describe(FieldList& f);
};

}  // namespace mf
