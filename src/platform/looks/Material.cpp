/*
 * Stores a material's numeric properties and builds materials from JSON. Floats and integers live
 * in two maps, and the setters keep a name in at most one of them, while the getters look in both
 * and convert. FromJson is strict: the first key it does not know or cannot read ends the load
 * with an error. Field data reaches it through Read when the material is written inline, while a
 * path goes through Resources.
 */
#include "platform/looks/Material.h"

#include "platform/resources/Resources.h"
#include "platform/resources/ResourceField.h"

#include <cmath>

namespace mf {

bool Material::HasProperty(std::string_view property) const {
    return floats.find(property) != floats.end() || ints.find(property) != ints.end();
}

float Material::GetFloat(std::string_view property, float fallback) const {
    // The order of the two lookups matters only if the public maps were filled directly with the
    // same name in both.
    if (auto it = floats.find(property); it != floats.end()) return it->second;
    if (auto it = ints.find(property); it != ints.end()) return float(it->second);
    return fallback;
}

int Material::GetInt(std::string_view property, int fallback) const {
    if (auto it = ints.find(property); it != ints.end()) return it->second;
    // The cast drops the fraction towards zero: 2.9 reads as 2 and -2.9 as -2.
    if (auto it = floats.find(property); it != floats.end()) return int(it->second);
    return fallback;
}

void Material::SetFloat(std::string_view property, float value) {
    // One name holds one kind: setting a float replaces an integer of that name.
    if (auto it = ints.find(property); it != ints.end()) ints.erase(it);
    if (auto it = floats.find(property); it != floats.end())
        it->second = value;
    else
        floats.emplace(std::string(property), value);
}

void Material::SetInt(std::string_view property, int value) {
    // Without this the old float would remain and GetFloat, which looks at floats first, would
    // keep returning it.
    if (auto it = floats.find(property); it != floats.end()) floats.erase(it);
    if (auto it = ints.find(property); it != ints.end())
        it->second = value;
    else
        ints.emplace(std::string(property), value);
}

std::shared_ptr<Material> Material::Clone() const {
    // The maps are copied by value, so setting a property on the copy leaves the source alone.
    // Cloning a clone adds the suffix a second time.
    auto copy = std::make_shared<Material>(*this);
    copy->name = name + " (Instance)";
    return copy;
}

namespace detail {

// Writes `out` only on success, so a failed read leaves the caller's colour as it was.
bool ReadColor(const nlohmann::json& j, glm::vec4& out, std::string& error) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        const bool shapeOk = (s.size() == 7 || s.size() == 9) && s[0] == '#';
        // Alpha starts at 255, so the six-digit form is opaque.
        unsigned value[4] = {0, 0, 0, 255};
        bool ok = shapeOk;
        // Takes two digits at a time from behind the '#'. The shape check guarantees an even
        // number of them, so s[i + 1] always exists.
        for (std::size_t i = 1; ok && i < s.size(); i += 2) {
            unsigned byte = 0;
            for (std::size_t k = i; k < i + 2; ++k) {
                const char c = s[k];
                unsigned d = 0;
                if (c >= '0' && c <= '9')
                    d = unsigned(c - '0');
                else if (c >= 'a' && c <= 'f')
                    d = unsigned(c - 'a' + 10);
                else if (c >= 'A' && c <= 'F')
                    d = unsigned(c - 'A' + 10);
                else
                    ok = false;
                // The first digit ends up as the sixteens: "80" gives 8, then 8 * 16 + 0 = 128.
                byte = byte * 16 + d;
            }
            // i is 1, 3, 5, 7 for the channels 0 to 3.
            value[(i - 1) / 2] = byte;
        }
        if (!ok) {
            error = "colour \"" + s + "\" is not #rrggbb or #rrggbbaa";
            return false;
        }
        // "#ff8000" becomes 255, 128, 0, 255 and so about (1, 0.502, 0, 1).
        out = glm::vec4(value[0], value[1], value[2], value[3]) / 255.0f;
        return true;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Starting from ones makes a three-number colour opaque. The numbers are taken as written,
        // with no clamping to 0..1.
        glm::vec4 c(1.0f);
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) {
                error = "a colour needs 3 or 4 numbers";
                return false;
            }
            c[int(i)] = j[i].get<float>();
        }
        out = c;
        return true;
    }
    error = "expected a colour ([r, g, b], [r, g, b, a] or \"#rrggbb\"), found " + JsonKind(j);
    return false;
}

}  // namespace detail

std::shared_ptr<Material> Material::FromJson(const nlohmann::json& j, std::string name,
                                             std::string& error) {
    if (!j.is_object()) {
        error = "a material is an object, found " + detail::JsonKind(j);
        return nullptr;
    }
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    // Kept apart from the value so that an explicit false survives a see-through colour, and so
    // that the order of the keys does not matter.
    bool transparentGiven = false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& v = it.value();
        if (key == "name" && v.is_string()) {
            // A name in the data wins over the one passed in.
            m->name = v.get<std::string>();
        } else if (key == "color") {
            if (!detail::ReadColor(v, m->color, error)) return nullptr;
        } else if (key == "texture" && (v.is_string() || v.is_null())) {
            m->texture = v.is_null() ? "" : v.get<std::string>();
            // An empty path means no texture, so there is nothing to check.
            if (!m->texture.empty() && !Resources::IsSafePath(m->texture)) {
                error = "texture path \"" + m->texture + "\" leaves the asset folder";
                return nullptr;
            }
        } else if (key == "shader" && v.is_string()) {
            m->shader = v.get<std::string>();
        } else if (key == "transparent" && v.is_boolean()) {
            m->transparent = v.get<bool>();
            transparentGiven = true;
        } else if (key == "doubleSided" && v.is_boolean()) {
            m->doubleSided = v.get<bool>();
        } else if (key == "properties" && v.is_object()) {
            for (auto p = v.begin(); p != v.end(); ++p) {
                // The spelling decides the kind: 360 is stored as an integer, 360.0 as a float.
                // Writing to the maps directly is enough here, as the material is new and an
                // object holds each key once.
                if (p.value().is_number_integer())
                    m->ints[p.key()] = p.value().get<int>();
                else if (p.value().is_number())
                    m->floats[p.key()] = p.value().get<float>();
                else {
                    error = "property \"" + p.key() + "\" is not a number";
                    return nullptr;
                }
            }
        } else {
            // A known key with a value of the wrong type lands here too, since each branch tests
            // both.
            error = "unknown or mistyped material key \"" + key + "\"";
            return nullptr;
        }
    }
    // A see-through colour without a stated flag is meant to blend.
    if (!transparentGiven) m->transparent = m->color.a < 1.0f;
    return m;
}

bool FieldTraits<std::shared_ptr<Material>>::Read(const nlohmann::json& j,
                                                  std::shared_ptr<Material>& out, FieldReader& r) {
    return ReadResourceField(
        j, out, r, ResourceKind::MATERIAL, [](const std::string& p) { return Resources::Material(p); },
        [](const nlohmann::json& d, std::string& e) { return Material::FromJson(d, "(inline)", e); });
}

}  // namespace mf
