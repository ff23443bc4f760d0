/*
 * Keeps a box's shape fields, reports each setter call through the base class, and builds the
 * world box from the node's pose.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/SceneNode.h"

namespace mf {

void BoxCollider::Describe(FieldList& f) {
    f.Field("center", &BoxCollider::center_)
        .Field("size", &BoxCollider::size_)
        .Field("isTrigger", &BoxCollider::isTrigger_);
}

void BoxCollider::SetCenter(const glm::vec3& center) {
    center_ = center;
    ShapeEdited();
}

void BoxCollider::SetSize(const glm::vec3& size) {
    size_ = size;
    ShapeEdited();
}

void BoxCollider::SetTrigger(bool trigger) {
    isTrigger_ = trigger;
    ShapeEdited();
}

ColliderShape BoxCollider::WorldShape() const {
    ColliderShape shape;
    // Worked out afresh on each call, so it follows the node's current pose.
    shape.box = ObbFromMatrix(Node().WorldMatrix(), center_, size_);
    return shape;
}

void BoxCollider::RememberShapeFields() {
    seenCenter_ = center_;
    seenSize_ = size_;
    seenTrigger_ = isTrigger_;
}

bool BoxCollider::ShapeFieldsChanged() const {
    // Compared exactly: setting the size it already has reports an edit, yet gives false here.
    return center_ != seenCenter_ || size_ != seenSize_ || isTrigger_ != seenTrigger_;
}

}  // namespace mf
