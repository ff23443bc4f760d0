#pragma once

#include <memory>
#include <unordered_map>

#include "platform/render/GpuMesh.h"

namespace mf {

class Mesh;
struct MeshData;

// The GPU copies of the meshes the scene draws, uploaded the first time each is drawn and
// dropped once no renderer holds the mesh any more.
class MeshCache {
public:
    const GpuMesh* Get(const std::shared_ptr<Mesh>& mesh);
    // The coarse copy of `mesh` for far away (see MeshLod.h), or the mesh itself when it is
    // too simple to gain from one.
    const GpuMesh* GetFar(const std::shared_ptr<Mesh>& mesh);
    // A mesh the renderer itself draws (its unit quad, particle shapes): kept for good.
    const GpuMesh& Builtin(int id, const MeshData& data);
    // Forgets meshes whose last owner is gone; call now and then (once per frame is cheap).
    void Purge();
    std::size_t Size() const { return meshes_.size(); }

private:
    struct Entry {
        std::weak_ptr<Mesh> owner;
        GpuMesh gpu;
        std::unique_ptr<GpuMesh> far;
        bool farBuilt = false;
    };
    Entry* Find(const std::shared_ptr<Mesh>& mesh);
    std::unordered_map<const Mesh*, Entry> meshes_;
    std::unordered_map<int, GpuMesh> builtins_;
    int purgeCountdown_ = 0;
};

// Vertices of a CPU mesh as the GPU takes them.
std::vector<MeshVertex> ToVertices(const MeshData& data);
// The joints and weights of a skinned mesh as the GPU takes them; empty for a rigid one.
std::vector<MeshSkinVertex> ToSkinVertices(const MeshData& data);

}  // namespace mf
