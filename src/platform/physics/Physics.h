/*
 * Gives callers static ray queries that need no PhysicsWorld in hand; the constants and default
 * arguments are taken from that class, so an omitted argument means the same through either.
 */
#pragma once

#include <glm/glm.hpp>

#include "platform/physics/PhysicsWorld.h"

namespace mf {

struct Ray;

// Ray casts in the physics world of the running engine (Engine::Current()). Without a
// physics world nothing is hit.
struct Physics {
    static constexpr int ALL_LAYERS = PhysicsWorld::ALL_LAYERS;
    // Every layer bit is set but the one of Layers::IGNORE_RAYCAST.
    static constexpr int DEFAULT_RAYCAST_LAYERS = PhysicsWorld::DEFAULT_RAYCAST_LAYERS;
    static constexpr float INFINITE_DISTANCE = PhysicsWorld::INFINITE_DISTANCE;

    static PhysicsWorld* World();

    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        RaycastHit& hit, int layerMask = DEFAULT_RAYCAST_LAYERS,
                        bool hitTriggers = true);
    static bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit,
                        int layerMask = DEFAULT_RAYCAST_LAYERS, bool hitTriggers = true);
    // Takes no trigger switch, unlike the casts above; PhysicsWorld's version lets triggers be
    // hit.
    static bool RaycastFromScreen(const Camera& camera, const glm::vec2& screenPoint,
                                  RaycastHit& hit, float maxDistance = INFINITE_DISTANCE,
                                  int layerMask = DEFAULT_RAYCAST_LAYERS);
};

}  // namespace mf
