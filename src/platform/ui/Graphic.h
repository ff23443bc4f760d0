#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/FieldList.h"
#include "platform/ui/UiRect.h"

namespace mf {

class RectTransform;

// What an interface element that draws has in common (Image, Text): a colour, a box (its
// node's RectTransform) and whether it catches pointer presses. A graphic catches presses
// whatever its colour: a fully transparent image still blocks what lies below it.
class Graphic : public Component {
public:
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget = true;
    // Set by a Button's look (pressed, disabled); multiplied with `color` when drawn, so that
    // the game's own colour changes and the button's look never overwrite each other.
    glm::vec4 tint{1.0f, 1.0f, 1.0f, 1.0f};

    glm::vec4 DrawColor() const { return color * tint; }
    RectTransform* Rect() const;
    UiFrame Frame() const;
    bool ContainsScreenPoint(glm::vec2 screenPoint) const;

protected:
    // The fields every graphic describes, for the Describe of Image and Text.
    static void DescribeGraphic(FieldList& f);
};

}  // namespace mf
