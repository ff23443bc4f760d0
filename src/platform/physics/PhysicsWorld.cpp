#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"

namespace mf {

PhysicsWorld::PhysicsWorld(Engine& engine) : movedNodes_(&engine.AddMovedNodeList()) {}

PhysicsWorld& PhysicsWorld::Install(Engine& engine) {
    if (PhysicsWorld* existing = engine.GetSystem<PhysicsWorld>()) return *existing;
    return engine.AddSystem(std::make_unique<PhysicsWorld>(engine));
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
    p.node = &collider.Node();
    p.kind = collider.Kind();
    p.fresh = true;
    p.serial = nextProxySerial_++;
    RefreshShape(p);
    GridOf(p.kind).Insert(id, p.bounds);
    fresh_.push_back(id);
    if (p.kind == ColliderKind::SOLID) freshSolids_.push_back(id);
    if (p.kind == ColliderKind::MOVER) {
        p.moverSlot = std::uint32_t(movers_.size());
        movers_.push_back(id);
    }
    p.node->WatchMoves(movedNodes_->Channel(), true);
    collider.world_ = this;
    collider.proxy_ = id;
}

bool PhysicsWorld::OthersOn(const SceneNode& node, const Collider& except) const {
    for (const auto& c : node.Components())
        if (const Collider* other = Collider::Of(*c);
            other && other != &except && other->world_ == this)
            return true;
    return false;
}

// Walks only the collider's own contacts.
void PhysicsWorld::Unregister(Collider& collider) {
    if (collider.world_ != this) return;
    const std::uint32_t id = collider.proxy_;
    Proxy& gone = proxies_[id];
    GridOf(gone.kind).Remove(id);
    if (gone.kind == ColliderKind::MOVER) {
        movers_[gone.moverSlot] = movers_.back();
        proxies_[movers_.back()].moverSlot = gone.moverSlot;
        movers_.pop_back();
    }
    // A node left watched only costs reports that are ignored; a scene going away takes its
    // nodes with it.
    if (!unloading_ && !OthersOn(*gone.node, collider))
        gone.node->WatchMoves(movedNodes_->Channel(), false);
    std::vector<Event> exits;
    const std::vector<std::uint64_t> keys = proxies_[id].pairs;
    for (std::uint64_t key : keys) EndPair(key, exits);
    if (!unloading_) pendingExits_.insert(pendingExits_.end(), exits.begin(), exits.end());
    proxies_[id] = Proxy{};
    freeProxies_.push_back(id);
    ++unregisters_;
    collider.world_ = nullptr;
    collider.proxy_ = 0;
    // The end-of-frame teardown is the last moment the destroyed side exists.
    if (destroying_ && !delivering_) DeliverPendingExits();
}

// Ends a contact; its exit is owed only when its enter went out.
void PhysicsWorld::EndPair(std::uint64_t key, std::vector<Event>& exits) {
    auto it = pairIndex_.find(key);
    if (it == pairIndex_.end()) return;
    const Pair& pair = pairs_[it->second];
    if (pair.heard)
        exits.push_back({Phase::EXIT, 0, key, pair.serial, pair.ca, pair.cb, pair.heard});
    RemovePair(key);
}

void PhysicsWorld::Destroying(bool begins) {
    destroying_ = begins;
    // Exits still waiting may name colliders about to go: they are delivered while both
    // sides still exist.
    if (begins && !delivering_) DeliverPendingExits();
}

// The collider's node may be inactive (then only the other side hears of it) or only the
// collider was disabled (then the rest of its node hears too).
void PhysicsWorld::DeliverPendingExits() {
    const bool outer = !delivering_;
    delivering_ = true;
    std::vector<Event> exits;
    exits.swap(pendingExits_);
    for (const Event& e : exits) Dispatch(e);
    if (outer) delivering_ = false;
}

// Without steps (game time stopped) Moves could pile up: past a bound, a mover's later Moves
// lengthen its last path instead, as one straight line to where it is now.
void PhysicsWorld::NoteSweep(const Collider& mover, const Capsule& from, const glm::vec3& delta) {
    if (mover.world_ != this) return;
    Proxy& p = proxies_[mover.proxy_];
    if (sweeps_.size() >= MAX_SWEEPS && p.lastSweepStep == steps_ + 1) {
        Sweep& last = sweeps_[p.lastSweep];
        last.delta = from.a + delta - last.from.a;
        return;
    }
    p.lastSweep = std::uint32_t(sweeps_.size());
    p.lastSweepStep = steps_ + 1;
    sweeps_.push_back({mover.proxy_, p.serial, from, delta});
}

void PhysicsWorld::NoteShapeEdit(const Collider& collider) {
    if (collider.world_ != this) return;
    Proxy& p = proxies_[collider.proxy_];
    if (p.edited) return;
    p.edited = true;
    edited_.push_back(collider.proxy_);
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
    const bool fieldsChanged =
        (p.edited || p.kind == ColliderKind::MOVER) && p.collider->ShapeFieldsChanged();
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

// What may have moved: what was enabled since the step, the colliders on nodes reported moved,
// those told of a shape edit and the movers. A query's refresh of a shape (refreshedOutside)
// only happens to one of these. Proxy order keeps the order of contacts what it would be if
// every proxy were looked at.
void PhysicsWorld::GatherLooked() {
    looked_.clear();
    for (std::uint32_t id : fresh_) Look(id);
    movedNodes_->Drain(movedScratch_);
    for (SceneNode* node : movedScratch_)
        for (const auto& c : node->Components())
            if (Collider* collider = Collider::Of(*c); collider && collider->world_ == this)
                Look(collider->proxy_);
    for (std::uint32_t id : edited_) {
        proxies_[id].edited = false;
        Look(id);
    }
    edited_.clear();
    for (std::uint32_t id : movers_) Look(id);
    std::sort(looked_.begin(), looked_.end());
}

void PhysicsWorld::FixedStep(float) {
    ++steps_;
    moved_.clear();
    movedSolids_.clear();
    kindChanged_.clear();

    GatherLooked();
    for (std::uint32_t id : looked_) {
        Proxy& p = proxies_[id];
        const bool fieldsChanged = p.collider->ShapeFieldsChanged();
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
            moved_.push_back(id);
            if (p.kind == ColliderKind::SOLID) movedSolids_.push_back(id);
        }
        p.fresh = false;
        p.refreshedOutside = false;
    }
    fresh_.clear();
    freshSolids_.clear();
    // A trigger that became solid (or back) is a new collider: its old contacts end.
    for (std::uint32_t id : kindChanged_) {
        Ref<Collider> collider = proxies_[id].collider;
        if (collider) Unregister(*collider);
        if (!collider || !collider->IsActiveAndEnabled() || collider->world_) continue;
        Register(*collider);
        Proxy& p = proxies_[collider->proxy_];
        p.fresh = false;
        p.lookedStep = steps_;
        moved_.push_back(collider->proxy_);
        if (p.kind == ColliderKind::SOLID) movedSolids_.push_back(collider->proxy_);
    }
    fresh_.clear();
    freshSolids_.clear();

    // Contacts that were there and one of whose sides moved: still there, or ended.
    endedKeys_.clear();
    for (std::uint32_t id : moved_) {
        std::vector<std::uint64_t>& keys = proxies_[id].pairs;
        for (std::size_t k = keys.size(); k-- > 0;) {
            const std::uint64_t key = keys[k];
            const Pair& pair = pairs_[pairIndex_.at(key)];
            if (Overlap(proxies_[pair.a], proxies_[pair.b])) continue;
            events_.push_back({Phase::EXIT, 0, key, pair.serial, pair.ca, pair.cb, pair.heard});
            endedKeys_.push_back(key);
            RemovePair(key);  // takes the key out of `keys` at k (the last one comes here)
        }
    }
    stays_.clear();
    for (std::size_t i = 0; i < pairs_.size(); ++i)
        stays_.push_back({std::uint32_t(i), pairs_[i].serial, KeyOf(pairs_[i].a, pairs_[i].b)});

    // New contacts of what moved, a mover's along the paths of its Moves.
    std::sort(endedKeys_.begin(), endedKeys_.end());
    std::stable_sort(sweeps_.begin(), sweeps_.end(),
                     [](const Sweep& x, const Sweep& y) { return x.id < y.id; });
    for (std::uint32_t id : moved_) {
        if (!proxies_[id].collider) continue;
        auto first = std::lower_bound(sweeps_.begin(), sweeps_.end(), id,
                                      [](const Sweep& s, std::uint32_t v) { return s.id < v; });
        auto last = first;
        while (last != sweeps_.end() && last->id == id) ++last;
        FindNewContacts(id, first == last ? nullptr : &*first, std::size_t(last - first));
    }
    sweeps_.clear();

    // Callbacks may enable, disable and move colliders; events carry handles and the pair's
    // serial so that nothing stale is delivered. Exits owed since the last pass go first; those
    // that the handlers below cause wait for the next pass.
    std::vector<Event> events;
    events.swap(events_);
    delivering_ = true;
    DeliverPendingExits();
    for (Phase phase : {Phase::EXIT, Phase::ENTER})
        for (const Event& e : events) {
            if (e.phase != phase) continue;
            Dispatch(e);
            if (phase == Phase::ENTER) EndPassing(e);
        }
    for (const Stay& stay : stays_) DispatchCurrent(Phase::STAY, stay.index, stay.serial, stay.key);
    delivering_ = false;
    events.clear();
    if (events_.empty()) events_.swap(events);
}

// A contact crossed within the step ends as soon as both sides heard its enter.
void PhysicsWorld::EndPassing(const Event& enter) {
    const Pair* pair = CurrentPair(enter.index, enter.serial, enter.key);
    if (!pair || !pair->passing) return;
    const Event exit{Phase::EXIT, 0, enter.key, pair->serial, pair->ca, pair->cb, pair->heard};
    RemovePair(enter.key);
    Dispatch(exit);
}

bool PhysicsWorld::CanPair(const Proxy& p, const Proxy& q) const {
    if (p.node == q.node) return false;
    const bool pt = p.kind == ColliderKind::TRIGGER;
    const bool qt = q.kind == ColliderKind::TRIGGER;
    if (!pt && !qt) return false;
    const Proxy& other = pt ? q : p;
    return other.kind != ColliderKind::SOLID || other.moving;
}

// Does any component of the node take contacts? (A component added without a registered
// type is taken to.)
bool PhysicsWorld::Listens(const SceneNode& node) {
    for (const auto& c : node.Components()) {
        const ComponentType* type = c->Type();
        if (!type || type->hasContactEnter || type->hasContactStay || type->hasContactExit)
            return true;
    }
    return false;
}

bool PhysicsWorld::Overlap(const Proxy& p, const Proxy& q) const {
    if (!p.bounds.Overlaps(q.bounds)) return false;
    if (p.shape.isCapsule && q.shape.isCapsule) return false;
    if (p.shape.isCapsule) return CapsuleObbOverlap(p.shape.capsule, q.shape.box);
    if (q.shape.isCapsule) return CapsuleObbOverlap(q.shape.capsule, p.shape.box);
    return ObbOverlap(p.shape.box, q.shape.box);
}

void PhysicsWorld::FindNewContacts(std::uint32_t id, const Sweep* sweeps, std::size_t sweepCount) {
    const Proxy& p = proxies_[id];
    if (p.kind == ColliderKind::SOLID && !p.moving) return;
    const bool listens = Listens(*p.node);
    found_.clear();
    const float after = float(sweepCount);
    auto candidate = [&](std::uint32_t other) -> const Proxy* {
        if (other == id) return nullptr;
        const Proxy& q = proxies_[other];
        if (!q.collider || !CanPair(p, q)) return nullptr;
        if (pairIndex_.count(KeyOf(id, other))) return nullptr;
        if (!listens && !Listens(*q.node)) return nullptr;
        return &q;
    };
    auto visit = [&](std::uint32_t other) {
        if (const Proxy* q = candidate(other); q && Overlap(p, *q))
            found_.push_back({after, other, false});
    };
    GridOf(ColliderKind::TRIGGER).Query(p.bounds, visit);
    if (p.kind == ColliderKind::TRIGGER) {
        GridOf(ColliderKind::MOVER).Query(p.bounds, visit);
        GridOf(ColliderKind::SOLID).Query(p.bounds, visit);
    }
    // Along the paths: when each volume was first met, and those crossed on the way.
    for (std::size_t s = 0; s < sweepCount && p.shape.isCapsule; ++s) {
        const Sweep& sweep = sweeps[s];
        if (sweep.serial != p.serial) continue;
        const Aabb from = sweep.from.Bounds();
        const Aabb path = from.Union({from.min + sweep.delta, from.max + sweep.delta});
        GridOf(ColliderKind::TRIGGER).Query(path, [&](std::uint32_t other) {
            const Proxy* q = candidate(other);
            float t;
            // A volume it was in at the last step, its path only left.
            if (!q || std::binary_search(endedKeys_.begin(), endedKeys_.end(), KeyOf(id, other)) ||
                q->shape.isCapsule || !q->bounds.Overlaps(path) ||
                !SweptCapsuleObb(sweep.from, sweep.delta, q->shape.box, t))
                return;
            const float when = float(s) + t;
            for (Found& f : found_)
                if (f.other == other) {
                    f.when = std::min(f.when, when);
                    return;
                }
            found_.push_back({when, other, true});
        });
    }
    std::stable_sort(found_.begin(), found_.end(),
                     [](const Found& x, const Found& y) { return x.when < y.when; });
    for (const Found& f : found_) AddPair(id, f.other, f.passing);
}

void PhysicsWorld::AddPair(std::uint32_t a, std::uint32_t b, bool passing) {
    Pair pair{a, b, proxies_[a].collider, proxies_[b].collider, nextSerial_++};
    pair.passing = passing;
    const std::uint64_t key = KeyOf(a, b);
    pairIndex_[key] = std::uint32_t(pairs_.size());
    proxies_[a].pairs.push_back(key);
    proxies_[b].pairs.push_back(key);
    events_.push_back(
        {Phase::ENTER, std::uint32_t(pairs_.size()), key, pair.serial, pair.ca, pair.cb});
    pairs_.push_back(std::move(pair));
}

void PhysicsWorld::RemovePair(std::uint64_t key) {
    auto it = pairIndex_.find(key);
    if (it == pairIndex_.end()) return;
    const std::size_t index = it->second;
    pairIndex_.erase(it);
    for (std::uint32_t side : {pairs_[index].a, pairs_[index].b}) {
        std::vector<std::uint64_t>& keys = proxies_[side].pairs;
        auto at = std::find(keys.begin(), keys.end(), key);
        if (at == keys.end()) continue;
        *at = keys.back();
        keys.pop_back();
    }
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
    if (e.sides & 1) DeliverTo(a->Node(), *b, e.phase, false);
    a = e.a.get();
    b = e.b.get();
    if (!a || !b) return;
    if (e.sides & 2) DeliverTo(b->Node(), *a, e.phase, false);
}

// An enter or stay whose contact ended before its turn is dropped; once begun, a delivery
// reaches both sides even if a handler ends the contact (its exit follows).
void PhysicsWorld::DispatchCurrent(Phase phase, std::uint32_t index, std::uint32_t serial,
                                   std::uint64_t key) {
    Pair* pair = const_cast<Pair*>(CurrentPair(index, serial, key));
    if (!pair) return;
    const Ref<Collider> ra = pair->ca, rb = pair->cb;
    Collider* a = proxies_[pair->a].collider;  // registered, so alive
    Collider* b = proxies_[pair->b].collider;
    if (phase == Phase::ENTER) pair->heard = 1 | 2;
    const std::uint64_t before = unregisters_;
    DeliverTo(a->Node(), *b, phase, true);
    bool alive = true;
    if (unregisters_ != before) {
        a = ra.get();
        b = rb.get();
        if (!a || !b) return;
        alive = false;
    }
    // The first side's handler hid the second, which then misses the enter: it misses the
    // exit too.
    if (phase == Phase::ENTER && !b->Node().ActiveInHierarchy()) UnhearSecondSide(serial, key);
    DeliverTo(b->Node(), *a, phase, alive);
}

void PhysicsWorld::UnhearSecondSide(std::uint32_t serial, std::uint64_t key) {
    if (const Pair* pair = CurrentPair(0, serial, key)) {
        const_cast<Pair*>(pair)->heard &= 1;
        return;
    }
    for (Event& e : pendingExits_)
        if (e.serial == serial && e.key == key) e.sides &= 1;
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
