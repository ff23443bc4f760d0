/*
 * Registers the mesh and the inherited material slots as named fields.
 */
#include "platform/looks/MeshRenderer.h"

namespace mf {

void MeshRenderer::Describe(FieldList& f) {
    f.Field("mesh", &MeshRenderer::mesh);
    DescribeMaterials(f);
}

}  // namespace mf
