/*
 * Builds meshes from JSON and computes their bounds. A description takes one of three forms: a
 * glTF path, a list of parts, or a single primitive. The last two go through BuildPrimitive, which
 * checks the keys, makes the shape and places it, and the outcome passes through FromData for the
 * final validity check. Errors travel up as a false or null result with the text in `error`.
 */
#include "platform/looks/Mesh.h"

#include "platform/core/SceneNode.h"
#include "platform/resources/Resources.h"
#include "platform/resources/ResourceField.h"

#include <glm/gtc/matrix_transform.hpp>
#include <set>

namespace mf {

std::shared_ptr<Mesh> Mesh::FromData(MeshData data, std::string name) {
    // Null is the only sign of malformed data, so a caller that reports errors has to supply the
    // text.
    if (!data.Valid()) return nullptr;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::move(name);
    mesh->data = std::move(data);
    // Reads the mesh's own copy, because `data` has been moved from by now.
    mesh->data.Bounds(mesh->boundsMin, mesh->boundsMax);
    return mesh;
}

namespace {

// Primitive keys and the parts' own.
const std::set<std::string, std::less<>> PRIMITIVE_KEYS = {
    "primitive", "size", "radius", "height",   "segments", "rings",
    "divisions", "flat", "offset", "rotation", "scale",    "subMesh"};

// The three readers below share one rule: a missing key is fine and leaves `out` at the default
// the caller put there, and only a value of the wrong type fails.
bool Number(const nlohmann::json& j, const char* key, float& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_number()) {
        error = std::string("\"") + key + "\" must be a number";
        return false;
    }
    out = it->get<float>();
    return true;
}

bool Whole(const nlohmann::json& j, const char* key, int& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    // A number written with a decimal point, such as 16.0, is refused as well.
    if (!it->is_number_integer()) {
        error = std::string("\"") + key + "\" must be a whole number";
        return false;
    }
    out = it->get<int>();
    return true;
}

template <int N>
bool Vector(const nlohmann::json& j, const char* key, glm::vec<N, float>& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_array() || it->size() != N) {
        error = std::string("\"") + key + "\" must be a list of " + std::to_string(N) + " numbers";
        return false;
    }
    // A bad element can leave `out` half written: [1, "a", 3] has already set out[0]. Callers must
    // give up on false and not use the value.
    for (int i = 0; i < N; ++i) {
        if (!(*it)[std::size_t(i)].is_number()) {
            error =
                std::string("\"") + key + "\" must be a list of " + std::to_string(N) + " numbers";
            return false;
        }
        out[i] = (*it)[std::size_t(i)].get<float>();
    }
    return true;
}

// Builds one primitive from its description, transformed and optionally faceted.
bool BuildPrimitive(const nlohmann::json& j, MeshData& out, std::size_t& subMesh,
                    std::string& error) {
    if (!j.is_object()) {
        error = "a mesh part is an object";
        return false;
    }
    // Catches misspelt keys, which would otherwise silently fall back to defaults. The list is
    // common to all shapes, so "rings" on a box is accepted and has no effect.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!PRIMITIVE_KEYS.count(it.key())) {
            error = "unknown mesh key \"" + it.key() + "\"";
            return false;
        }
    auto kind = j.find("primitive");
    if (kind == j.end() || !kind->is_string()) {
        error = "a mesh part needs \"primitive\": box, sphere, cylinder, capsule, plane or wedge";
        return false;
    }
    const std::string type = kind->get<std::string>();
    float radius = 0.5f, height = 2.0f;
    // The default for rings depends on the shape, which is why the type is read before the
    // numbers.
    int segments = 16, rings = type == "capsule" ? 8 : 12, divisions = 1, slot = 0;
    glm::vec3 size(1.0f), offset(0.0f), rotation(0.0f), scale(1.0f);
    glm::vec2 planeSize(10.0f);
    // The && chain stops at the first failure, so `error` describes that one.
    bool ok = Number(j, "radius", radius, error) && Number(j, "height", height, error) &&
              Whole(j, "segments", segments, error) && Whole(j, "rings", rings, error) &&
              Whole(j, "divisions", divisions, error) && Whole(j, "subMesh", slot, error) &&
              Vector<3>(j, "offset", offset, error) && Vector<3>(j, "rotation", rotation, error) &&
              Vector<3>(j, "scale", scale, error);
    if (!ok) return false;
    // "size" has two numbers for a plane and three for anything else. It is checked even for
    // shapes that do not use it, such as a sphere.
    if (type == "plane") {
        if (!Vector<2>(j, "size", planeSize, error)) return false;
    } else if (!Vector<3>(j, "size", size, error)) {
        return false;
    }
    // Sub-mesh numbers are material slots; a racer has five, nobody needs hundreds.
    if (slot < 0 || slot > 63) {
        error = "\"subMesh\" must be 0 to 63";
        return false;
    }
    MeshData m;
    if (type == "box")
        m = MeshPrimitives::Box(size);
    else if (type == "sphere")
        m = MeshPrimitives::Sphere(radius, segments, rings);
    else if (type == "cylinder")
        m = MeshPrimitives::Cylinder(radius, height, segments);
    else if (type == "capsule")
        m = MeshPrimitives::Capsule(radius, height, segments, rings);
    else if (type == "plane")
        m = MeshPrimitives::Plane(planeSize, divisions);
    else if (type == "wedge")
        m = MeshPrimitives::Wedge(size);
    else {
        error = "unknown primitive \"" + type + "\"";
        return false;
    }
    bool flat = false;
    if (auto f = j.find("flat"); f != j.end()) {
        if (!f->is_boolean()) {
            error = "\"flat\" must be true or false";
            return false;
        }
        flat = f->get<bool>();
    }
    if (flat) m = Facet(m);
    // The plain case skips the transform and keeps the vertices exactly as built.
    if (offset != glm::vec3(0.0f) || rotation != glm::vec3(0.0f) || scale != glm::vec3(1.0f)) {
        // Applied from right to left: scale, then rotation, then offset, so the offset is not
        // scaled. With scale 2, no rotation and offset (0, 3, 0), the point (1, 0, 0) goes to (2,
        // 3, 0).
        const glm::mat4 t = glm::translate(glm::mat4(1.0f), offset) *
                            glm::mat4_cast(QuatFromEuler(rotation)) *
                            glm::scale(glm::mat4(1.0f), scale);
        m = Transformed(m, t);
    }
    // The outputs are set only here, after all checks have passed.
    out = std::move(m);
    subMesh = std::size_t(slot);
    return true;
}

}  // namespace

