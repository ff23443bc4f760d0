#pragma once

#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/UiEnums.h"

namespace mf {

// A text label of the interface: any UTF-8 text, drawn in the game's font at `fontSize`
// pixels (canvas units), placed in its box by `alignment`.
class Text : public Graphic {
    MF_COMPONENT(Text)
public:
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;

    Text() { color = {0.196f, 0.196f, 0.196f, 1.0f}; }
    static void Describe(FieldList& f);
};

}  // namespace mf
