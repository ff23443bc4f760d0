#pragma once

#include <glm/glm.hpp>

#include "platform/core/FieldList.h"
#include "platform/physics/Collider.h"

namespace mf {

// A box in the node's local space: `center` and `size` (full extents) are scaled and turned
// with the node, so a rotated node gives an oriented box (ramps are rotated boxes). A trigger
// box is a contact volume; a solid box blocks character movers.
//
// The shape is changed through the setters (or by scene data and animation tracks, which
// write the described fields "center", "size" and "isTrigger"): the physics world keeps the
// shapes of boxes standing still and looks again only at those it is told of.
class BoxCollider final : public Collider {
    MF_COMPONENT(BoxCollider)
public:
    static void Describe(FieldList& f);

    const glm::vec3& Center() const { return center_; }
    const glm::vec3& Size() const { return size_; }
    void SetCenter(const glm::vec3& center);
    void SetSize(const glm::vec3& size);
    // A trigger is a contact volume; otherwise the box is solid.
    void SetTrigger(bool trigger);

    ColliderKind Kind() const override {
        return isTrigger_ ? ColliderKind::TRIGGER : ColliderKind::SOLID;
    }
    ColliderShape WorldShape() const override;

protected:
    void RememberShapeFields() override;
    bool ShapeFieldsChanged() const override;

private:
    glm::vec3 center_{0.0f};
    glm::vec3 size_{1.0f};
    bool isTrigger_ = false;

    glm::vec3 seenCenter_{0.0f};
    glm::vec3 seenSize_{1.0f};
    bool seenTrigger_ = false;
};

}  // namespace mf
