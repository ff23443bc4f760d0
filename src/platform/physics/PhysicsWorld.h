#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <limits>
#include <unordered_map>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Object.h"
#include "platform/core/SceneNode.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SpatialGrid.h"

namespace mf {

class Camera;
class MovedNodes;

struct RaycastHit {
    Ref<Collider> collider;
    Ref<SceneNode> node;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // of the surface hit, unit length, facing the ray
    float distance = 0.0f;
};

// The physics of one engine: every enabled collider on an active node, the contacts between
// them and the ray casts.
//
// Contacts. Each fixed step, a collider that moved since the last step (its node's pose
// changed, or it was just enabled) is tested against the others it can touch; a contact
// needs a trigger on one side and, on the other, a trigger, a mover or a solid box that the
// logic moves (static solid geometry such as floors and walls never reports contacts), and a
// listener: a contact is only made when one of the two nodes carries a component that
// overrides a contact hook (checked when the contact would begin). A contact delivers
// OnContactEnter once in the step it begins, OnContactStay in every later step while it
// lasts and OnContactExit once when it ends, to every active and enabled component of both
// nodes, exits first, then enters, then stays.
//
// Paths. A mover's Move is swept: a volume that its path crossed within one step, though it
// ends outside, is entered and left in that step, the exit right after the enter; the
// volumes of one mover are entered in the order its path met them. Setting a position
// (a mover's or a box's) is a teleport and is not swept.
//
// Endings caused by logic. Disabling a collider or making its node (or the other side's)
// inactive ends its contacts at once, but the exits are not delivered inside that call: they
// wait for the next contact pass (the next fixed step, first thing; or the end-of-frame
// destroys, when some come sooner), and then go to the components of each side that are
// active and enabled by then. No contact handler ever runs inside another's work. A contact
// ended before its enter was delivered ends unheard. A collider hidden and shown again
// before the pass hears the old contact's exit, then a new contact's enter, in that pass.
// Destroying happens at the end of the frame; a destroyed collider's exits are delivered
// there, during the teardown, while it is still whole. A whole scene going away ends its
// contacts silently.
//
// What moved. The world watches the nodes of its colliders on a moved-node list of its engine
// (core/MovedNodes.h), so a step looks only at the colliders whose node moved (its own pose,
// an ancestor's, a new parent), those enabled since the last step, those whose shape fields
// were edited (setters, animation tracks) and the movers: colliders standing still cost
// nothing.
//
// Queries see the shapes as they are now. Their broad phase is brought up to date at each
// step; until then a query also looks at what was enabled since the step and what moved in
// it, so that a box built and sized this frame, or a strip being dragged, is found. (A box
// that stood still until the step and was then moved far away is found at the next step.)
class PhysicsWorld : public EngineSystem {
public:
    static constexpr int ALL_LAYERS = -1;
    static constexpr int DEFAULT_RAYCAST_LAYERS = ~(1 << Layers::IGNORE_RAYCAST);
    static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();
    static constexpr std::size_t MAX_SWEEPS = 4096;  // Moves kept for one step

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    // Adds the physics world to `engine` (once); every engine gets one at its creation.
    static PhysicsWorld& Install(Engine& engine);

    void FixedStep(float dt) override;
    // A whole scene going away ends its contacts without telling anyone.
    void SceneUnloading(bool begins) override { unloading_ = begins; }
    void Destroying(bool begins) override;

    // A collider's shape fields may have changed (Collider::ShapeEdited), for the next step.
    void NoteShapeEdit(const Collider& collider);
    // The path of one Move of a mover, for the contacts of the next step.
    void NoteSweep(const Collider& mover, const Capsule& from, const glm::vec3& delta);

    // The nearest collider along the ray (triggers too, unless `hitTriggers` is false) whose
    // node's layer is in `layerMask`. A ray starting inside a shape does not hit that shape.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 RaycastHit& hit, int layerMask = DEFAULT_RAYCAST_LAYERS, bool hitTriggers = true);
    // The ray from `camera` through a screen point (pixels, bottom-left origin).
    bool RaycastFromScreen(const Camera& camera, const glm::vec2& screenPoint, RaycastHit& hit,
                           float maxDistance = INFINITE_DISTANCE,
                           int layerMask = DEFAULT_RAYCAST_LAYERS);

    // The solid boxes whose bounds meet `bounds`, other than those on `skip` (a mover's node).
    void CollectSolids(const Aabb& bounds, const SceneNode* skip, std::vector<BoundedObb>& out);
    // The bounds of a registered collider as last seen.
    Aabb BoundsOf(const Collider& collider) const;

    std::size_t ColliderCount() const { return proxies_.size() - freeProxies_.size(); }
    std::size_t ContactCount() const { return pairs_.size(); }
    std::uint64_t StepCount() const { return steps_; }
    // How many colliders the last step looked at for motion: what moved, was enabled or
    // edited, and the movers (never those standing still).
    std::size_t LookedCount() const { return looked_.size(); }

private:
    friend class Collider;

