#pragma once

#include <glm/glm.hpp>

#include "platform/core/FieldList.h"
#include "platform/physics/Collider.h"

namespace mf {

// A box in the node's local space: `center` and `size` (full extents) are scaled and turned
// with the node, so a rotated node gives an oriented box (ramps are rotated boxes). A trigger
// box is a contact volume; a solid box blocks character movers.
class BoxCollider final : public Collider {
    MF_COMPONENT(BoxCollider)
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    bool isTrigger = false;

    static void Describe(FieldList& f);

    ColliderKind Kind() const override {
        return isTrigger ? ColliderKind::TRIGGER : ColliderKind::SOLID;
    }
    ColliderShape WorldShape() const override;
    // ShapeFieldsChanged() without the virtual call, for the physics world's scan.
    bool BoxFieldsChanged() const {
        return center != seenCenter_ || size != seenSize_ || isTrigger != seenTrigger_;
    }

protected:
    void RememberShapeFields() override;
    bool ShapeFieldsChanged() const override;

private:
    glm::vec3 seenCenter_{0.0f};
    glm::vec3 seenSize_{1.0f};
    bool seenTrigger_ = false;
};

}  // namespace mf
