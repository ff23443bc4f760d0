#pragma once

#include "platform/core/Component.h"
#include "platform/core/FieldList.h"
#include "platform/ui/UiEnums.h"

namespace mf {

// Inner margins of a layout, in canvas units.
struct Padding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    friend bool operator==(const Padding&, const Padding&) = default;
};

// Arranges the active children of its node in a row, left to right in tree order, inside its
// box less the padding, `spacing` apart, the row placed by `childAlignment` (default upper
// left). Children keep their own size (sizeDelta) unless the layout controls it: with
// childControlWidth the children share the inner width equally, with childControlHeight each
// takes the inner height. The layout pins each child by its upper-left anchor.
//
// The interface applies layouts before it tests presses and before it draws, so a change of
// padding shows in the same frame; Apply() does it at once.
class HorizontalLayout : public Component {
    MF_COMPONENT(HorizontalLayout)
public:
    Padding padding;
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;

    static void Describe(FieldList& f);
    void Apply();
};

// Read as {"left": 4, "right": 4, "top": 0, "bottom": 0} (missing sides are 0) or as a list
// [left, right, top, bottom].
template <>
struct FieldTraits<Padding> : PlainFieldTraits<Padding> {
    static constexpr const char* NAME = "Padding";
    static bool Read(const nlohmann::json& j, Padding& out, FieldReader& r);
};

}  // namespace mf
