#pragma once

#include <glm/glm.hpp>

namespace mf {

// World-space shapes of the physics and the few exact tests between them. Boxes are oriented
// (OBB); the mover is a capsule, a segment swept by a radius.

struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
    Aabb Union(const Aabb& o) const { return {glm::min(min, o.min), glm::max(max, o.max)}; }
    Aabb Expanded(float by) const { return {min - glm::vec3(by), max + glm::vec3(by)}; }
};

struct Obb {
    glm::vec3 center{0.0f};
    glm::mat3 axes{1.0f};  // columns: the box's local x, y, z in the world, unit length
    glm::vec3 half{0.5f};  // half extents along those axes

    Aabb Bounds() const;
    // The transpose's product written as dot products (the same sums, without the copy).
    glm::vec3 ToLocal(const glm::vec3& world) const {
        const glm::vec3 v = world - center;
        return {glm::dot(axes[0], v), glm::dot(axes[1], v), glm::dot(axes[2], v)};
    }
    glm::vec3 ToWorld(const glm::vec3& local) const { return center + axes * local; }
};

// A box with its world bounds, as the mover collects the solids around it.
struct BoundedObb {
    Obb box;
    Aabb bounds;
};

struct Capsule {
    glm::vec3 a{0.0f};  // centres of the two end spheres; a == b is a sphere
    glm::vec3 b{0.0f};
    float radius = 0.5f;

    Aabb Bounds() const {
        return {glm::min(a, b) - glm::vec3(radius), glm::max(a, b) + glm::vec3(radius)};
    }
};

// The box of `size` (full extents) around `center` in a node's local space, placed by the
// node's world matrix: scale stretches it, rotation turns it. A skewing matrix (non-uniform
// scale under a rotated child) is taken as if it were orthogonal.
Obb ObbFromMatrix(const glm::mat4& world, const glm::vec3& center, const glm::vec3& size);

// Closest points of the segment a..b and a box. `distSq` 0 means they intersect (then the
// points lie inside the box and are not unique).
struct SegmentBoxClosest {
    float distSq = 0.0f;
    float t = 0.0f;             // along the segment, 0..1
    glm::vec3 onSegment{0.0f};  // world
    glm::vec3 onBox{0.0f};      // world
    // The faces the box point lies on: bit 2i for -axis i, bit 2i+1 for +axis i. One bit is
    // a face contact, more an edge or a corner, none an intersection.
    unsigned faces = 0;
};
SegmentBoxClosest ClosestSegmentObb(const glm::vec3& a, const glm::vec3& b, const Obb& box);

// The shortest way out of a box for a segment that intersects it: a world direction (one of
// the box's face normals) and the distance to move along it so that the segment clears it.
struct BoxExit {
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;
};
BoxExit ShortestExitFromObb(const glm::vec3& a, const glm::vec3& b, const Obb& box);

// True when the two boxes share volume (touching faces do not count).
bool ObbOverlap(const Obb& p, const Obb& q);
bool CapsuleObbOverlap(const Capsule& c, const Obb& box);
// Does the capsule, moved by `delta` (a translation), pass through the box on its way? On
// true, `first` is the fraction of the move (0..1) at which it first overlaps.
bool SweptCapsuleObb(const Capsule& c, const glm::vec3& delta, const Obb& box, float& first);

// Ray tests. `direction` is unit length. A ray that starts inside the shape does not hit it,
// so that a ray cast from inside a body or volume finds what lies beyond it.
struct RayShapeHit {
    float distance = 0.0f;
    glm::vec3 normal{0.0f};
};
bool RayObb(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, const Obb& box,
            RayShapeHit& hit);
bool RayCapsule(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                const Capsule& capsule, RayShapeHit& hit);

// The point of segment a..b nearest to p.
glm::vec3 ClosestOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p);

}  // namespace mf
