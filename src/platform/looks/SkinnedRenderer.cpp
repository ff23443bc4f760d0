#include "platform/looks/SkinnedRenderer.h"

namespace mf {

void SkinnedRenderer::Describe(FieldList& f) {
    f.Field("sharedMesh", &SkinnedRenderer::sharedMesh);
    DescribeMaterials(f);
    f.Field("bones", &SkinnedRenderer::bones);
    f.Field("rootBone", &SkinnedRenderer::rootBone);
}

}  // namespace mf
