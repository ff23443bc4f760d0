/*
 * Hands out places by x position, each wall giving its own once and then trying its sides, and
 * plays the wall's hit and break effects. MakeUnavailable takes the wall's own place without
 * asking for a position.
 */
#include "race/Wall.h"

#include "platform/core/FieldList.h"
#include "platform/core/SceneNode.h"
#include "platform/looks/ParticleEffect.h"

namespace mf {

void Wall::Describe(FieldList& f) {
    f.Field("effectHitR", &Wall::effectHitR)
        .Field("effectHitL", &Wall::effectHitL)
        .Field("effectDestroyed", &Wall::effectDestroyed)
        .Field("available", &Wall::available)
        .Field("sides", &Wall::sides);
    f.Method("MakeUnavailable", &Wall::MakeUnavailable)
        .Method("PlayEffectHitR", &Wall::PlayEffectHitR)
        .Method("PlayEffectHitL", &Wall::PlayEffectHitL)
        .Method("PlayEffectDestroyed", &Wall::PlayEffectDestroyed);
}

float Wall::GetAvailablePlace() {
    if (available) {
        available = false;
        return Node().Position().x;
    }
    // Sides are tried in list order; when none is free, the wall's own x is returned again.
    for (const Ref<SceneNode>& side : sides) {
        SceneNode* node = side.get();
        if (!node) continue;
        Wall* wall = node->GetComponentInChildren<Wall>(true);
        // A side with no Wall has no flag to take, so it can be given repeatedly.
        if (!wall) return node->Position().x;
        if (wall->available) {
            wall->available = false;
            return node->Position().x;
        }
    }
    return Node().Position().x;
}

void Wall::MakeUnavailable() {
    available = false;
}

void Wall::PlayEffectHitR() {
    if (ParticleEffect* e = effectHitR.get()) e->Play();
}

void Wall::PlayEffectHitL() {
    if (ParticleEffect* e = effectHitL.get()) e->Play();
}

void Wall::PlayEffectDestroyed() {
    ParticleEffect* e = effectDestroyed.get();
    if (!e) return;
    // Detaches the effect's parent, so the effect no longer depends on the nodes above it.
    if (SceneNode* holder = e->Node().Parent()) holder->SetParent(nullptr, true);
    e->Play();
}

}  // namespace mf
