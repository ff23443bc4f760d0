/*
 * Exposes the pin's data and turns progress and colour into changes on its nodes; an unset mask or
 * sprite is skipped.
 */
#include "base/Pin.h"

#include "platform/core/FieldList.h"
#include "platform/core/SceneNode.h"
#include "platform/looks/SpriteRenderer.h"

namespace mf {

void Pin::Describe(FieldList& f) {
    f.Field("rewardIndex", &Pin::rewardIndex).Field("mask", &Pin::mask);
}

// At 0.25 the mask stands at 0.75 × -3.7 = -2.775; `val` is not clamped.
void Pin::SetPercent(float val) {
    if (SceneNode* m = mask.get()) m->SetLocalPosition({0.0f, (1.0f - val) * min, 0.0f});
}

void Pin::SetColor(glm::vec4 color) {
    if (SpriteRenderer* sprite = Node().GetComponentInChildren<SpriteRenderer>(true))
        sprite->color = color;
}

}  // namespace mf
