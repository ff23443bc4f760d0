/*
 * Connects a collider to the physics world: registration, edit notices and bounds.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace mf {

void Collider::OnEnable() {
    if (PhysicsWorld* world = Engine::Current().GetSystem<PhysicsWorld>()) world->Register(*this);
}

void Collider::OnDisable() {
    if (world_) world_->Unregister(*this);
}

void Collider::ShapeEdited() {
    if (world_) world_->NoteShapeEdit(*this);
}

Aabb Collider::Bounds() const {
    // With no world to ask, the bounds come from the current pose and fields.
    return world_ ? world_->BoundsOf(*this) : WorldShape().Bounds();
}

}  // namespace mf
