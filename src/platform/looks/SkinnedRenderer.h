#pragma once

#include "platform/looks/Mesh.h"
#include "platform/looks/Renderer.h"

#include <memory>

namespace mf {

// The racers' bodies: a body mesh that the game swaps (`sharedMesh`) and a material list with
// one slot per body part (0 body, 1 hand, 2 arm, 3 leg, 4 face for the racers). It draws like
// a mesh renderer; the pose comes from the node tree, there are no bones.
class SkinnedRenderer : public Renderer {
    MF_COMPONENT(SkinnedRenderer)
public:
    std::shared_ptr<mf::Mesh> sharedMesh;

    static void Describe(FieldList& f);
};

}  // namespace mf
