#pragma once

#include "platform/core/Component.h"
#include "platform/core/FieldList.h"

#include <glm/glm.hpp>
#include <string>

namespace mf {

enum class TextAlignment { LEFT, CENTER, RIGHT };

// Text standing in the world (place labels such as "3/17", the brick pile's "拿 25"), drawn
// from the game font facing along the node's -z. A line is `characterSize` × fontSize / 10
// world units high; `alignment` lines the lines up with each other and places the block
// around the node's origin (left edge, centre or right edge), vertically centred.
class TextLabel3D : public Component {
    MF_COMPONENT(TextLabel3D)
public:
    std::string text;
    int fontSize = 10;
    float characterSize = 0.1f;
    float lineSpacing = 1.0f;
    glm::vec4 color{1.0f};
    TextAlignment alignment = TextAlignment::CENTER;

    static void Describe(FieldList& f);
    // The height of one line in world units (before the node's scale).
    float LineHeight() const { return characterSize * float(fontSize) / 10.0f; }
};

template <>
struct FieldTraits<TextAlignment> : PlainFieldTraits<TextAlignment> {
    static constexpr const char* NAME = "TextAlignment";
    static bool Read(const nlohmann::json& j, TextAlignment& out, FieldReader& r);
};

}  // namespace mf
