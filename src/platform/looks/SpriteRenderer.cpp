/*
 * Lists a sprite renderer's data fields and gives it a material copy of its own on demand.
 */
#include "platform/looks/SpriteRenderer.h"

namespace mf {

void SpriteRenderer::Describe(FieldList& f) {
    f.Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("material", &SpriteRenderer::material)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder);
}

std::shared_ptr<Material> SpriteRenderer::OwnMaterial() {
    if (!material) return nullptr;
    // A material assigned since the last call differs from instance_ and is cloned; otherwise the
    // earlier copy is returned.
    if (material != instance_) {
        instance_ = material->Clone();
        material = instance_;
    }
    return material;
}

}  // namespace mf
