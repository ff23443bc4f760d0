/*
 * Forwards ray queries to the current engine's physics world, looked up again on each call, and
 * reports a miss when there is none.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Engine.h"
#include "platform/looks/Camera.h"

namespace mf {

PhysicsWorld* Physics::World() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->GetSystem<PhysicsWorld>() : nullptr;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      RaycastHit& hit, int layerMask, bool hitTriggers) {
    PhysicsWorld* world = World();
    if (!world) {
        // Clears what an earlier query left in hit, so a caller reusing it does not read an old
        // result.
        hit = RaycastHit{};
        return false;
    }
    return world->Raycast(origin, direction, maxDistance, hit, layerMask, hitTriggers);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, int layerMask,
                      bool hitTriggers) {
    // The overload above also covers the case of no world.
    return Raycast(ray.origin, ray.direction, maxDistance, hit, layerMask, hitTriggers);
}

bool Physics::RaycastFromScreen(const Camera& camera, const glm::vec2& screenPoint, RaycastHit& hit,
                                float maxDistance, int layerMask) {
    PhysicsWorld* world = World();
    // Without a world, the camera and screen point go unused.
    if (!world) {
        hit = RaycastHit{};
        return false;
    }
    return world->RaycastFromScreen(camera, screenPoint, hit, maxDistance, layerMask);
}

}  // namespace mf
