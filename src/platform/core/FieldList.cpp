#include "platform/core/FieldList.h"

#include "platform/core/SceneNode.h"

namespace mf {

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

std::string JsonKind(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return "a boolean";
        case nlohmann::json::value_t::string: return "a text";
        case nlohmann::json::value_t::array: return "a list";
        case nlohmann::json::value_t::object: return "an object";
        case nlohmann::json::value_t::number_float: return "a fraction";
        default: return "a number";
    }
}

std::string NodeHasNoComponentError(SceneNode* node, const char* typeName) {
    if (!node) return "names no node";
    return "node \"" + node->Path() + "\" has no " + typeName;
}

}  // namespace detail
}  // namespace mf
