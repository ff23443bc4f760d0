#include "platform/physics/CharacterMover.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneNode.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"

namespace mf {
namespace {

// Normals with |y| below this are walls, whatever the slope limit.
constexpr float NORMAL_EPS = 0.01f;
// Overlaps shallower than this are contact, not penetration.
constexpr float PENETRATION_EPS = 1e-5f;
constexpr int RESOLVE_ITERATIONS = 4;
constexpr float MIN_RADIUS = 1e-3f;
// Tolerance on the step height, so that the seam between two floor pieces at the same
// height is always ground.
constexpr float STEP_EPS = 1e-3f;

// An edge or a corner: more than one face bit (std::popcount is a library call on our
// baseline x86-64).
bool OnEdge(unsigned faces) {
    return (faces & (faces - 1)) != 0;
}

bool NearBox(const glm::vec3& p, float halfSegment, float reach, const Aabb& box) {
    return p.x - reach <= box.max.x && p.x + reach >= box.min.x &&
           p.y - halfSegment - reach <= box.max.y && p.y + halfSegment + reach >= box.min.y &&
           p.z - reach <= box.max.z && p.z + reach >= box.min.z;
}

}  // namespace

void CharacterMover::Describe(FieldList& f) {
    f.Field("center", &CharacterMover::center)
        .Field("radius", &CharacterMover::radius)
        .Field("height", &CharacterMover::height)
        .Field("stepOffset", &CharacterMover::stepOffset)
        .Field("slopeLimit", &CharacterMover::slopeLimit)
        .Field("skinWidth", &CharacterMover::skinWidth);
}

CharacterMover::Dimensions CharacterMover::WorldDimensions(glm::vec3& capsuleCenter) const {
    const glm::mat4& m = Node().WorldMatrix();
    capsuleCenter = glm::vec3(m * glm::vec4(center, 1.0f));
    const float sx = glm::length(glm::vec3(m[0]));
    const float sy = glm::length(glm::vec3(m[1]));
    const float sz = glm::length(glm::vec3(m[2]));
    Dimensions d;
    // A node scaled to nothing (a racer shrinking into a portal) keeps a tiny capsule.
    d.radius = std::max(std::abs(radius) * std::max(sx, sz), MIN_RADIUS);
    const float half = std::max(std::abs(height) * sy * 0.5f, d.radius);
    d.halfSegment = half - d.radius;
    d.stepOffset = std::max(0.0f, stepOffset * sy);
    d.skin = std::max(0.0f, skinWidth * std::max(sx, sz));
    if (slopeLimit != cachedSlope_) {
        cachedSlope_ = slopeLimit;
        cachedCosSlope_ = std::cos(glm::radians(std::clamp(slopeLimit, 0.0f, 90.0f)));
    }
    d.cosSlope = cachedCosSlope_;
    return d;
}

ColliderShape CharacterMover::WorldShape() const {
    glm::vec3 c;
    const Dimensions d = WorldDimensions(c);
    ColliderShape shape;
    shape.isCapsule = true;
    shape.capsule.a = c - glm::vec3(0.0f, d.halfSegment, 0.0f);
    shape.capsule.b = c + glm::vec3(0.0f, d.halfSegment, 0.0f);
    shape.capsule.radius = d.radius;
    return shape;
}

void CharacterMover::RememberShapeFields() {
    seenCenter_ = center;
    seenRadius_ = radius;
    seenHeight_ = height;
}

bool CharacterMover::ShapeFieldsChanged() const {
    return center != seenCenter_ || radius != seenRadius_ || height != seenHeight_;
}

bool CharacterMover::Walkable(const glm::vec3& n) const {
    return n.y > NORMAL_EPS && n.y >= dims_.cosSlope;
}

int CharacterMover::FlagOf(const glm::vec3& n) const {
    if (Walkable(n)) return CollisionFlags::BELOW;
    if (n.y < -NORMAL_EPS) return CollisionFlags::ABOVE;
    return CollisionFlags::SIDES;
}

int CharacterMover::Move(const glm::vec3& displacement) {
    SceneNode& node = Node();
    const float dt = Time::deltaTime;
    if (!std::isfinite(displacement.x) || !std::isfinite(displacement.y) ||
        !std::isfinite(displacement.z)) {
        // A broken move (a division by zero upstream) must not fling the character away.
        velocity = glm::vec3(0.0f);
        collisionFlags = CollisionFlags::NONE;
        return collisionFlags;
    }
    if (!World()) {
        node.SetPosition(node.Position() + displacement);
        isGrounded = false;
        collisionFlags = CollisionFlags::NONE;
        velocity = dt > 0.0f ? displacement / dt : glm::vec3(0.0f);
        return collisionFlags;
    }

    glm::vec3 start;
    dims_ = WorldDimensions(start);
    const glm::vec3 reach(dims_.radius, dims_.halfSegment + dims_.radius, dims_.radius);
    Aabb around{glm::min(start, start + displacement) - reach,
                glm::max(start, start + displacement) + reach};
    around = around.Expanded(dims_.stepOffset + dims_.skin + 0.01f);
    World()->CollectSolids(around, &node, solids_);

    glm::vec3 c = start;
    int flags = CollisionFlags::NONE;
    if (solids_.empty()) {
        c += displacement;
        isGrounded = false;
    } else {
        // Steps of at most half the radius: the capsule's axis never crosses a face between
        // two resolutions, so thin walls hold and pushes go the right way.
        const float length = glm::length(displacement);
        const int steps =
            std::clamp(int(std::ceil(length / (0.5f * dims_.radius))), 1, MAX_SUBSTEPS);
        const glm::vec3 delta = displacement / float(steps);
        bool landed = false;
        for (int i = 0; i < steps; ++i) c = SubStep(c, delta, flags, landed);
        // Pushed up by ground in the last step: it stands on it now.
        isGrounded = landed || TouchesGround(c);
    }
    if (isGrounded) flags |= CollisionFlags::BELOW;
    collisionFlags = flags;
    const glm::vec3 moved = c - start;
    if (moved != glm::vec3(0.0f)) {
        Capsule from;
        from.a = start - glm::vec3(0.0f, dims_.halfSegment, 0.0f);
        from.b = start + glm::vec3(0.0f, dims_.halfSegment, 0.0f);
        from.radius = dims_.radius;
        World()->NoteSweep(*this, from, moved);
        Displace(moved);
    }
    velocity = dt > 0.0f ? moved / dt : glm::vec3(0.0f);
    return flags;
}

// A world displacement made local through the parent's inverse, which is worked out again
// only when the parent's pose changed.
void CharacterMover::Displace(const glm::vec3& worldDelta) {
    SceneNode& node = Node();
    SceneNode* parent = node.Parent();
    if (!parent) {
        node.SetLocalPosition(node.LocalPosition() + worldDelta);
        return;
    }
    if (seenParent_.get() != parent || parent->PoseVersion() != seenParentPose_) {
        const glm::mat3 linear(parent->WorldMatrix());
        const float det = glm::determinant(linear);
        parentInverse_ = std::abs(det) > 1e-12f ? glm::inverse(linear) : glm::mat3(0.0f);
        seenParent_ = parent;
        seenParentPose_ = parent->PoseVersion();
    }
    // A parent scaled to nothing leaves no way to move its child in the world.
    node.SetLocalPosition(node.LocalPosition() + parentInverse_ * worldDelta);
}

glm::vec3 CharacterMover::SubStep(const glm::vec3& from, const glm::vec3& delta, int& flags,
                                  bool& landed) {
    glm::vec3 p = from + delta;
    int found = CollisionFlags::NONE;
    if (Resolve(p, found) || !Penetrates(p)) {
        flags |= found;
        landed = (found & CollisionFlags::BELOW) != 0;
        return p;
    }
    landed = false;
    // Wedged (a step under a low beam, a gap too narrow): give up the sideways part.
    flags |= found | CollisionFlags::SIDES;
    p = from + glm::vec3(0.0f, delta.y, 0.0f);
    found = CollisionFlags::NONE;
    const bool settled = Resolve(p, found) || !Penetrates(p);
    flags |= found;
    return settled ? p : from;
}

// How the capsule at `position` meets one solid. The edge of a box's walkable top is ground
// when it is no higher above the capsule's foot than the step height (a step or the seam
// between two floor pieces), and a wall when it is higher, whatever the round bottom of the
// capsule makes of its normal.
CharacterMover::Touch CharacterMover::Measure(const glm::vec3& position, const BoundedObb& solid,
                                              SegmentBoxClosest& q) const {
    const float r = dims_.radius;
    const glm::vec3 up(0.0f, dims_.halfSegment, 0.0f);
    const glm::vec3 a = position - up, b = position + up;
    q = ClosestSegmentObb(a, b, solid.box);
    Touch t;
    if (q.distSq > 1e-12f) {
        const float dist = std::sqrt(q.distSq);
        t.normal = (q.onSegment - q.onBox) / dist;
        t.depth = r - dist;
    } else {
        // The axis itself is inside (a box moved into the capsule, or a teleport).
        const BoxExit exit = ShortestExitFromObb(a, b, solid.box);
        t.normal = exit.normal;
        t.depth = exit.distance + r;
        q.faces = 0;
    }
    t.flag = FlagOf(t.normal);
    if (OnEdge(q.faces)) {
        bool top = false;
        for (int i = 0; i < 6; ++i)
            if ((q.faces >> i) & 1u)
                top = top || Walkable(solid.box.axes[i / 2] * (i % 2 ? 1.0f : -1.0f));
        if (top) {
            const float foot = position.y - dims_.halfSegment - r;
            if (q.onBox.y - foot <= dims_.stepOffset + STEP_EPS)
                t.flag = CollisionFlags::BELOW;
            else if (t.flag == CollisionFlags::BELOW)
                t.flag = CollisionFlags::SIDES;
        }
    }
    return t;
}

// Pushes the capsule out of every solid it overlaps; true when nothing overlaps any more.
// Ground pushes straight up, so that standing on a slope does not slide and a step edge
// lifts the capsule onto the step; walls and steep ground push sideways only, so that
// walking into them never lifts the character up them.
bool CharacterMover::Resolve(glm::vec3& position, int& flags) const {
    const float r = dims_.radius;
    for (int iteration = 0; iteration < RESOLVE_ITERATIONS; ++iteration) {
        bool pushed = false;
        int near = 0;
        bool onFace = false;
        for (const BoundedObb& solid : solids_) {
            if (!NearBox(position, dims_.halfSegment, r, solid.bounds)) continue;
            ++near;
            SegmentBoxClosest q;
            const Touch t = Measure(position, solid, q);
            if (t.depth <= PENETRATION_EPS) continue;
            onFace = !OnEdge(q.faces);
            glm::vec3 push;
            if (t.flag == CollisionFlags::BELOW) {
                float lift = t.normal.y > NORMAL_EPS ? t.depth / t.normal.y : t.depth;
                if (OnEdge(q.faces)) {
                    // Resting on an edge: rise until the sphere just clears that point.
                    const glm::vec3 gap = q.onSegment - q.onBox;
                    const float across = gap.x * gap.x + gap.z * gap.z;
                    if (across < r * r)
                        lift = q.onBox.y + std::sqrt(r * r - across) - q.onSegment.y;
                }
                push = glm::vec3(0.0f, std::max(lift, t.depth), 0.0f);
            } else if (t.flag == CollisionFlags::ABOVE) {
                push = t.normal * t.depth;
            } else {
                const float across = std::sqrt(t.normal.x * t.normal.x + t.normal.z * t.normal.z);
                push = across > 1e-4f
                           ? glm::vec3(t.normal.x, 0.0f, t.normal.z) * (t.depth / (across * across))
                           : t.normal * t.depth;
            }
            position += push;
            pushed = true;
            flags |= t.flag;
        }
        // Out of a single face of the only solid around: exactly clear of it now.
        if (!pushed || (near == 1 && onFace)) return true;
    }
    return false;
}

bool CharacterMover::Penetrates(const glm::vec3& position) const {
    for (const BoundedObb& solid : solids_) {
        if (!NearBox(position, dims_.halfSegment, dims_.radius, solid.bounds)) continue;
        SegmentBoxClosest q;
        if (Measure(position, solid, q).depth > 1e-3f) return true;
    }
    return false;
}

bool CharacterMover::TouchesGround(const glm::vec3& position) const {
    const float reach = dims_.radius + dims_.skin;
    for (const BoundedObb& solid : solids_) {
        if (!NearBox(position, dims_.halfSegment, reach, solid.bounds)) continue;
        SegmentBoxClosest q;
        const Touch t = Measure(position, solid, q);
        if (t.depth > -dims_.skin && t.flag == CollisionFlags::BELOW) return true;
    }
    return false;
}

}  // namespace mf
