#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/Shapes.h"

namespace mf {
namespace {

// A capsule (radius 0.5, end spheres 1 apart along y) swept along a path against a box.
struct SweepCase {
    const char* name;
    glm::vec3 start;  // the capsule's centre
    glm::vec3 delta;
    glm::vec3 boxHalf;
    float boxTurnY;  // degrees
    bool hits;
    float first;  // fraction of the path at the first overlap, worked out by hand
};

class SweptCapsule : public ::testing::TestWithParam<SweepCase> {};

TEST_P(SweptCapsule, FindsTheFirstOverlapAlongThePath) {
    const SweepCase& c = GetParam();
    Capsule capsule{c.start - glm::vec3(0, 0.5f, 0), c.start + glm::vec3(0, 0.5f, 0), 0.5f};
    Obb box;
    box.half = c.boxHalf;
    box.axes = glm::mat3_cast(glm::angleAxis(glm::radians(c.boxTurnY), glm::vec3(0, 1, 0)));
    float first = -1.0f;
    ASSERT_EQ(SweptCapsuleObb(capsule, c.delta, box, first), c.hits) << c.name;
    if (c.hits) {
        EXPECT_NEAR(first, c.first, 1e-4f) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SweptCapsule,
    ::testing::Values(
        // A 0.1 sheet at z 0, met when the capsule's front (z + 0.5) reaches -0.05: 4.45 of 10.
        SweepCase{
            "straight through a sheet", {0, 0, -5}, {0, 0, 10}, {2, 2, 0.05f}, 0, true, 0.445f},
        SweepCase{"stops short", {0, 0, -5}, {0, 0, 4}, {2, 2, 0.05f}, 0, false, 0},
        SweepCase{"starts inside", {0, 0, 0}, {0, 0, 10}, {2, 2, 0.05f}, 0, true, 0},
        // Passing beside the box: the capsule's side 0.5 from the path, the box edge at x 1.
        SweepCase{"passes just beside", {1.51f, 0, -5}, {0, 0, 10}, {1, 2, 0.05f}, 0, false, 0},
        // Nearest the edge at x 1, z -0.05: touching once the z gap is sqrt(0.5^2 - 0.49^2).
        SweepCase{"grazes the edge",
                  {1.49f, 0, -5},
                  {0, 0, 10},
                  {1, 2, 0.05f},
                  0,
                  true,
                  (5 - 0.05f - std::sqrt(0.25f - 0.49f * 0.49f)) / 10},
        // A sheet turned 90 degrees lies along z at x 0: met when the capsule's right side
        // (x + 0.5) reaches -0.05 going along +x from -5: 4.45 of 10.
        SweepCase{"across a turned sheet", {-5, 0, 0}, {10, 0, 0}, {2, 2, 0.05f}, 90, true, 0.445f},
        // Diagonally in xz through a thin post at the origin; the capsule's centre passes it
        // at fraction 0.5 and touches it 0.55 earlier along the path (0.5 + 0.05 of 10 * sqrt 2).
        SweepCase{"diagonal through a post",
                  {-5, 0, -5},
                  {10, 0, 10},
                  {0.05f, 2, 0.05f},
                  0,
                  true,
                  0.5f - (0.5f + 0.05f * std::sqrt(2.0f)) / (10 * std::sqrt(2.0f))},
        SweepCase{"above the box", {0, 3.1f, -5}, {0, 0, 10}, {2, 2, 0.05f}, 0, false, 0}),
    [](const ::testing::TestParamInfo<SweepCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

}  // namespace
}  // namespace mf
