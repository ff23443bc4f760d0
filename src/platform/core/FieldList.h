#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"

namespace mf {

class Component;
class SceneNode;

// What a field reader needs from whoever reads a scene: error reporting and reference
// resolution. References are paths, resolved once every node of the scene exists.
class FieldReader {
public:
    virtual ~FieldReader() = default;
    // Reports a problem with the current field; the reader adds the file and node path.
    virtual void Fail(const std::string& reason) = 0;
    // Resolves `path` after the whole tree exists and hands the node (or null when the path
    // names nothing) to `assign`, which returns an error text or "" when the node fits.
    virtual void ResolveNode(const std::string& path,
                             std::function<std::string(SceneNode*)> assign) = 0;
};

// Maps objects of an original tree to their copies, for Instantiate.
class RefRemap {
public:
    void Add(const Object* from, Object* to) { map_[from] = to; }
    Object* Find(const Object* from) const {
        auto it = map_.find(from);
        return it == map_.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<const Object*, Object*> map_;
};

// How one field type is read from scene data and copied by Instantiate. Specialise it for new
// field types next to the type (materials, sprites and clips do so in their own headers).
template <class T>
struct FieldTraits;

// Field readers take scene data as `const nlohmann::json&` but this header only declares the
// JSON type: it is included by every component, and the JSON library's header is heavy. What
// looks into the data is defined in FieldList.cpp (and the .cpp files of the types that
// specialise FieldTraits), so templates here only pass the data on.
namespace detail {
std::string JsonKind(const nlohmann::json& j);
std::string NodeHasNoComponentError(SceneNode* node, const char* typeName);
// A number that fits a float (larger ones would turn into infinities).
bool ReadNumber(const nlohmann::json& j, float& out, FieldReader& r);
// The number of entries of a list, or -1 when `j` is no list; and entry `i` of it.
std::ptrdiff_t ListSize(const nlohmann::json& j);
const nlohmann::json& ListEntry(const nlohmann::json& j, std::size_t i);
// A node path: Path sets `path`; Wrong reports nothing yet (the caller says what it expected).
enum class NodePath { Null, Path, Wrong };
NodePath ReadNodePath(const nlohmann::json& j, std::string& path);
// The position of a name among `names` (enumerations are named in scene data).
bool ReadEnumIndex(const nlohmann::json& j, std::span<const std::string_view> names,
                   std::size_t& index, FieldReader& r);
}  // namespace detail

template <class T>
struct PlainFieldTraits {
    static void Copy(const T& src, T& dst, const RefRemap&) { dst = src; }
};

template <>
struct FieldTraits<bool> : PlainFieldTraits<bool> {
    static constexpr const char* NAME = "bool";
    static bool Read(const nlohmann::json& j, bool& out, FieldReader& r);
};

template <>
struct FieldTraits<int> : PlainFieldTraits<int> {
    static constexpr const char* NAME = "int";
    static bool Read(const nlohmann::json& j, int& out, FieldReader& r);
};

template <>
struct FieldTraits<float> : PlainFieldTraits<float> {
    static constexpr const char* NAME = "float";
    static bool Read(const nlohmann::json& j, float& out, FieldReader& r);
};

template <>
struct FieldTraits<std::string> : PlainFieldTraits<std::string> {
    static constexpr const char* NAME = "string";
    static bool Read(const nlohmann::json& j, std::string& out, FieldReader& r);
};

template <>
struct FieldTraits<glm::vec2> : PlainFieldTraits<glm::vec2> {
    static constexpr const char* NAME = "vec2";
    static bool Read(const nlohmann::json& j, glm::vec2& out, FieldReader& r);
};

template <>
struct FieldTraits<glm::vec3> : PlainFieldTraits<glm::vec3> {
    static constexpr const char* NAME = "vec3";
    static bool Read(const nlohmann::json& j, glm::vec3& out, FieldReader& r);
};

// Colours are vec4 (r, g, b, a in 0..1); three numbers mean an opaque colour.
template <>
struct FieldTraits<glm::vec4> : PlainFieldTraits<glm::vec4> {
    static constexpr const char* NAME = "vec4";
    static bool Read(const nlohmann::json& j, glm::vec4& out, FieldReader& r);
};

template <>
struct FieldTraits<Ref<SceneNode>> {
    static constexpr const char* NAME = "node";
    static bool Read(const nlohmann::json& j, Ref<SceneNode>& out, FieldReader& r);
    static void Copy(const Ref<SceneNode>& src, Ref<SceneNode>& dst, const RefRemap& remap);
};

// A component reference names a node; the field takes the first component of its type there.
template <class C>
requires std::is_base_of_v<Component, C>
struct FieldTraits<Ref<C>> {
    static constexpr const char* NAME = C::TYPE_NAME;
    static bool Read(const nlohmann::json& j, Ref<C>& out, FieldReader& r);
    static void Copy(const Ref<C>& src, Ref<C>& dst, const RefRemap& remap) {
        Object* mapped = remap.Find(src.get());
        dst = mapped ? static_cast<C*>(mapped) : src.get();
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static constexpr const char* NAME = "list";
    static bool Read(const nlohmann::json& j, std::vector<T>& out, FieldReader& r) {
        const std::ptrdiff_t n = detail::ListSize(j);
        if (n < 0) {
            r.Fail("expected a list, found " + detail::JsonKind(j));
            return false;
        }
        // Sized first: deferred reference resolution keeps the address of each element.
        out.clear();
        out.resize(std::size_t(n));
        bool ok = true;
        for (std::size_t i = 0; i < std::size_t(n); ++i)
            ok = FieldTraits<T>::Read(detail::ListEntry(j, i), out[i], r) && ok;
        return ok;
    }
    static void Copy(const std::vector<T>& src, std::vector<T>& dst, const RefRemap& remap) {
        dst.resize(src.size());
        for (std::size_t i = 0; i < src.size(); ++i) FieldTraits<T>::Copy(src[i], dst[i], remap);
    }
};

template <class T, std::size_t N>
struct FieldTraits<std::array<T, N>> {
    static constexpr const char* NAME = "array";
    static bool Read(const nlohmann::json& j, std::array<T, N>& out, FieldReader& r) {
        const std::ptrdiff_t n = detail::ListSize(j);
        if (n < 0 || std::size_t(n) > N) {
            r.Fail("expected a list of at most " + std::to_string(N) + " entries");
            return false;
        }
        bool ok = true;
        for (std::size_t i = 0; i < std::size_t(n); ++i)
            ok = FieldTraits<T>::Read(detail::ListEntry(j, i), out[i], r) && ok;
        return ok;
    }
    static void Copy(const std::array<T, N>& src, std::array<T, N>& dst, const RefRemap& remap) {
        for (std::size_t i = 0; i < N; ++i) FieldTraits<T>::Copy(src[i], dst[i], remap);
    }
};

struct FieldInfo {
    std::string name;
    std::string typeName;
    // The field's value type and where it lives in a component: animation tracks write
    // float, colour, vector and bool fields through this without going through JSON.
    std::type_index valueType = typeid(void);
    std::function<void*(Component&)> address;
    std::function<bool(const nlohmann::json&, Component&, FieldReader&)> read;
    std::function<void(const Component&, Component&, const RefRemap&)> copy;
};

struct MethodInfo {
    std::string name;
    std::function<void(Component&)> call;
};

// The one description of a component type's data: read by the scene loader, copied by
// Instantiate, checked by the scene checker. Operations listed here can be named by animation
// events and button bindings in scene data.
class FieldList {
public:
    template <class C, class T>
    FieldList& Field(std::string name, T C::*member) {
        FieldInfo info;
        info.name = std::move(name);
        info.typeName = FieldTraits<T>::NAME;
        info.valueType = typeid(T);
        info.address = [member](Component& c) -> void* { return &(static_cast<C&>(c).*member); };
        info.read = [member](const nlohmann::json& j, Component& c, FieldReader& r) {
            return FieldTraits<T>::Read(j, static_cast<C&>(c).*member, r);
        };
        info.copy = [member](const Component& src, Component& dst, const RefRemap& remap) {
            FieldTraits<T>::Copy(static_cast<const C&>(src).*member, static_cast<C&>(dst).*member,
                                 remap);
        };
        fields_.push_back(std::move(info));
        return *this;
    }

    template <class C>
    FieldList& Method(std::string name, void (C::*method)()) {
        methods_.push_back(
            {std::move(name), [method](Component& c) { (static_cast<C&>(c).*method)(); }});
        return *this;
    }

    const std::vector<FieldInfo>& Fields() const { return fields_; }
    const std::vector<MethodInfo>& Methods() const { return methods_; }
    const FieldInfo* FindField(std::string_view name) const;
    // The address of field `name` of `c` when it holds a T, else null.
    template <class T>
    T* Address(Component& c, std::string_view name) const {
        const FieldInfo* f = FindField(name);
        return f && f->valueType == typeid(T) ? static_cast<T*>(f->address(c)) : nullptr;
    }
    const MethodInfo* FindMethod(std::string_view name) const;

private:
    std::vector<FieldInfo> fields_;
    std::vector<MethodInfo> methods_;
};

}  // namespace mf
