#pragma once

#include "platform/looks/Mesh.h"
#include "platform/looks/Renderer.h"

#include <memory>

namespace mf {

// Draws a mesh with its material slots (slot i on sub-mesh i).
class MeshRenderer : public Renderer {
    MF_COMPONENT(MeshRenderer)
public:
    std::shared_ptr<mf::Mesh> mesh;

    static void Describe(FieldList& f);
};

}  // namespace mf
