/*
 * Checks mesh geometry from its making to its loading. The primitives must be well formed, wind
 * the way their normals point and enclose the expected volume. Transforming, appending and
 * faceting must then keep winding, sub-meshes and skin data right. The last suites check which
 * skin data counts as valid, and which JSON descriptions load or are refused with a reason.
 * SignedVolume is the shared tool: its sign shows whether a closed mesh faces out or in.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/looks/Mesh.h"
#include "platform/looks/MeshData.h"

#include <nlohmann/json.hpp>

namespace mf {
namespace {

// Twice the signed volume enclosed, by the divergence theorem: positive when every triangle
// winds outward (cross(b - a, c - a) pointing out).
double SignedVolume(const MeshData& m) {
    double v = 0.0;
    // Adding to `t` rather than subtracting from the size keeps the test right for an empty list,
    // where size() - 2 would wrap round to a huge number.
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const glm::dvec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                         c = m.positions[m.indices[t + 2]];
        // Each triangle forms a tetrahedron with the origin whose volume is a sixth of this
        // product. Parts outside the shape cancel out, so the sum divided by 6 is the enclosed
        // volume: 1 for a unit box, and -1 if its triangles wound the other way.
        v += glm::dot(a, glm::cross(b, c));
    }
    return v / 6.0;
}

struct PrimitiveCase {
    const char* name;
    std::function<MeshData()> make;
    bool closed;    // false: an open surface, or too coarse to compare with its volume
    double volume;  // expected enclosed volume, within 10 %
};
// GoogleTest finds this overload by argument type and prints the name for a case instead of its
// raw bytes.
void PrintTo(const PrimitiveCase& c, std::ostream* os) {
    *os << c.name;
}

class Primitives : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(Primitives, AreWellFormed) {
    const MeshData m = GetParam().make();
    ASSERT_TRUE(m.Valid());
    ASSERT_GT(m.TriangleCount(), 0u);
    // Has to stop the test on failure, because the next line reads the first sub-mesh.
    ASSERT_EQ(m.subMeshes.size(), 1u);
    EXPECT_EQ(m.subMeshes[0].indexCount, m.indices.size());
    for (const glm::vec3& n : m.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
}

// Compares the direction given by the winding with the stored normals, so it also works for open
// surfaces that have no volume.
TEST_P(Primitives, TrianglesWindTheWayTheirNormalsPoint) {
    const MeshData m = GetParam().make();
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const std::uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
        const glm::vec3 face =
            glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        // A triangle with two equal corners has a zero cross product and no direction, so
        // primitives must not emit any, not even where a sphere closes at its poles.
        ASSERT_GT(glm::length(face), 0.0f) << "degenerate triangle " << t / 3;
        // The sum is enough, since only the sign of the dot product counts.
        const glm::vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
        EXPECT_GT(glm::dot(face, n), 0.0f) << "triangle " << t / 3;
    }
}

TEST_P(Primitives, ClosedShapesFaceOutAndEncloseTheirVolume) {
    const PrimitiveCase& c = GetParam();
    if (!c.closed) GTEST_SKIP() << "open surface";
    const MeshData m = c.make();
    const double v = SignedVolume(m);
    // A curved shape built of flat triangles does not match the exact volume, hence the 10 %
    // margin. A reversed winding gives a negative volume and fails by far.
    EXPECT_NEAR(v, c.volume, c.volume * 0.1);
    // Every vertex normal leans away from the centre.
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        // A vertex at the centre has no outward direction. The small negative bound leaves room
        // for rounding on faces whose plane passes through the centre, where the product is zero.
        if (glm::length(m.positions[i]) > 1e-4f) {
            EXPECT_GT(glm::dot(m.normals[i], m.positions[i]), -1e-4f) << "vertex " << i;
        }
    }
}

constexpr double PI = glm::pi<double>();

// The capsule's height includes both round ends: height 3 with radius 0.5 leaves a cylinder of
// length 2, so its volume is PI * 0.25 * 2 plus a full sphere of radius 0.5. With height 1 no
// cylinder is left and only the sphere counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, Primitives,
    ::testing::Values(
        PrimitiveCase{"box",
                      [] {
                          return MeshPrimitives::Box({1, 2, 3});
                      },
                      true, 6.0},
        PrimitiveCase{"sphere", [] { return MeshPrimitives::Sphere(1.0f, 24, 16); }, true,
                      4.0 / 3.0 * PI},
        PrimitiveCase{"coarse_sphere", [] { return MeshPrimitives::Sphere(0.5f, 3, 2); }, false,
                      0.0},
        PrimitiveCase{"cylinder", [] { return MeshPrimitives::Cylinder(0.5f, 2.0f, 24); }, true,
                      PI * 0.25 * 2.0},
        PrimitiveCase{"capsule", [] { return MeshPrimitives::Capsule(0.5f, 3.0f, 24, 8); }, true,
                      PI * 0.25 * 2.0 + 4.0 / 3.0 * PI * 0.125},
        PrimitiveCase{"capsule_all_round",
                      [] { return MeshPrimitives::Capsule(0.5f, 1.0f, 24, 8); }, true,
                      4.0 / 3.0 * PI * 0.125},
        PrimitiveCase{"wedge",
                      [] {
                          // A wedge is half its box: 2 * 1 * 4 / 2 = 4.
                          return MeshPrimitives::Wedge({2, 1, 4});
                      },
                      true, 4.0},
        PrimitiveCase{"faceted_sphere", [] { return Facet(MeshPrimitives::Sphere(1.0f, 12, 8)); },
                      true, 4.0 / 3.0 * PI},
        PrimitiveCase{"plane",
                      [] {
                          // A plane encloses nothing, so it is marked open and the volume test
                          // skips it.
                          return MeshPrimitives::Plane({4, 2}, 3);
                      },
                      false, 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

// The table does not compare the volume of this sphere because 3 by 2 segments are too coarse. The
// sign alone still shows that it faces out.
TEST(Primitives, CoarseSphereStillEnclosesSpace) {
    EXPECT_GT(SignedVolume(MeshPrimitives::Sphere(0.5f, 3, 2)), 0.0);
}

TEST(Primitives, PlaneFacesUpAndSpansItsSize) {
    const MeshData m = MeshPrimitives::Plane({4, 2}, 2);
    glm::vec3 lo, hi;
    m.Bounds(lo, hi);
    EXPECT_EQ(lo, glm::vec3(-2, 0, -1));
    EXPECT_EQ(hi, glm::vec3(2, 0, 1));
    // Two by two cells of two triangles each make 8.
    EXPECT_EQ(m.TriangleCount(), 8u);
    for (const glm::vec3& n : m.normals) EXPECT_EQ(n, glm::vec3(0, 1, 0));
}

TEST(Primitives, WedgeRisesTowardsItsBack) {
    const MeshData m = MeshPrimitives::Wedge({1, 1, 1});
    for (const glm::vec3& p : m.positions) {
        // The front is the side of negative z. With height 1 around the centre, the ground is at y
        // = -0.5.
        if (p.z < 0.0f) {
            EXPECT_EQ(p.y, -0.5f) << "the front edge lies on the ground";
        }
    }
}

TEST(MeshTransforms, AMirrorKeepsTrianglesFacingOut) {
    const MeshData box = MeshPrimitives::Box({1, 1, 1});
    // Scaling by -1 on one axis turns each triangle's winding round. Transformed has to reverse
    // the corner order to make up for it, or the volume below would come out as -1.
    const MeshData mirrored = Transformed(box, glm::scale(glm::mat4(1.0f), {-1, 1, 1}));
    EXPECT_NEAR(SignedVolume(mirrored), 1.0, 1e-5);
    const MeshData moved = Transformed(box, glm::translate(glm::mat4(1.0f), {5, 0, 0}));
    glm::vec3 lo, hi;
    moved.Bounds(lo, hi);
    EXPECT_EQ(lo, glm::vec3(4.5f, -0.5f, -0.5f));
}

// The last argument of AppendPart names the sub-mesh. The parts come in the order 2, 0, 2, so
// indices must be placed by sub-mesh and not simply added at the end.
TEST(MeshTransforms, PartsGatherIntoTheirSubMeshesInOrder) {
    MeshData all;
    AppendPart(all, MeshPrimitives::Box(), 2);
    AppendPart(all, MeshPrimitives::Sphere(), 0);
    AppendPart(all, MeshPrimitives::Box(), 2);
    ASSERT_TRUE(all.Valid());
    ASSERT_EQ(all.subMeshes.size(), 3u);
    const std::uint32_t boxIndices = std::uint32_t(MeshPrimitives::Box().indices.size());
    EXPECT_EQ(all.subMeshes[0].firstIndex, 0u);
    EXPECT_EQ(all.subMeshes[0].indexCount, MeshPrimitives::Sphere().indices.size());
    // Nothing was put into sub-mesh 1, but it exists with no indices so that sub-mesh 2 keeps its
    // number.
    EXPECT_EQ(all.subMeshes[1].indexCount, 0u);
    EXPECT_EQ(all.subMeshes[2].indexCount, 2 * boxIndices);
    // Sub-mesh 1 is empty, so sub-mesh 2 starts right after the sphere's indices. Vertices stay in
    // call order, with the first box in front, so the sphere's indices must start past that box's
    // vertices.
    EXPECT_EQ(all.subMeshes[2].firstIndex, all.subMeshes[0].indexCount);
    // The sphere's indices still name the sphere's vertices.
    for (std::uint32_t i = 0; i < all.subMeshes[0].indexCount; ++i)
        EXPECT_GE(all.indices[i], MeshPrimitives::Box().positions.size());
}

// A box of 24 vertices whose every vertex follows joint `joint` of a two-joint skin.
MeshData SkinnedBox(std::uint16_t joint = 1) {
    MeshData m = MeshPrimitives::Box();
    m.joints.assign(m.VertexCount(), glm::u16vec4(joint, 0, 0, 0));
    m.weights.assign(m.VertexCount(), glm::vec4(1, 0, 0, 0));
    // The number of these matrices is the joint count, so 0 and 1 are the joint numbers that may
    // be used.
    m.inverseBindMatrices.assign(2, glm::mat4(1.0f));
    return m;
}

struct SkinValidityCase {
    const char* name;
    // Applied to a fresh SkinnedBox, so each case differs from a valid mesh only by this change.
    std::function<void(MeshData&)> change;
    bool valid;
};
void PrintTo(const SkinValidityCase& c, std::ostream* os) {
    *os << c.name;
}

class SkinValidity : public ::testing::TestWithParam<SkinValidityCase> {};

TEST_P(SkinValidity, SkinnedMeshesAreValidOnlyWithJointsBelowTheJointCount) {
    MeshData m = SkinnedBox();
    GetParam().change(m);
    EXPECT_EQ(m.Valid(), GetParam().valid);
    // FromData gives an empty pointer for a mesh that is not valid, so the two checks must agree.
    EXPECT_EQ(bool(Mesh::FromData(m, "M")), GetParam().valid) << "FromData refuses it too";
}

// Two matrices allow joints 0 and 1, so joint 2 is refused even in a slot whose weight is zero.
// The limit is 32 joints: 32 pass, 33 do not. The weight that is not a number has its own case
// because a plain "less than zero" test is false for it.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkinValidity,
    ::testing::Values(
        SkinValidityCase{"as_made", [](MeshData&) {}, true},
        SkinValidityCase{"last_joint",
                         [](MeshData& m) {
                             m.joints[5] = {1, 1, 1, 1};
                         },
                         true},
        SkinValidityCase{"joint_at_the_count", [](MeshData& m) { m.joints[5].w = 2; }, false},
        SkinValidityCase{"fewer_joints_than_vertices", [](MeshData& m) { m.joints.pop_back(); },
                         false},
        SkinValidityCase{"fewer_weights_than_vertices", [](MeshData& m) { m.weights.pop_back(); },
                         false},
        SkinValidityCase{"no_inverse_binds", [](MeshData& m) { m.inverseBindMatrices.clear(); },
                         false},
        SkinValidityCase{"inverse_binds_without_joints",
                         [](MeshData& m) {
                             // Joints and weights go together and only the matrices stay, which is
                             // refused as well: skin data has to be complete or absent.
                             m.joints.clear();
                             m.weights.clear();
                         },
                         false},
        SkinValidityCase{"32_joints",
                         [](MeshData& m) { m.inverseBindMatrices.resize(32, glm::mat4(1.0f)); },
                         true},
        SkinValidityCase{"33_joints",
                         [](MeshData& m) { m.inverseBindMatrices.resize(33, glm::mat4(1.0f)); },
                         false},
        SkinValidityCase{"negative_weight", [](MeshData& m) { m.weights[3].y = -0.1f; }, false},
        SkinValidityCase{"weight_not_a_number", [](MeshData& m) { m.weights[3].x = std::nanf(""); },
                         false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshTransforms, RigidPartsJoinASkinnedMeshWithoutWeights) {
    MeshData all;
    AppendPart(all, MeshPrimitives::Box(), 0);
    // The mesh has no skin data up to here, so this call also has to fill in zero joints and
    // weights for the 24 vertices already present.
    AppendPart(all, SkinnedBox(), 1);
    AppendPart(all, MeshPrimitives::Box(), 1);
    ASSERT_TRUE(all.Valid());
    ASSERT_EQ(all.joints.size(), 72u);
    EXPECT_EQ(all.JointCount(), 2u);
    for (std::size_t v = 0; v < 72; ++v) {
        // Three boxes of 24 vertices in call order: 0 to 23 rigid, 24 to 47 skinned, 48 to 71
        // rigid.
        const bool skinned = v >= 24 && v < 48;
        EXPECT_EQ(all.weights[v], skinned ? glm::vec4(1, 0, 0, 0) : glm::vec4(0.0f)) << v;
        EXPECT_EQ(all.joints[v].x, skinned ? 1 : 0) << v;
    }
    // Facets keep each corner's joints.
    const MeshData flat = Facet(all);
    // Faceting may give a corner a new vertex number, so the weights are compared through the i-th
    // index of each mesh and not vertex by vertex.
    ASSERT_TRUE(flat.Valid());
    for (std::size_t i = 0; i < all.indices.size(); ++i)
        EXPECT_EQ(flat.weights[flat.indices[i]], all.weights[all.indices[i]]);
}

struct MeshJsonCase {
    const char* name;
    const char* json;
    const char* error;  // "" when it must load
    // Compared only for cases that must load; the failing ones leave it at 0.
    std::size_t subMeshes;
};

class MeshJson : public ::testing::TestWithParam<MeshJsonCase> {};

TEST_P(MeshJson, LoadsOrSaysWhy) {
    const MeshJsonCase& c = GetParam();
    std::string error;
    // The parser throws on malformed text, so even the failing cases must be well-formed JSON;
    // what they get wrong is the content.
    auto mesh = Mesh::FromJson(nlohmann::json::parse(c.json), "M", error);
    if (std::string(c.error).empty()) {
        ASSERT_TRUE(mesh) << error;
        EXPECT_EQ(mesh->SubMeshCount(), c.subMeshes);
        EXPECT_TRUE(mesh->data.Valid());
    } else {
        EXPECT_FALSE(mesh);
        // The expected text is only a part of the message, so the rest of the wording may change.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// The "parts" case fills sub-meshes 0, 2 and 4. The count goes up to the highest number used,
// which makes 5 with 1 and 3 empty. Most failing cases look for the offending key or word, so the
// message has to name it.
INSTANTIATE_TEST_SUITE_P(
    Cases, MeshJson,
    ::testing::Values(
        MeshJsonCase{"box", R"({"primitive": "box", "size": [1, 2, 1]})", "", 1},
        MeshJsonCase{"flat_sphere",
                     R"({"primitive": "sphere", "radius": 0.3, "segments": 6, "flat": true})", "",
                     1},
        MeshJsonCase{"parts", R"({"parts": [{"primitive": "box"},
            {"primitive": "capsule", "radius": 0.1, "height": 0.6, "offset": [0.4, 0, 0], "subMesh": 2},
            {"primitive": "wedge", "rotation": [0, 90, 0], "scale": [1, 0.5, 1], "subMesh": 4}]})",
                     "", 5},
        MeshJsonCase{"unknown_primitive", R"({"primitive": "torus"})", "torus", 0},
        MeshJsonCase{"unknown_key", R"({"primitive": "box", "colour": [1, 0, 0]})", "colour", 0},
        MeshJsonCase{"bad_size", R"({"primitive": "box", "size": [1, 2]})", "size", 0},
        MeshJsonCase{"sub_mesh_outside_parts", R"({"primitive": "box", "subMesh": 1})", "parts", 0},
        MeshJsonCase{"too_many_slots", R"({"parts": [{"primitive": "box", "subMesh": 1000}]})",
                     "subMesh", 0},
        MeshJsonCase{"gltf_outside_assets", R"({"gltf": "../secret.glb"})", "leaves", 0},
        MeshJsonCase{"not_an_object", R"("box")", "object", 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mf
