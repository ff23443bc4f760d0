/*
 * Describes a text label's data fields and reads its alignment from JSON by name.
 */
#include "platform/looks/TextLabel3D.h"

#include <nlohmann/json.hpp>

namespace mf {

void TextLabel3D::Describe(FieldList& f) {
    f.Field("text", &TextLabel3D::text)
        .Field("fontSize", &TextLabel3D::fontSize)
        .Field("characterSize", &TextLabel3D::characterSize)
        .Field("lineSpacing", &TextLabel3D::lineSpacing)
        .Field("color", &TextLabel3D::color)
        .Field("alignment", &TextLabel3D::alignment);
}

bool FieldTraits<TextAlignment>::Read(const nlohmann::json& j, TextAlignment& out, FieldReader& r) {
    static constexpr std::pair<const char*, TextAlignment> NAMES[] = {
        {"Left", TextAlignment::LEFT},
        {"Center", TextAlignment::CENTER},
        {"Right", TextAlignment::RIGHT}};
    // The match is exact, so "left" in lower case ends in the failure below, and out keeps its
    // earlier value.
    if (j.is_string())
        for (const auto& [name, value] : NAMES)
            if (j.get<std::string>() == name) {
                out = value;
                return true;
            }
    // A string is quoted back as found; other values are named by their JSON kind, because
    // get<std::string>() throws on them.
    r.Fail("expected \"Left\", \"Center\" or \"Right\", found " +
           (j.is_string() ? "\"" + j.get<std::string>() + "\"" : detail::JsonKind(j)));
    return false;
}

}  // namespace mf
