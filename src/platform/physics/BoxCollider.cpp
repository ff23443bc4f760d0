#include "platform/physics/BoxCollider.h"

#include "platform/core/SceneNode.h"

namespace mf {

void BoxCollider::Describe(FieldList& f) {
    f.Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size)
        .Field("isTrigger", &BoxCollider::isTrigger);
}

ColliderShape BoxCollider::WorldShape() const {
    ColliderShape shape;
    shape.box = ObbFromMatrix(Node().WorldMatrix(), center, size);
    return shape;
}

void BoxCollider::RememberShapeFields() {
    seenCenter_ = center;
    seenSize_ = size;
    seenTrigger_ = isTrigger;
}

bool BoxCollider::ShapeFieldsChanged() const {
    return BoxFieldsChanged();
}

}  // namespace mf
