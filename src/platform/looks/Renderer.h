#pragma once

#include "platform/core/Component.h"
#include "platform/core/FieldList.h"
#include "platform/looks/Material.h"

#include <memory>
#include <vector>

namespace mf {

// What mesh and skinned renderers share: a list of material slots, one per sub-mesh. Slots may
// be empty (a material path that named nothing); an empty slot draws nothing.
class Renderer : public Component {
    MF_COMPONENT(Renderer)
public:
    // The shared materials as the scene gives them ("materials" in scene data).
    std::vector<std::shared_ptr<mf::Material>> materials;

    // The first slot's material, or null.
    std::shared_ptr<mf::Material> SharedMaterial() const;
    void SetMaterials(std::vector<std::shared_ptr<mf::Material>> list);
    // A material of this renderer alone for `slot`: the shared one is copied the first time,
    // so that changing its colour or properties changes no other renderer. Null for an empty
    // or missing slot.
    std::shared_ptr<mf::Material> OwnMaterial(std::size_t slot = 0);

    // The "materials" field, for the renderer types' Describe.
    static void DescribeMaterials(FieldList& f) { f.Field("materials", &Renderer::materials); }

private:
    // Copies made by OwnMaterial; a slot owns its material while it still holds one of these.
    std::vector<std::shared_ptr<mf::Material>> instances_;
};

}  // namespace mf
