#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace mf {

// A component that decides where its node is, in place of the node's own x and y: the
// interface's RectTransform places its node on the screen. While a node carries one (the
// first, if several), its Position/SetPosition and LocalPosition/SetLocalPosition — and so
// Translate, re-parenting that keeps the world pose and animation position tracks — read and
// write x and y through it; z, rotation, scale and the world matrix stay the node's own.
// The core knows only this interface, so that it never depends on the interface code.
class NodePlacement : public Component {
public:
    // Where the node is as a point of the whole screen (RectTransform: pixels).
    virtual glm::vec2 PlacedPosition() const = 0;
    virtual void SetPlacedPosition(glm::vec2 point) = 0;
    // Where the node is relative to its parent's space (RectTransform: the parent rect).
    virtual glm::vec2 PlacedLocalPosition() const = 0;
    virtual void SetPlacedLocalPosition(glm::vec2 point) = 0;
};

}  // namespace mf
