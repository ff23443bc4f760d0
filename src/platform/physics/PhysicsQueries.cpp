// Ray casts and the solid-geometry query of the mover.
#include <cmath>

#include "platform/looks/Camera.h"
#include "platform/physics/PhysicsWorld.h"

namespace mf {

// Nearest hit wins: each candidate is tested only up to `limit`, which shrinks with every accepted
// hit. `hit` is reset first, so a miss leaves it empty.
bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit& hit, int layerMask, bool hitTriggers) {
    hit = RaycastHit{};
    const float length = glm::length(direction);
    // The comparisons are negated so that NaN fails them too; an infinite `maxDistance` passes.
    // One NaN or infinite coordinate makes the origin's sum non-finite.
    if (!(length > 1e-12f) || !std::isfinite(length) || !(maxDistance > 0.0f) ||
        !std::isfinite(origin.x + origin.y + origin.z))
        return false;
    const glm::vec3 dir = direction / length;

    float limit = maxDistance;
    // Wider than a proxy id, so -1 can mean "nothing hit" without clashing with an id.
    std::int64_t bestId = -1;
    RayShapeHit best;
    ColliderShape scratch;
    // A new stamp lets TakeVisit accept each proxy once, though it may turn up in moved_, fresh_
    // and a grid.
    ++queryStamp_;
    auto visit = [&](std::uint32_t id) {
        Proxy& p = proxies_[id];
        if (!p.collider || !TakeVisit(p)) return;
        if (!hitTriggers && p.collider->Kind() == ColliderKind::TRIGGER) return;
        const int layer = p.node->Layer();
        // The range is checked first because shifting by 32 or more is undefined. Mask 5 (bits 0
        // and 2) lets layer 2 through and drops layer 1.
        if (layer < 0 || layer > 31 || !((unsigned(layerMask) >> layer) & 1u)) return;
        const ColliderShape& shape = QueryShape(p, scratch);
        RayShapeHit h;
        const bool found = shape.isCapsule ? RayCapsule(origin, dir, limit, shape.capsule, h)
                                           : RayObb(origin, dir, limit, shape.box, h);
        if (found && h.distance <= limit) {
            limit = h.distance;
            best = h;
            bestId = id;
        }
    };
    // What moved in the last step may have moved on since, and what was enabled since may
    // have been placed or sized after its grid entry was made: look at them where they are.
    for (std::size_t i = 0; i < moved_.size(); ++i) visit(moved_[i]);
    for (std::size_t i = 0; i < fresh_.size(); ++i) visit(fresh_[i]);
    for (ColliderKind kind : {ColliderKind::SOLID, ColliderKind::TRIGGER, ColliderKind::MOVER}) {
        if (!hitTriggers && kind == ColliderKind::TRIGGER) continue;
        GridOf(kind).Traverse(origin, dir, limit, visit);
    }
    if (bestId < 0) return false;
    const Proxy& p = proxies_[std::size_t(bestId)];
    hit.collider = p.collider;
    hit.node = p.node;
    hit.distance = best.distance;
    // `dir` has unit length, so distances are in world units whatever the length of `direction`:
    // (0, 0, 2) meeting a surface 3 away gives 3.
    hit.point = origin + dir * best.distance;
    hit.normal = best.normal;
    return true;
}

bool PhysicsWorld::RaycastFromScreen(const Camera& camera, const glm::vec2& screenPoint,
                                     RaycastHit& hit, float maxDistance, int layerMask) {
    const Ray ray = camera.ScreenPointToRay(screenPoint);
    return Raycast(ray.origin, ray.direction, maxDistance, hit, layerMask, true);
}

void PhysicsWorld::CollectSolids(const Aabb& bounds, const SceneNode* skip,
                                 std::vector<BoundedObb>& out) {
    out.clear();
    ColliderShape scratch;
    ++queryStamp_;
    auto visit = [&](std::uint32_t id) {
        Proxy& p = proxies_[id];
        if (!p.collider || p.node == skip || !TakeVisit(p)) return;
        const ColliderShape& shape = QueryShape(p, scratch);
        // Asks the collider for its kind now: one switched from solid to trigger stays in the
        // solid grid until the step.
        if (shape.isCapsule || p.collider->Kind() != ColliderKind::SOLID) return;
        // The cached shape comes with its bounds; only a stand-in needs them worked out.
        const Aabb box = &shape == &p.shape ? p.bounds : shape.box.Bounds();
        // Needed because the two lists are not narrowed by place, and a grid entry may be older
        // than the shape.
        if (box.Overlaps(bounds)) out.push_back({shape.box, box});
    };
    for (const std::vector<std::uint32_t>* list : {&movedSolids_, &freshSolids_})
        for (std::size_t i = 0; i < list->size(); ++i) {
            const std::uint32_t id = (*list)[i];
            // An id in these lists can outlive its collider: the slot may be free by now, or
            // reused by one of another kind.
            if (proxies_[id].collider && proxies_[id].kind == ColliderKind::SOLID) visit(id);
        }
    GridOf(ColliderKind::SOLID).Query(bounds, visit);
}

}  // namespace mf
