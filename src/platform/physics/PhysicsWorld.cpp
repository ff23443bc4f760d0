#include "platform/physics/PhysicsWorld.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"

namespace mf {

PhysicsWorld::PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Install(Engine& engine) {
    if (PhysicsWorld* existing = engine.GetSystem<PhysicsWorld>()) return *existing;
    return engine.AddSystem(std::make_unique<PhysicsWorld>());
}

PhysicsWorld::~PhysicsWorld() {
    // Normally every collider has left through OnDisable by now; any that has not must not
    // call back into a freed world.
    for (Proxy& p : proxies_)
        if (p.collider) p.collider->world_ = nullptr;
}

// --- registration ------------------------------------------------------------------------

void PhysicsWorld::Register(Collider& collider) {
    if (collider.world_) return;
    std::uint32_t id;
    if (!freeProxies_.empty()) {
        id = freeProxies_.back();
        freeProxies_.pop_back();
    } else {
        id = std::uint32_t(proxies_.size());
        proxies_.emplace_back();
    }
    Proxy& p = proxies_[id];
    p = Proxy{};
    p.collider = &collider;
    p.box = dynamic_cast<const BoxCollider*>(&collider);
    p.node = &collider.Node();
    p.kind = collider.Kind();
    p.fresh = true;
    RefreshShape(p);
    GridOf(p.kind).Insert(id, p.bounds);
    fresh_.push_back(id);
    collider.world_ = this;
    collider.proxy_ = id;
}

void PhysicsWorld::Unregister(Collider& collider) {
    if (collider.world_ != this) return;
    const std::uint32_t id = collider.proxy_;
    GridOf(proxies_[id].kind).Remove(id);
    for (std::size_t i = 0; i < pairs_.size();) {
        const Pair& pair = pairs_[i];
        if (pair.a == id || pair.b == id) {
            if (!unloading_)
                pendingExits_.push_back(
                    {Phase::EXIT, 0, KeyOf(pair.a, pair.b), pair.serial, pair.ca, pair.cb});
            RemovePairAt(i);
        } else {
            ++i;
        }
    }
    proxies_[id] = Proxy{};
    freeProxies_.push_back(id);
    ++unregisters_;
    collider.world_ = nullptr;
    collider.proxy_ = 0;
    if (!delivering_) DeliverPendingExits();
}

// The collider's node may be going inactive (then only the other side hears of it) or only
// the collider was disabled (then the rest of its node hears too).
void PhysicsWorld::DeliverPendingExits() {
    const bool outer = !delivering_;
    delivering_ = true;
    for (std::size_t i = 0; i < pendingExits_.size(); ++i) {
        const Event e = pendingExits_[i];  // a copy: handlers may add more exits
        Dispatch(e);
    }
    pendingExits_.clear();
    if (outer) delivering_ = false;
}

Aabb PhysicsWorld::BoundsOf(const Collider& collider) const {
    if (collider.world_ != this) return collider.WorldShape().Bounds();
    return proxies_[collider.proxy_].bounds;
}

void PhysicsWorld::RefreshShape(Proxy& p) {
    p.shape = p.collider->WorldShape();
    p.bounds = p.shape.Bounds();
    p.poseVersion = p.node->PoseVersion();
    p.collider->RememberShapeFields();
}

const ColliderShape& PhysicsWorld::QueryShape(Proxy& p, ColliderShape& scratch) {
    const bool fieldsChanged = p.collider->ShapeFieldsChanged();
    if (!fieldsChanged && p.node->PoseVersion() == p.poseVersion) return p.shape;
    if (fieldsChanged && p.collider->Kind() != p.kind) {
        // The step re-registers it under its new kind; until then it keeps its old one.
        scratch = p.collider->WorldShape();
        return scratch;
    }
    RefreshShape(p);
    p.refreshedOutside = true;
    return p.shape;
}

// --- the step ---------------------------------------------------------------------------------

void PhysicsWorld::FixedStep(float) {
    ++steps_;
    moved_.clear();
    kindChanged_.clear();

    // What moved. Every proxy is looked at, but a static one costs two reads: its node's pose
    // version and its collider's fields.
    const std::uint32_t count = std::uint32_t(proxies_.size());
    for (std::uint32_t id = 0; id < count; ++id) {
        Proxy& p = proxies_[id];
        if (!p.collider) continue;
        const bool fieldsChanged =
            p.box ? p.box->BoxFieldsChanged() : p.collider->ShapeFieldsChanged();
        if (fieldsChanged && p.collider->Kind() != p.kind) {
            kindChanged_.push_back(id);
            continue;
        }
        bool moved = p.fresh;
        if (fieldsChanged || p.node->PoseVersion() != p.poseVersion) {
            RefreshShape(p);
            GridOf(p.kind).Update(id, p.bounds);
            moved = true;
        } else if (p.refreshedOutside) {
            GridOf(p.kind).Update(id, p.bounds);
            moved = true;
        }
        // Being placed right after enabling is not motion; a solid box moved later is.
        if (moved && !p.fresh && p.kind == ColliderKind::SOLID) p.moving = true;
        if (moved) {
            p.movedStep = steps_;
            moved_.push_back(id);
        }
        p.fresh = false;
        p.refreshedOutside = false;
    }
    fresh_.clear();
    // A trigger that became solid (or back) is a new collider: its old contacts end.
    for (std::uint32_t id : kindChanged_) {
        Ref<Collider> collider = proxies_[id].collider;
        if (collider) Unregister(*collider);
        if (!collider || !collider->IsActiveAndEnabled() || collider->world_) continue;
        Register(*collider);
        Proxy& p = proxies_[collider->proxy_];
        p.fresh = false;
        p.movedStep = steps_;
        moved_.push_back(collider->proxy_);
    }

    // Contacts that were there: still there, or ended.
    stays_.clear();
    for (std::size_t i = 0; i < pairs_.size();) {
        const Pair& pair = pairs_[i];
        const Proxy& a = proxies_[pair.a];
        const Proxy& b = proxies_[pair.b];
        if ((a.movedStep == steps_ || b.movedStep == steps_) && !Overlap(a, b)) {
            events_.push_back(
                {Phase::EXIT, 0, KeyOf(pair.a, pair.b), pair.serial, pair.ca, pair.cb});
            RemovePairAt(i);  // brings the last pair here, so look at index i again
            continue;
        }
        stays_.push_back({std::uint32_t(i), pair.serial, KeyOf(pair.a, pair.b)});
        ++i;
    }
    // New contacts of what moved.
    for (std::uint32_t id : moved_)
        if (proxies_[id].collider) FindNewContacts(id);

    // Callbacks may enable, disable and move colliders; events carry handles and the pair's
    // serial so that nothing stale is delivered.
    std::vector<Event> events;
    events.swap(events_);
    delivering_ = true;
    for (Phase phase : {Phase::EXIT, Phase::ENTER})
        for (const Event& e : events) {
            if (e.phase != phase) continue;
            Dispatch(e);
            if (!pendingExits_.empty()) DeliverPendingExits();
        }
    for (const Stay& stay : stays_) {
        DispatchCurrent(Phase::STAY, stay.index, stay.serial, stay.key);
        if (!pendingExits_.empty()) DeliverPendingExits();
    }
    delivering_ = false;
    events.clear();
    if (events_.empty()) events_.swap(events);
}

bool PhysicsWorld::CanPair(const Proxy& p, const Proxy& q) const {
    if (p.node == q.node) return false;
    const bool pt = p.kind == ColliderKind::TRIGGER;
    const bool qt = q.kind == ColliderKind::TRIGGER;
    if (!pt && !qt) return false;
    const Proxy& other = pt ? q : p;
    return other.kind != ColliderKind::SOLID || other.moving;
}

bool PhysicsWorld::Overlap(const Proxy& p, const Proxy& q) const {
    if (!p.bounds.Overlaps(q.bounds)) return false;
    if (p.shape.isCapsule && q.shape.isCapsule) return false;
    if (p.shape.isCapsule) return CapsuleObbOverlap(p.shape.capsule, q.shape.box);
    if (q.shape.isCapsule) return CapsuleObbOverlap(q.shape.capsule, p.shape.box);
    return ObbOverlap(p.shape.box, q.shape.box);
}

void PhysicsWorld::FindNewContacts(std::uint32_t id) {
    const Proxy& p = proxies_[id];
    if (p.kind == ColliderKind::SOLID && !p.moving) return;
    auto visit = [&](std::uint32_t other) {
        if (other == id) return;
        const Proxy& q = proxies_[other];
        if (!q.collider || !CanPair(p, q)) return;
        if (pairIndex_.count(KeyOf(id, other))) return;
        if (Overlap(p, q)) AddPair(id, other);
    };
    GridOf(ColliderKind::TRIGGER).Query(p.bounds, visit);
    if (p.kind == ColliderKind::TRIGGER) {
        GridOf(ColliderKind::MOVER).Query(p.bounds, visit);
        GridOf(ColliderKind::SOLID).Query(p.bounds, visit);
    }
}

void PhysicsWorld::AddPair(std::uint32_t a, std::uint32_t b) {
    Pair pair{a, b, proxies_[a].collider, proxies_[b].collider, nextSerial_++};
    const std::uint64_t key = KeyOf(a, b);
    pairIndex_[key] = std::uint32_t(pairs_.size());
    events_.push_back(
        {Phase::ENTER, std::uint32_t(pairs_.size()), key, pair.serial, pair.ca, pair.cb});
    pairs_.push_back(std::move(pair));
}

void PhysicsWorld::RemovePairAt(std::size_t index) {
    pairIndex_.erase(KeyOf(pairs_[index].a, pairs_[index].b));
    if (index + 1 != pairs_.size()) {
        pairs_[index] = std::move(pairs_.back());
        pairIndex_[KeyOf(pairs_[index].a, pairs_[index].b)] = std::uint32_t(index);
    }
    pairs_.pop_back();
}

// --- delivery ----------------------------------------------------------------------------------

const PhysicsWorld::Pair* PhysicsWorld::CurrentPair(std::uint32_t index, std::uint32_t serial,
                                                    std::uint64_t key) const {
    if (index < pairs_.size() && pairs_[index].serial == serial) return &pairs_[index];
    auto it = pairIndex_.find(key);
    if (it == pairIndex_.end() || pairs_[it->second].serial != serial) return nullptr;
    return &pairs_[it->second];
}

void PhysicsWorld::Dispatch(const Event& e) {
    if (e.phase != Phase::EXIT) {
        DispatchCurrent(e.phase, e.index, e.serial, e.key);
        return;
    }
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b) return;
    DeliverTo(a->Node(), *b, e.phase, false);
    a = e.a.get();
    b = e.b.get();
    if (!a || !b) return;
    DeliverTo(b->Node(), *a, e.phase, false);
}

