/*
 * Gives drawn elements their box and hit test, both taken from the node's RectTransform at each
 * call, so nothing cached here can go stale after a layout change.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/SceneNode.h"
#include "platform/ui/RectTransform.h"

namespace mf {

void Graphic::DescribeGraphic(FieldList& f) {
    f.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

RectTransform* Graphic::Rect() const { return Node().GetComponent<RectTransform>(); }

UiFrame Graphic::Frame() const { return RectTransform::FrameOf(Node()); }

bool Graphic::ContainsScreenPoint(glm::vec2 screenPoint) const {
    return FrameContains(Frame(), screenPoint);
}

}  // namespace mf