    struct Proxy {
        Collider* collider = nullptr;  // null: a free slot
        SceneNode* node = nullptr;
        ColliderKind kind = ColliderKind::SOLID;
        bool fresh = false;             // enabled since the last step
        bool moving = false;            // a solid box the logic has moved since it was enabled
        bool refreshedOutside = false;  // shape refreshed by a query since the last step
        bool edited = false;            // on edited_
        std::uint32_t poseVersion = 0;  // of the cached shape
        std::uint32_t moverSlot = 0;    // its place in movers_, for a mover
        std::uint64_t lookedStep = 0;   // last step that looked whether it moved
        std::uint32_t queryStamp = 0;
        std::uint32_t serial = 0;         // of the registration, so that stale notes are told apart
        std::uint32_t lastSweep = 0;      // its latest entry in sweeps_,
        std::uint64_t lastSweepStep = 0;  // valid while this is StepCount() + 1
        ColliderShape shape;
        Aabb bounds;
        std::vector<std::uint64_t> pairs;  // keys of its contacts
    };
    struct Pair {
        std::uint32_t a, b;  // proxies; a is the side that found the contact
        Ref<Collider> ca, cb;
        std::uint32_t serial;
        bool passing = false;    // crossed within the step: it ends right after its enter
        std::uint8_t heard = 0;  // the sides (1: a, 2: b) that heard its enter: its exit's
    };
    struct Sweep {
        std::uint32_t id, serial;
        Capsule from;
        glm::vec3 delta;
    };
    // A contact found for a moved collider, before its enter is queued.
    struct Found {
        float when;  // along the mover's path: sweep index + fraction; after all sweeps
        std::uint32_t other;
        bool passing;
    };
    enum class Phase : std::uint8_t { ENTER, STAY, EXIT };
    struct Event {
        Phase phase;
        std::uint32_t index;  // where the pair was when the event was made (a hint)
        std::uint64_t key;
        std::uint32_t serial;
        Ref<Collider> a, b;
        std::uint8_t sides = 3;  // of an exit: who hears it (1: a, 2: b)
    };

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    SpatialGrid& GridOf(ColliderKind kind) { return grids_[int(kind)]; }
    void RefreshShape(Proxy& p);
    // Gathers what may have moved since the last step into looked_, in proxy order.
    void GatherLooked();
    void Look(std::uint32_t id) {
        Proxy& p = proxies_[id];
        if (!p.collider || p.lookedStep == steps_) return;
        p.lookedStep = steps_;
        looked_.push_back(id);
    }
    // Does another collider of this world sit on the node?
    bool OthersOn(const SceneNode& node, const Collider& except) const;
    // The shape now, for a query: a proxy that moved since the step gets its cached shape
    // renewed (its place in the grid waits for the step, as the grid is being walked).
    const ColliderShape& QueryShape(Proxy& p, ColliderShape& scratch);
    bool Overlap(const Proxy& p, const Proxy& q) const;
    bool CanPair(const Proxy& p, const Proxy& q) const;
    void FindNewContacts(std::uint32_t id, const Sweep* sweeps, std::size_t sweepCount);
    static bool Listens(const SceneNode& node);
    void AddPair(std::uint32_t a, std::uint32_t b, bool passing);
    void RemovePair(std::uint64_t key);
    void EndPair(std::uint64_t key, std::vector<Event>& exits);
    static std::uint64_t KeyOf(std::uint32_t a, std::uint32_t b) {
        return a < b ? (std::uint64_t(a) << 32 | b) : (std::uint64_t(b) << 32 | a);
    }
    // A stay, kept small: most contacts are stays, every step.
    struct Stay {
        std::uint32_t index;
        std::uint32_t serial;
        std::uint64_t key;
    };

    const Pair* CurrentPair(std::uint32_t index, std::uint32_t serial, std::uint64_t key) const;
    void Dispatch(const Event& e);
    void DispatchCurrent(Phase phase, std::uint32_t index, std::uint32_t serial, std::uint64_t key);
    void UnhearSecondSide(std::uint32_t serial, std::uint64_t key);
    void DeliverPendingExits();
    void EndPassing(const Event& enter);
    void DeliverTo(SceneNode& node, Collider& other, Phase phase, bool othersAlive);
    bool TakeVisit(Proxy& p) {
        if (p.queryStamp == queryStamp_) return false;
        p.queryStamp = queryStamp_;
        return true;
    }

    std::vector<Proxy> proxies_;
    std::vector<std::uint32_t> freeProxies_;
    SpatialGrid grids_[3];    // by ColliderKind
    MovedNodes* movedNodes_;  // the nodes of colliders, watched on this list
    std::vector<SceneNode*> movedScratch_;
    std::vector<std::uint32_t> looked_;       // proxies that may have moved, for the step
    std::vector<std::uint32_t> edited_;       // proxies told of a shape edit since the step
    std::vector<std::uint32_t> movers_;       // every mover, whose fields are plain
    std::vector<std::uint32_t> moved_;        // proxies that moved in the last step
    std::vector<std::uint32_t> fresh_;        // proxies registered since the last step
    std::vector<std::uint32_t> movedSolids_;  // the solid boxes among them, for movers
    std::vector<std::uint32_t> freshSolids_;
    std::vector<Sweep> sweeps_;               // Moves since the last step, in order
    std::vector<Found> found_;                // scratch
    std::vector<std::uint64_t> endedKeys_;    // contacts ended by motion in this step
    std::vector<std::uint32_t> kindChanged_;  // scratch
    std::vector<Pair> pairs_;
    std::unordered_map<std::uint64_t, std::uint32_t> pairIndex_;
    std::vector<Event> events_;  // exits and enters of the step
    std::vector<Stay> stays_;
    // Exits of contacts ended by the logic, for the next contact pass.
    std::vector<Event> pendingExits_;
    bool delivering_ = false;
    bool unloading_ = false;
    bool destroying_ = false;
    // Counts unregistrations. Registered colliders (and their nodes) are alive; a handler can
    // only free one by unregistering it first, so while this count stands still no handle
    // needs checking.
    std::uint64_t unregisters_ = 0;
    std::uint32_t nextSerial_ = 1;
    std::uint32_t nextProxySerial_ = 1;
    std::uint32_t queryStamp_ = 0;
    std::uint64_t steps_ = 0;
};

}  // namespace mf