// An enter or stay whose contact ended before its turn is dropped; once begun, a delivery
// reaches both sides even if a handler ends the contact (its exit follows).
void PhysicsWorld::DispatchCurrent(Phase phase, std::uint32_t index, std::uint32_t serial,
                                   std::uint64_t key) {
    const Pair* pair = CurrentPair(index, serial, key);
    if (!pair) return;
    const Ref<Collider> ra = pair->ca, rb = pair->cb;
    Collider* a = proxies_[pair->a].collider;  // registered, so alive
    Collider* b = proxies_[pair->b].collider;
    const std::uint64_t before = unregisters_;
    DeliverTo(a->Node(), *b, phase, true);
    bool alive = true;
    if (unregisters_ != before) {
        a = ra.get();
        b = rb.get();
        if (!a || !b) return;
        alive = false;
    }
    DeliverTo(b->Node(), *a, phase, alive);
}

// Handlers may add components (the list may grow and move) or, by loading a scene, free both
// nodes: the list is indexed afresh for each call, and handles are checked once anything has
// left the world.
void PhysicsWorld::DeliverTo(SceneNode& node, Collider& other, Phase phase, bool othersAlive) {
    if (!node.ActiveInHierarchy()) return;
    const Ref<SceneNode> nodeRef(&node);
    const Ref<Collider> otherRef(&other);
    for (std::size_t i = 0; i < node.Components().size(); ++i) {
        Component* c = node.Components()[i].get();
        if (const ComponentType* type = c->Type()) {
            const bool listens = phase == Phase::ENTER  ? type->hasContactEnter
                                 : phase == Phase::STAY ? type->hasContactStay
                                                        : type->hasContactExit;
            if (!listens) continue;
        }
        if (!c->IsActiveAndEnabled()) continue;
        const std::uint64_t before = unregisters_;
        switch (phase) {
            case Phase::ENTER:
                c->OnContactEnter(other);
                break;
            case Phase::STAY:
                c->OnContactStay(other);
                break;
            case Phase::EXIT:
                c->OnContactExit(other);
                break;
        }
        if (!othersAlive || unregisters_ != before) {
            othersAlive = false;
            if (!nodeRef || !otherRef) return;
        }
        if (!node.ActiveInHierarchy()) return;
    }
}

}  // namespace mf
