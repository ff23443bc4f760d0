/*
 * Uploads meshes on first request and hands out pointers to the GPU copies. Scene lookups go
 * through Find, which keys entries by mesh address and holds the mesh weakly, so the cache never
 * keeps one alive. The far copy hangs on the same entry and is built when first asked for.
 * Built-in meshes live in a separate map that Purge leaves alone.
 */
#include "platform/render/MeshCache.h"

#include "platform/looks/Mesh.h"
#include "platform/render/MeshLod.h"

namespace mf {
namespace {
// Far copies: for meshes above this many triangles, on a grid of this many cells a side.
constexpr std::size_t FAR_MIN_TRIANGLES = 40;
constexpr int FAR_CELLS = 3;

void UploadData(GpuMesh& gpu, const MeshData& data) {
    const std::vector<MeshVertex> vertices = ToVertices(data);
    std::vector<SubMeshRange> ranges;
    for (const SubMesh& s : data.subMeshes) ranges.push_back({s.firstIndex, s.indexCount});
    gpu.Upload(vertices, data.indices, std::move(ranges), ToSkinVertices(data));
}
}  // namespace

std::vector<MeshVertex> ToVertices(const MeshData& data) {
    std::vector<MeshVertex> out(data.positions.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i].position = data.positions[i];
        // A mesh short of normals or uvs keeps the MeshVertex defaults for the rest: normal up, uv
        // zero.
        if (i < data.normals.size()) out[i].normal = data.normals[i];
        if (i < data.uvs.size()) out[i].uv = data.uvs[i];
    }
    return out;
}

std::vector<MeshSkinVertex> ToSkinVertices(const MeshData& data) {
    std::vector<MeshSkinVertex> out;
    // Joints and weights are indexed by vertex, so if either list differs in length from the
    // positions the mesh is uploaded as rigid.
    if (!data.Skinned() || data.joints.size() != data.positions.size() ||
        data.weights.size() != data.positions.size())
        return out;
    out.resize(data.positions.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Valid meshes have joint numbers below MAX_SKIN_JOINTS: they fit a byte.
        out[i].joints = glm::u8vec4(glm::min(data.joints[i], glm::u16vec4(255)));
        out[i].weights = data.weights[i];
    }
    return out;
}

const GpuMesh* MeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
    Entry* e = Find(mesh);
    return e ? &e->gpu : nullptr;
}

const GpuMesh* MeshCache::GetFar(const std::shared_ptr<Mesh>& mesh) {
    Entry* e = Find(mesh);
    if (!e) return nullptr;
    if (!e->farBuilt) {
        // Set before the attempt, so a mesh that gains nothing is not simplified again on each
        // call.
        e->farBuilt = true;
        // Only meshes with some detail gain; a box stays a box.
        if (mesh->data.TriangleCount() > FAR_MIN_TRIANGLES) {
            const MeshData coarse = SimplifyByClustering(mesh->data, FAR_CELLS);
            // The copy must have at most 60% of the triangles: from 100, 60 is kept and 61 is not.
            // An empty result is refused, since the mesh would vanish in the distance.
            if (coarse.TriangleCount() > 0 &&
                coarse.TriangleCount() * 10 <= mesh->data.TriangleCount() * 6) {
                e->far = std::make_unique<GpuMesh>();
                UploadData(*e->far, coarse);
            }
        }
    }
    return e->far ? e->far.get() : &e->gpu;
}

MeshCache::Entry* MeshCache::Find(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh) return nullptr;
    auto it = meshes_.find(mesh.get());
    // A new mesh may have been allocated where a dropped one lived: compare owners.
    if (it != meshes_.end() &&
        (it->second.owner.owner_before(mesh) || mesh.owner_before(it->second.owner))) {
        // Owners are equal when neither orders before the other. This works for a dead mesh too,
        // because the weak pointer keeps its control block, so a new mesh cannot share it.
        meshes_.erase(it);
        it = meshes_.end();
    }
    if (it == meshes_.end()) {
        // A refusal is not cached, so a mesh that becomes valid later is uploaded then.
        if (!mesh->data.Valid() || mesh->data.indices.empty()) return nullptr;
        Entry e;
        e.owner = mesh;
        UploadData(e.gpu, mesh->data);
        it = meshes_.emplace(mesh.get(), std::move(e)).first;
    }
    // Map nodes do not move when others are added, so this pointer holds until its own entry is
    // erased, here or by Purge.
    return &it->second;
}

const GpuMesh& MeshCache::Builtin(int id, const MeshData& data) {
    auto it = builtins_.find(id);
    if (it != builtins_.end()) return it->second;
    // `data` is read only for a new id; later calls with that id return the first upload.
    GpuMesh& gpu = builtins_[id];
    UploadData(gpu, data);
    return gpu;
}

void MeshCache::Purge() {
    // The count starts at 0, so the first call sweeps, and after it every 120th.
    if (--purgeCountdown_ > 0) return;
    purgeCountdown_ = 120;
    std::erase_if(meshes_, [](const auto& kv) { return kv.second.owner.expired(); });
}

}  // namespace mf
