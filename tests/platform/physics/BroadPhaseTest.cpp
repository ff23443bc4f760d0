/*
 * Compares a spatial grid with a plain scan over 400 random boxes, then checks the exact shape
 * tests against known values. The grid's fixture adds, moves and removes boxes while keeping its
 * own list in step, with the id as the index, so that a test can tell which answers are due. The
 * grid may offer boxes that do not really meet the query or ray; losing one that does is the
 * failure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <random>
#include <set>

#include "platform/physics/Shapes.h"
#include "platform/physics/SpatialGrid.h"

namespace mf {
namespace {

// The grid must never lose an entry: its answers are compared with a plain scan over
// random boxes of very different sizes, some moved, some removed.
class GridAgainstScan : public ::testing::Test {
protected:
    GridAgainstScan() : grid(2.0f, 16) {
        std::uniform_real_distribution<float> pos(-60, 60), size(0.01f, 6), big(20, 200);
        for (std::uint32_t id = 0; id < 400; ++id) {
            const glm::vec3 c(pos(rng), pos(rng) * 0.2f, pos(rng));
            // Every 40th box, ten in all, is a slab 20 to 200 wide and 1 high; the others measure
            // at most 6 on a side. One grid has to hold both kinds.
            const glm::vec3 half = id % 40 == 0 ? glm::vec3(big(rng), 1, big(rng)) * 0.5f
                                                : glm::vec3(size(rng), size(rng), size(rng)) * 0.5f;
            boxes.push_back({c - half, c + half});
            grid.Insert(id, boxes.back());
            present.push_back(true);
        }
        // Even ids creep by 0.3, odd ones jump by up to 60 in x and z. Update gets only the id and
        // the new box, so the grid itself must know where the old one was.
        for (std::uint32_t id = 0; id < 400; id += 3) {  // move a third far or a little
            const glm::vec3 shift =
                id % 2 ? glm::vec3(pos(rng), 0, pos(rng)) : glm::vec3(0.3f, 0, 0);
            boxes[id] = {boxes[id].min + shift, boxes[id].max + shift};
            grid.Update(id, boxes[id]);
        }
        // Some of these have just been moved, such as 15, so they must go from their new place.
        // The box stays in the list to keep the ids valid as indices; present marks it as gone.
        for (std::uint32_t id = 1; id < 400; id += 7) {
            grid.Remove(id);
            present[id] = false;
        }
    }

    std::mt19937 rng{7};
    SpatialGrid grid;
    std::vector<Aabb> boxes;
    std::vector<bool> present;
};

TEST_F(GridAgainstScan, QueriesFindEveryOverlappingBoxOnce) {
    std::uniform_real_distribution<float> pos(-70, 70), size(0, 15);
    for (int q = 0; q < 300; ++q) {
        const glm::vec3 c(pos(rng), pos(rng) * 0.2f, pos(rng));
        const glm::vec3 half(size(rng), size(rng), size(rng));
        const Aabb query{c - half, c + half};
        // A multiset, because a box that reaches over several cells must still be reported once
        // only.
        std::multiset<std::uint32_t> found;
        grid.Query(query, [&](std::uint32_t id) { found.insert(id); });
        for (std::uint32_t id = 0; id < boxes.size(); ++id) {
            const bool overlaps = present[id] && boxes[id].Overlaps(query);
            if (overlaps) {
                EXPECT_EQ(found.count(id), 1u) << "query " << q << " lost box " << id;
            }
            if (!present[id]) {
                EXPECT_EQ(found.count(id), 0u) << "removed box " << id << " found";
            }
        }
    }
}

// Narrows the stretch t0 to t1 of the ray that lies between the box's faces on each axis in turn;
// the box is met if some is left. From x = -5 towards +x, a box from -1 to 1 leaves 4 to 6. A
// start inside the box counts, since t0 begins at 0, and so does a mere touch.
bool RayMeetsAabb(const glm::vec3& o, const glm::vec3& d, float limit, const Aabb& b) {
    float t0 = 0, t1 = limit;
    for (int i = 0; i < 3; ++i) {
        // Parallel to these faces there is nothing to divide by: the ray is between them all the
        // way or not at all.
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < b.min[i] || o[i] > b.max[i]) return false;
            continue;
        }
        float a = (b.min[i] - o[i]) / d[i], c = (b.max[i] - o[i]) / d[i];
        if (a > c) std::swap(a, c);
        t0 = std::max(t0, a);
        t1 = std::min(t1, c);
    }
    return t0 <= t1;
}

TEST_F(GridAgainstScan, RayWalksVisitEveryBoxTheRayCrosses) {
    std::uniform_real_distribution<float> pos(-80, 80), dir(-1, 1), len(1, 300);
    for (int q = 0; q < 300; ++q) {
        const glm::vec3 origin(pos(rng), pos(rng) * 0.2f, pos(rng));
        glm::vec3 d(dir(rng), dir(rng) * 0.3f, dir(rng));
        if (q % 10 == 0) d = glm::vec3(0, 0, q % 20 == 0 ? 1 : -1);  // along an axis
        d = glm::normalize(d);
        float limit = q % 5 == 0 ? std::numeric_limits<float>::infinity() : len(rng);
        // The scan measures with this copy, so it keeps the full length whatever the walk does to
        // limit.
        const float fixedLimit = limit;
        std::set<std::uint32_t> visited;
        grid.Traverse(origin, d, limit, [&](std::uint32_t id) { visited.insert(id); });
        for (std::uint32_t id = 0; id < boxes.size(); ++id)
            if (present[id] && RayMeetsAabb(origin, d, fixedLimit, boxes[id])) {
                EXPECT_TRUE(visited.count(id)) << "ray " << q << " missed box " << id;
            }
    }
}

// --- exact shape tests -------------------------------------------------------------------------

struct SegmentCase {
    glm::vec3 a, b;
    float distance;  // to the unit box at the origin (half extents 0.5)
};

class SegmentToBox : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(SegmentToBox, ClosestDistanceIsExact) {
    const SegmentCase c = GetParam();
    Obb box;
    box.half = glm::vec3(0.5f);
    const SegmentBoxClosest r = ClosestSegmentObb(c.a, c.b, box);
    EXPECT_NEAR(std::sqrt(r.distSq), c.distance, 1e-4f);
    EXPECT_NEAR(glm::distance(r.onSegment, r.onBox), c.distance, 1e-4f);
    // Turning box and segment together changes nothing.
    const glm::quat q = glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, 3)));
    Obb turned = box;
    turned.axes = glm::mat3_cast(q);
    const SegmentBoxClosest t = ClosestSegmentObb(q * c.a, q * c.b, turned);
    EXPECT_NEAR(std::sqrt(t.distSq), c.distance, 1e-4f);
}

// 2.0801257 is the way from the edge at (0.5, 0.5) to the segment from (2, 2) to (3, 0.5): 0.75 /
// 3.25 = 0.23 along it, at (2.23, 1.65).
INSTANTIATE_TEST_SUITE_P(
    Cases, SegmentToBox,
    ::testing::Values(SegmentCase{{2, 0, 0}, {2, 0, 0}, 1.5f},  // a point beside a face
                      SegmentCase{{1.5f, 1.5f, 0}, {1.5f, 1.5f, 0}, std::sqrt(2.0f)},  // edge
                      SegmentCase{{1, -3, 0}, {1, 3, 0}, 0.5f},               // parallel to a face
                      SegmentCase{{-3, 1.5f, 0}, {3, 1.5f, 0}, 1.0f},         // across above
                      SegmentCase{{2, 2, 0}, {3, 0.5f, 0}, 2.0801257f},       // nearest mid-way
                      SegmentCase{{-2, 0, 0}, {2, 0, 0}, 0.0f},               // through
                      SegmentCase{{0, 0, 0}, {0.1f, 0, 0}, 0.0f},             // inside
                      SegmentCase{{1, 1, 1}, {2, 5, 3}, std::sqrt(0.75f)}));  // from a corner

TEST(ObbOverlapTest, SeparatedByAnEdgeAxisOnly) {
    // Cubes turned 45 degrees about z and about x, one above the other: their nearest edges
    // cross at right angles, and only the axis across both edges (y) separates them.
    Obb p, q;
    p.half = q.half = glm::vec3(0.5f);
    p.axes = glm::mat3_cast(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1)));
    q.axes = glm::mat3_cast(glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0)));
    q.center = {0, 1.45f, 0};  // edges sqrt(2) / 2 from each centre: 0.036 apart
    EXPECT_FALSE(ObbOverlap(p, q));
    q.center = {0, 1.40f, 0};
    EXPECT_TRUE(ObbOverlap(p, q));
}

TEST(ObbOverlapTest, TouchingFacesAreApartOverlappingAreNot) {
    Obb p, q;
    p.half = q.half = glm::vec3(0.5f);
    q.center = {1.0f, 0, 0};
    EXPECT_FALSE(ObbOverlap(p, q));
    q.center = {0.99f, 0, 0};
    EXPECT_TRUE(ObbOverlap(p, q));
}

TEST(RayCapsuleTest, HitsSideAndEndsFromOutsideOnly) {
    // With its round ends it reaches from y = -1.5 to 1.5, so the ray down from 5 goes 3.5 and the
    // one at y = 2 passes over.
    Capsule c{{0, -1, 0}, {0, 1, 0}, 0.5f};
    RayShapeHit hit;
    ASSERT_TRUE(RayCapsule({-5, 0, 0}, {1, 0, 0}, 100, c, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
    ASSERT_TRUE(RayCapsule({0, 5, 0}, {0, -1, 0}, 100, c, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-5f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
    EXPECT_FALSE(RayCapsule({0, 0, 0}, {1, 0, 0}, 100, c, hit));
    EXPECT_FALSE(RayCapsule({-5, 2, 0}, {1, 0, 0}, 100, c, hit)) << "passes above the end";
}

}  // namespace
}  // namespace mf
