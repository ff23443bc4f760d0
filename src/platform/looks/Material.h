#pragma once

#include "platform/core/FieldList.h"

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace mf {

// How a surface looks: a colour, an optional texture and named numeric properties that a
// shader reads (the people's timer draws an arc from the integer "_Arc1"). Materials loaded by
// path are shared by everyone who loads that path; a renderer that changes its own look takes
// a private copy first (Renderer::OwnMaterial), as changing the shared one changes them all.
class Material {
public:
    std::string name;
    // Which program draws it: "lit" (default), "unlit", "sprite", "arc"; the renderer decides
    // what each means and falls back to "lit" for names it does not know.
    std::string shader = "lit";
    glm::vec4 color{1.0f};
    // A path below the asset folder ("textures/Wood.png"); empty for none.
    std::string texture;
    // Drawn after opaque surfaces with alpha blending.
    bool transparent = false;
    bool doubleSided = false;
    // Numeric properties by name; integer ones stay apart so that GetInt reads back exactly.
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, int, std::less<>> ints;

    bool HasProperty(std::string_view property) const;
    // A float property, or an integer one as a float, or `fallback` when there is neither.
    float GetFloat(std::string_view property, float fallback = 0.0f) const;
    // An integer property, or a float one truncated, or `fallback`.
    int GetInt(std::string_view property, int fallback = 0) const;
    void SetFloat(std::string_view property, float value);
    void SetInt(std::string_view property, int value);

    // A private copy with the same values (name gets " (Instance)").
    std::shared_ptr<Material> Clone() const;

    // Reads the material file format (docs/looks.md): {"color": [r, g, b, a] or "#rrggbb",
    // "texture": path, "transparent": bool, "doubleSided": bool, "shader": name,
    // "properties": {"_Arc1": 360, "_Glossiness": 0.5}}. Null with `error` set when the data
    // is not a material.
    static std::shared_ptr<Material> FromJson(const nlohmann::json& j, std::string name,
                                              std::string& error);
};

namespace detail {
// Reads a colour written as [r, g, b], [r, g, b, a] (0..1) or "#rrggbb" / "#rrggbbaa".
bool ReadColor(const nlohmann::json& j, glm::vec4& out, std::string& error);
}  // namespace detail

// A material field in scene data is a resource path ("Materials/Character/Face3") or an
// inline material ({"color": [1, 0, 0]}); null leaves it empty. Copies share the material.
template <>
struct FieldTraits<std::shared_ptr<Material>> {
    static constexpr const char* NAME = "material";
    static bool Read(const nlohmann::json& j, std::shared_ptr<Material>& out, FieldReader& r);
    static void Copy(const std::shared_ptr<Material>& src, std::shared_ptr<Material>& dst,
                     const RefRemap&) {
        dst = src;
    }
};

}  // namespace mf
