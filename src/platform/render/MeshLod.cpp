/*
 * Builds a coarse mesh by merging the vertices that share a grid cell. One pass gives each vertex
 * its cell and sums the positions; the next rebuilds each sub-mesh from the cells' mean points.
 * The triangles written share no vertices, because each carries its own flat normal.
 */
#include "platform/render/MeshLod.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <unordered_map>

namespace mf {

MeshData SimplifyByClustering(const MeshData& mesh, int cells) {
    MeshData out;
    if (!mesh.Valid() || cells < 1) return mesh;
    glm::vec3 lo, hi;
    mesh.Bounds(lo, hi);
    // The minimum keeps a mesh that is flat along an axis from dividing zero by zero in cellOf.
    const glm::vec3 extent = glm::max(hi - lo, glm::vec3(1e-6f));
    const glm::vec3 step = extent / float(cells);

    // Cell of every vertex, and the mean position of each cell's vertices.
    auto cellOf = [&](const glm::vec3& p) {
        // A vertex on the upper bound lands one cell too far: with 3 cells it gets 3, clamped to
        // 2.
        const glm::ivec3 c = glm::clamp(glm::ivec3(glm::floor((p - lo) / step)), glm::ivec3(0),
                                        glm::ivec3(cells - 1));
        // Packs the cell into one number in base cells + 1, which no coordinate reaches, so ids
        // are unique: with 3 cells, (2,1,0) gives (2*4+1)*4+0 = 36.
        return (c.x * (cells + 1) + c.y) * (cells + 1) + c.z;
    };
    std::vector<int> cellIds(mesh.positions.size());
    std::unordered_map<int, std::pair<glm::vec3, int>> sums;
    std::unordered_map<int, glm::vec2> uvOfCell;
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        cellIds[i] = cellOf(mesh.positions[i]);
        auto& [sum, count] = sums[cellIds[i]];
        sum += mesh.positions[i];
        ++count;
        // emplace ignores a key already there, so the cell keeps the uv of its first vertex.
        uvOfCell.emplace(cellIds[i], mesh.uvs[i]);
    }
    auto at = [&](int cell) {
        const auto& [sum, count] = sums.at(cell);
        return sum / float(count);
    };

    for (const SubMesh& sub : mesh.subMeshes) {
        SubMesh range;
        range.firstIndex = std::uint32_t(out.indices.size());
        std::set<std::array<int, 3>> seen;
        for (std::uint32_t t = sub.firstIndex; t + 2 < sub.firstIndex + sub.indexCount; t += 3) {
            const int c[3] = {cellIds[mesh.indices[t]], cellIds[mesh.indices[t + 1]],
                              cellIds[mesh.indices[t + 2]]};
            if (c[0] == c[1] || c[1] == c[2] || c[0] == c[2]) continue;
            std::array<int, 3> key{c[0], c[1], c[2]};
            // Sorting makes the key blind to winding, so the two sides of a thin part count as one
            // triangle and the first found stays. `c` keeps the original order, which the normal
            // depends on.
            std::sort(key.begin(), key.end());
            if (!seen.insert(key).second) continue;
            const glm::vec3 p[3] = {at(c[0]), at(c[1]), at(c[2])};
            const glm::vec3 face = glm::cross(p[1] - p[0], p[2] - p[0]);
            const float len = glm::length(face);
            // Means of three different cells can still lie on a line, leaving no normal to divide
            // out. Written as a negation, the test also drops NaN.
            if (!(len > 1e-12f)) continue;
            for (int k = 0; k < 3; ++k) {
                out.indices.push_back(std::uint32_t(out.positions.size()));
                out.positions.push_back(p[k]);
                out.normals.push_back(face / len);
                out.uvs.push_back(uvOfCell.at(c[k]));
            }
        }
        // Pushed even when nothing survived, so slot numbers still match those of the source mesh.
        range.indexCount = std::uint32_t(out.indices.size()) - range.firstIndex;
        out.subMeshes.push_back(range);
    }
    return out;
}

}  // namespace mf
