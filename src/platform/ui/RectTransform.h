#pragma once

#include <array>
#include <glm/glm.hpp>

#include "platform/core/FieldList.h"
#include "platform/core/NodePlacement.h"
#include "platform/ui/UiRect.h"

namespace mf {

class Canvas;
class SceneNode;

// The box of an interface element, placed relative to the box of its parent element (the
// nearest ancestor with a RectTransform or a Canvas; the screen when there is none):
//  - the anchors are fractions of the parent box; anchorMin = anchorMax pins the element to a
//    point, different anchors stretch it with the parent;
//  - size = (anchorMax - anchorMin) × parent size + sizeDelta;
//  - anchoredPosition is where the pivot sits, relative to the anchor point (the anchors
//    interpolated at the pivot);
//  - pivot is the point of the element (fractions of its own box) that it is placed and
//    rotated by.
// The node's local rotation and local scale turn and scale the box about its pivot. Units are
// canvas units (pixels unless the canvas scales).
//
// The node's position is the pivot, through these fields (they stay the truth; positions are
// converted on every read and write):
//  - Position / SetPosition: the pivot's point on the screen in pixels, origin bottom-left,
//    y up, after canvas scaling and the parents' turns and scales;
//  - LocalPosition / SetLocalPosition (and animation position tracks): the pivot in the parent
//    element's own units, relative to the parent's pivot (an element right under a canvas:
//    canvas units from the screen centre);
//  - z is the node's own and is not placed. Writes move anchoredPosition only.
class RectTransform : public NodePlacement {
    MF_COMPONENT(RectTransform)
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    static void Describe(FieldList& f);

    // Size in own units.
    glm::vec2 Size() const { return Frame().rect.size; }
    // The box in own units, pivot at the origin.
    UiRect LocalRect() const { return Frame().rect; }
    UiFrame Frame() const;

    // Screen pixels, origin at the bottom-left.
    // Corners in the order bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec2, 4> ScreenCorners() const;
    // The smallest screen rectangle holding the corners (the box itself unless turned).
    UiRect ScreenRect() const;
    bool ContainsScreenPoint(glm::vec2 screenPoint) const;
    // The pivot on the screen; setting it moves anchoredPosition so that the pivot lands on
    // the point (for elements placed at a screen position: joystick, arrows, flying icons).
    glm::vec2 ScreenPosition() const;
    void SetScreenPosition(glm::vec2 screenPoint);
    // The pivot in the parent element's units, its pivot at the origin; setting it moves
    // anchoredPosition.
    glm::vec2 PointInParent() const;
    void SetPointInParent(glm::vec2 point);

    glm::vec2 PlacedPosition() const override { return ScreenPosition(); }
    void SetPlacedPosition(glm::vec2 point) override { SetScreenPosition(point); }
    glm::vec2 PlacedLocalPosition() const override { return PointInParent(); }
    void SetPlacedLocalPosition(glm::vec2 point) override { SetPointInParent(point); }

    // The frame of any node as the interface sees it: a canvas covers the screen, a node
    // without RectTransform is laid out with the default values.
    static UiFrame FrameOf(const SceneNode& node);
    // The frame that the node's box is placed in (its parent element, or the screen).
    static UiFrame ParentFrameOf(const SceneNode& node);
    static UiFrame ScreenFrame();

private:
    // The anchor point of this element (the anchors interpolated at the pivot) in `parentRect`.
    glm::vec2 AnchorPoint(const UiRect& parentRect) const;
    void SetAnchored(const UiRect& parentRect, glm::vec2 point);
};

// Helpers on frames.
glm::vec2 ToScreen(const UiFrame& frame, glm::vec2 local);
std::array<glm::vec2, 4> ScreenCorners(const UiFrame& frame);
bool FrameContains(const UiFrame& frame, glm::vec2 screenPoint);

}  // namespace mf
