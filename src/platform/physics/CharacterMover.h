#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/FieldList.h"
#include "platform/physics/Collider.h"

namespace mf {

// Which sides of the capsule met solid geometry in the last Move.
struct CollisionFlags {
    static constexpr int NONE = 0;
    static constexpr int SIDES = 1;
    static constexpr int ABOVE = 2;
    static constexpr int BELOW = 4;
};

// The collision-aware mover of a character: a capsule standing along the world's +y (it
// does not turn with the node). Move() displaces the node at once, sliding along solid boxes,
// climbing steps up to `stepOffset`, walking up slopes up to `slopeLimit` and sliding off
// steeper ones. The caller applies gravity: a mover only falls when it is moved down.
// Setting the node's position directly teleports it. The capsule is also a body for contact
// volumes; the path of each Move is swept for them, so a volume crossed within one step is
// still entered and left. A disabled mover (or one on an inactive node) moves freely without
// colliding.
class CharacterMover final : public Collider {
    MF_COMPONENT(CharacterMover)
public:
    // Shape, in the node's local units (radius scales with the larger of the node's x and z
    // scale, height with its y scale). Plain fields: movers are few, and the physics world
    // reads these of every mover at each step.
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;       // total, end spheres included; never less than 2 radius
    float stepOffset = 0.3f;   // the highest step it climbs
    float slopeLimit = 45.0f;  // degrees; steeper ground is a wall it slides off
    float skinWidth = 0.08f;   // how near counts as touching (isGrounded)

    // Results of the last Move.
    bool isGrounded = false;  // standing on walkable ground after the move
    int collisionFlags = CollisionFlags::NONE;
    glm::vec3 velocity{0.0f};  // the displacement actually made, per second of frame time

    static constexpr int MAX_SUBSTEPS = 64;

    static void Describe(FieldList& f);

    // Moves by `displacement` (world units) now; returns the collision flags.
    int Move(const glm::vec3& displacement);

    ColliderKind Kind() const override { return ColliderKind::MOVER; }
    ColliderShape WorldShape() const override;

protected:
    void RememberShapeFields() override;
    bool ShapeFieldsChanged() const override;

private:
    struct Dimensions {
        float radius;
        float halfSegment;  // from the capsule's centre to its end-sphere centres
        float stepOffset;
        float skin;
        float cosSlope;
    };
    struct Touch {
        glm::vec3 normal;  // from the solid towards the capsule
        float depth;       // how far the capsule is inside (negative: apart)
        int flag;          // CollisionFlags: BELOW is ground that holds the capsule up
    };

    Dimensions WorldDimensions(glm::vec3& capsuleCenter) const;
    glm::vec3 SubStep(const glm::vec3& from, const glm::vec3& delta, int& flags, bool& landed);
    bool Resolve(glm::vec3& position, int& flags) const;
    bool Penetrates(const glm::vec3& position) const;
    bool TouchesGround(const glm::vec3& position) const;
    Touch Measure(const glm::vec3& position, const BoundedObb& solid,
                  SegmentBoxClosest& closest) const;
    int FlagOf(const glm::vec3& normal) const;
    bool Walkable(const glm::vec3& normal) const;
    void Displace(const glm::vec3& worldDelta);

    // Per-move scratch, kept to avoid allocations.
    Dimensions dims_{};
    mutable float cachedSlope_ = -1.0f;
    mutable float cachedCosSlope_ = 0.0f;
    std::vector<BoundedObb> solids_;

    Ref<SceneNode> seenParent_;
    std::uint32_t seenParentPose_ = 0;
    glm::mat3 parentInverse_{1.0f};

    glm::vec3 seenCenter_{0.0f};
    float seenRadius_ = 0.5f;
    float seenHeight_ = 2.0f;
};

}  // namespace mf
