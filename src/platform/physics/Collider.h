#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/Shapes.h"

namespace mf {

class PhysicsWorld;

// What a collider is to the physics world.
enum class ColliderKind : std::uint8_t {
    SOLID,    // blocks movers; takes part in contacts once the logic moves it
    TRIGGER,  // a contact volume: reports enter, stay and exit, blocks nothing
    MOVER,    // a character mover's capsule: collides by itself, a body for contacts
};

// The world shape of a collider, as the physics world caches it.
struct ColliderShape {
    bool isCapsule = false;
    Obb box;
    Capsule capsule;
    Aabb Bounds() const { return isCapsule ? capsule.Bounds() : box.Bounds(); }
};

// Base of every collider component. An enabled collider on an active node is registered in
// the physics world of the running engine; disabling it (or its node) unregisters it and ends
// its contacts. Collider& in OnContactEnter/Stay/Exit is the other side of the contact.
class Collider : public Component {
    MF_COMPONENT(Collider)
public:
    // The collider that `c` is, or null.
    static Collider* Of(Component& c);
    static const Collider* Of(const Component& c) { return Of(const_cast<Component&>(c)); }

    virtual ColliderKind Kind() const = 0;
    bool IsTrigger() const { return Kind() == ColliderKind::TRIGGER; }

    // The shape now, from the node's current world pose and the collider's fields.
    virtual ColliderShape WorldShape() const = 0;
    // The world bounds of the shape as the physics world last saw it.
    Aabb Bounds() const;

    // Registration follows the component's enabled state; subclasses do not override these.
    void OnEnable() final;
    void OnDisable() final;
    // An animation track wrote a shape field.
    void OnFieldsWritten() final { ShapeEdited(); }

protected:
    PhysicsWorld* World() const { return world_; }

    // Tells the physics world that the shape fields may have changed, for its next step; a
    // subclass whose shape fields have setters calls it from them. The world looks at what
    // moved, not at every collider, so an edit it is not told of is not seen until the node
    // moves (movers are the exception: their fields are read every step).
    void ShapeEdited();
    // The physics world calls these when it takes a fresh snapshot of the shape, and when it
    // was told of an edit: a subclass remembers the fields it read, so that an edit that left
    // them as they were (an animation holding a value) is not taken for a change.
    virtual void RememberShapeFields() = 0;
    virtual bool ShapeFieldsChanged() const = 0;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    std::uint32_t proxy_ = 0;
};

inline Collider* Collider::Of(Component& c) {
    // A component added without a registered type is asked the slow way.
    if (const ComponentType* type = c.Type())
        return type->isCollider ? static_cast<Collider*>(&c) : nullptr;
    return dynamic_cast<Collider*>(&c);
}

}  // namespace mf