std::shared_ptr<Mesh> Mesh::FromJson(const nlohmann::json& j, std::string name,
                                     std::string& error) {
    if (!j.is_object()) {
        error = "a mesh is an object, found " + detail::JsonKind(j);
        return nullptr;
    }
    // A copy, because the name is taken out below: the size checks and the primitive's key check
    // would otherwise trip over it.
    nlohmann::json body = j;
    if (auto n = body.find("name"); n != body.end()) {
        // A name that is not a string is ignored and the passed one stays. Only the outer name is
        // removed, so a part with its own "name" is refused as an unknown key.
        if (n->is_string()) name = n->get<std::string>();
        body.erase(n);
    }
    if (auto g = body.find("gltf"); g != body.end()) {
        // With the name gone, a size of 1 means that "gltf" is the only key.
        if (body.size() != 1 || !g->is_string()) {
            error = "a glTF mesh is {\"gltf\": path} and nothing else";
            return nullptr;
        }
        const std::string path = g->get<std::string>();
        if (!Resources::IsSafePath(path)) {
            error = "glTF path \"" + path + "\" leaves the asset folder";
            return nullptr;
        }
        return FromGltf(Resources::FullPath(path), std::move(name), error);
    }
    MeshData data;
    if (auto parts = body.find("parts"); parts != body.end()) {
        if (body.size() != 1 || !parts->is_array() || parts->empty()) {
            error = "\"parts\" must be a non-empty list of primitives, alone";
            return nullptr;
        }
        // Each part starts from an empty mesh and slot 0, so nothing carries over from the one
        // before. One bad part fails the whole mesh.
        for (const nlohmann::json& part : *parts) {
            MeshData m;
            std::size_t slot = 0;
            if (!BuildPrimitive(part, m, slot, error)) return nullptr;
            AppendPart(data, m, slot);
        }
    } else {
        std::size_t slot = 0;
        if (!BuildPrimitive(body, data, slot, error)) return nullptr;
        // A lone primitive always fills slot 0; writing "subMesh": 0 is allowed, as it changes
        // nothing.
        if (slot != 0) {
            error = "\"subMesh\" belongs to a part of \"parts\"";
            return nullptr;
        }
    }
    auto mesh = FromData(std::move(data), std::move(name));
    // FromData gives no reason, so the text is set here.
    if (!mesh) error = "the mesh came out malformed";
    return mesh;
}

bool FieldTraits<std::shared_ptr<Mesh>>::Read(const nlohmann::json& j, std::shared_ptr<Mesh>& out,
                                              FieldReader& r) {
    // A string path loads through Resources::Mesh, and inline data goes to Resources::InlineMesh
    // rather than straight to FromJson.
    return ReadResourceField(
        j, out, r, ResourceKind::MESH, [](const std::string& p) { return Resources::Mesh(p); },
        [](const nlohmann::json& d, std::string& e) { return Resources::InlineMesh(d, e); });
}

}  // namespace mf
