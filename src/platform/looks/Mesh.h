#pragma once

#include "platform/core/FieldList.h"
#include "platform/looks/MeshData.h"

#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace mf {

// A shape that renderers draw: a primitive, a set of primitive parts, or a glTF model, as
// triangles on the CPU (the renderer uploads them once). Treat a loaded mesh as read-only:
// it is shared by every renderer that names it.
class Mesh {
public:
    std::string name;
    MeshData data;
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};

    std::size_t SubMeshCount() const { return data.subMeshes.size(); }

    // Wraps ready triangles; null when they are not valid.
    static std::shared_ptr<Mesh> FromData(MeshData data, std::string name);
    // Reads the mesh file format (docs/looks.md):
    //   {"primitive": "box", "size": [1, 2, 1], "flat": true}
    //   {"parts": [{"primitive": "sphere", "radius": 0.3, "offset": [0, 1.5, 0],
    //               "subMesh": 4}, ...]}
    //   {"gltf": "meshes/Racer.glb"}
    // Null with `error` set when the data is not a mesh.
    static std::shared_ptr<Mesh> FromJson(const nlohmann::json& j, std::string name,
                                          std::string& error);
    // Loads the triangles of a .gltf or .glb file (a full file path): every mesh of the
    // default scene with its node transforms, one sub-mesh per glTF material.
    static std::shared_ptr<Mesh> FromGltf(const std::string& file, std::string name,
                                          std::string& error);
};

// A mesh field in scene data is a resource path ("Racer/Body") or an inline mesh
// ({"primitive": "box"}); null leaves it empty. Copies share the mesh.
template <>
struct FieldTraits<std::shared_ptr<Mesh>> {
    static constexpr const char* NAME = "mesh";
    static bool Read(const nlohmann::json& j, std::shared_ptr<Mesh>& out, FieldReader& r);
    static void Copy(const std::shared_ptr<Mesh>& src, std::shared_ptr<Mesh>& dst,
                     const RefRemap&) {
        dst = src;
    }
};

}  // namespace mf
