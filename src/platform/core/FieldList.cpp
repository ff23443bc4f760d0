/*
 * Looks up a component type's described fields and methods by name, and turns JSON scene values
 * into C++ field values. The readers check the JSON type before converting, so a wrong type ends
 * in a message to the FieldReader and a false result, not in a JSON exception. Helpers in `detail`
 * hold what several readers share, and the templates in the header reach the JSON through them.
 * Node references take a second path: the reader stores a callback, and the field is set when the
 * FieldReader resolves the path.
 */
#include "platform/core/FieldList.h"

#include "platform/core/SceneNode.h"

#include <nlohmann/json.hpp>

namespace mf {

// Linear search in the order of registration, so the first of two equal names wins. The pointer
// leads into the vector; adding another field may reallocate it and leave the pointer dangling.
const FieldInfo* FieldList::FindField(std::string_view name) const {
    for (const FieldInfo& f : fields_)
        if (f.name == name) return &f;
    return nullptr;
}

const MethodInfo* FieldList::FindMethod(std::string_view name) const {
    for (const MethodInfo& m : methods_)
        if (m.name == name) return &m;
    return nullptr;
}

namespace detail {
namespace {
// Numbers beyond a float's range would turn into infinities.
bool FitsFloat(const nlohmann::json& j) {
    // Read as a double, since a float would already have overflowed before the test. Callers check
    // is_number() first, because get<double>() throws on a text or a list.
    const double v = j.get<double>();
    return v >= -3.4e38 && v <= 3.4e38;
}

// Fills N consecutive floats from `out`, in order: [1, 2, "a"] fails at the third entry with the
// first two already written.
template <int N>
bool ReadFloats(const nlohmann::json& j, float* out, FieldReader& r) {
    if (!j.is_array() || j.size() != N) {
        r.Fail("expected an array of " + std::to_string(N) + " numbers");
        return false;
    }
    for (int i = 0; i < N; ++i) {
        if (!j[i].is_number() || !FitsFloat(j[i])) {
            r.Fail("expected an array of " + std::to_string(N) + " numbers");
            return false;
        }
        out[i] = j[i].get<float>();
    }
    return true;
}
}  // namespace

// Words for error messages. Signed and unsigned integers both reach the default, while 2.5 and
// also 2.0 are stored as floats and read "a fraction".
std::string JsonKind(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::string:
            return "a text";
        case nlohmann::json::value_t::array:
            return "a list";
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::number_float:
            return "a fraction";
        default:
            return "a number";
    }
}

std::string NodeHasNoComponentError(SceneNode* node, const char* typeName) {
    if (!node) return "names no node";
    return "node \"" + node->Path() + "\" has no " + typeName;
}

bool ReadNumber(const nlohmann::json& j, float& out, FieldReader& r) {
    if (!j.is_number() || !FitsFloat(j)) {
        // 1e39 is a number but too large, so it gets the range message; a text gets the one naming
        // its kind.
        r.Fail(j.is_number() ? "number out of range" : "expected a number, found " + JsonKind(j));
        return false;
    }
    out = j.get<float>();
    return true;
}

std::ptrdiff_t ListSize(const nlohmann::json& j) {
    return j.is_array() ? std::ptrdiff_t(j.size()) : -1;
}

// The const operator[] does not check bounds: `i` must be below ListSize(j). The result refers
// into `j` and lives no longer than it.
const nlohmann::json& ListEntry(const nlohmann::json& j, std::size_t i) {
    return j[i];
}

NodePath ReadNodePath(const nlohmann::json& j, std::string& path) {
    if (j.is_null()) return NodePath::Null;
    if (!j.is_string()) return NodePath::Wrong;
    path = j.get<std::string>();
    return NodePath::Path;
}

bool ReadEnumIndex(const nlohmann::json& j, std::span<const std::string_view> names,
                   std::size_t& index, FieldReader& r) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == s) {
                index = i;
                return true;
            }
    }
    // Reached by a non-text as well as an unknown name; `index` stays untouched. With names Left
    // and Right, "Up" gives: expected one of "Left", "Right", found "Up".
    std::string list;
    for (std::string_view n : names) list += (list.empty() ? "\"" : ", \"") + std::string(n) + "\"";
    r.Fail("expected one of " + list + ", found " +
           (j.is_string() ? "\"" + j.get<std::string>() + "\"" : JsonKind(j)));
    return false;
}

}  // namespace detail

bool FieldTraits<bool>::Read(const nlohmann::json& j, bool& out, FieldReader& r) {
    if (!j.is_boolean()) {
        r.Fail("expected true or false, found " + detail::JsonKind(j));
        return false;
    }
    out = j.get<bool>();
    return true;
}

bool FieldTraits<int>::Read(const nlohmann::json& j, int& out, FieldReader& r) {
    // Tests how the number is stored, not its value: 3 passes, 3.0 is refused.
    if (!j.is_number_integer()) {
        r.Fail("expected a whole number, found " + detail::JsonKind(j));
        return false;
    }
    // Larger numbers would wrap around silently.
    const bool fits = j.is_number_unsigned() ? j.get<std::uint64_t>() <= 2147483647u
                                             : j.get<std::int64_t>() >= -2147483648ll &&
                                                   j.get<std::int64_t>() <= 2147483647ll;
    if (!fits) {
        r.Fail("whole number out of range");
        return false;
    }
    out = j.get<int>();
    return true;
}

bool FieldTraits<float>::Read(const nlohmann::json& j, float& out, FieldReader& r) {
    return detail::ReadNumber(j, out, r);
}

bool FieldTraits<std::string>::Read(const nlohmann::json& j, std::string& out, FieldReader& r) {
    if (!j.is_string()) {
        r.Fail("expected a text, found " + detail::JsonKind(j));
        return false;
    }
    out = j.get<std::string>();
    return true;
}

bool FieldTraits<glm::vec2>::Read(const nlohmann::json& j, glm::vec2& out, FieldReader& r) {
    return detail::ReadFloats<2>(j, &out.x, r);
}

bool FieldTraits<glm::vec3>::Read(const nlohmann::json& j, glm::vec3& out, FieldReader& r) {
    return detail::ReadFloats<3>(j, &out.x, r);
}

bool FieldTraits<glm::vec4>::Read(const nlohmann::json& j, glm::vec4& out, FieldReader& r) {
    // [1, 0.5, 0] becomes (1, 0.5, 0, 1). Any length other than 3 or 4 fails below, asking for 4
    // numbers.
    if (j.is_array() && j.size() == 3) {
        out.a = 1.0f;
        return detail::ReadFloats<3>(j, &out.x, r);
    }
    return detail::ReadFloats<4>(j, &out.x, r);
}

bool FieldTraits<Ref<SceneNode>>::Read(const nlohmann::json& j, Ref<SceneNode>& out,
                                       FieldReader& r) {
    std::string path;
    switch (detail::ReadNodePath(j, path)) {
        case detail::NodePath::Null:
            out = nullptr;
            return true;
        case detail::NodePath::Wrong:
            r.Fail("expected a node path, found " + detail::JsonKind(j));
            return false;
        case detail::NodePath::Path:
            break;
    }
    // The callback keeps a reference to `out`, so the field must not move or die before the path
    // is resolved. Returning true here only means the path was well formed; a node that is not
    // found is reported later through the callback's text.
    r.ResolveNode(path, [&out](SceneNode* node) -> std::string {
        if (!node) return "names no node";
        out = node;
        return "";
    });
    return true;
}

}  // namespace mf
