#include <gtest/gtest.h>

#include "platform/render/MeshLod.h"

namespace mf {
namespace {

// The far copy of a detailed mesh has fewer triangles, keeps its outline and faces outwards;
// a box is already as simple as it gets.
TEST(MeshLod, CoarseCopiesKeepTheShapeWithFewerTriangles) {
    struct Case {
        const char* name;
        MeshData mesh;
        bool shrinks;
    } cases[] = {
        {"sphere", MeshPrimitives::Sphere(0.5f, 12, 8), true},
        {"capsule", MeshPrimitives::Capsule(0.5f, 2.0f, 12, 6), true},
        {"faceted sphere", Facet(MeshPrimitives::Sphere(0.5f, 8, 6)), true},
        {"box", MeshPrimitives::Box(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MeshData far = SimplifyByClustering(c.mesh, 3);
        ASSERT_TRUE(far.Valid());
        EXPECT_GT(far.TriangleCount(), 4u);
        if (c.shrinks) {
            EXPECT_LE(far.TriangleCount() * 10, c.mesh.TriangleCount() * 6);
        } else {
            EXPECT_EQ(far.TriangleCount(), c.mesh.TriangleCount());
        }
        glm::vec3 lo, hi, flo, fhi;
        c.mesh.Bounds(lo, hi);
        far.Bounds(flo, fhi);
        const glm::vec3 centre = (lo + hi) * 0.5f;
        // Within a grid cell of the original bounds.
        EXPECT_LT(glm::length(flo - lo), glm::length(hi - lo) / 3.0f);
        EXPECT_LT(glm::length(fhi - hi), glm::length(hi - lo) / 3.0f);
        for (std::size_t t = 0; t < far.indices.size(); t += 3) {
            const glm::vec3 mid =
                (far.positions[far.indices[t]] + far.positions[far.indices[t + 1]] +
                 far.positions[far.indices[t + 2]]) /
                3.0f;
            EXPECT_GT(glm::dot(far.normals[far.indices[t]], mid - centre), -1e-4f)
                << "faces outwards";
        }
    }
}

// Material slots stay where they were.
TEST(MeshLod, SubMeshesKeepTheirSlots) {
    MeshData parts;
    AppendPart(parts, MeshPrimitives::Sphere(0.5f, 12, 8), 0);
    AppendPart(parts, Transformed(MeshPrimitives::Sphere(0.3f, 12, 8), glm::mat4(1.0f)), 2);
    const MeshData far = SimplifyByClustering(parts, 3);
    ASSERT_EQ(far.subMeshes.size(), parts.subMeshes.size());
    EXPECT_GT(far.subMeshes[0].indexCount, 0u);
    EXPECT_EQ(far.subMeshes[1].indexCount, 0u);
}

}  // namespace
}  // namespace mf
