#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"

namespace mf {

class Engine;
class NodePlacement;

// Layers a ray cast can skip. Layer numbers are free; these names are known to scene files.
namespace Layers {
inline constexpr int DEFAULT = 0;
inline constexpr int IGNORE_RAYCAST = 2;
inline constexpr int UI = 5;
int FromName(std::string_view name);  // -1 when unknown
std::string_view Name(int layer);
}  // namespace Layers

// Which end of the hierarchy order a search keeps.
enum class SearchEnd { FIRST, LAST };

// Whether `name` contains `word` (names say what a node is by the words in them).
inline bool Contains(std::string_view name, std::string_view word) {
    return name.find(word) != std::string_view::npos;
}

// The index in `words` of the first word, in the list's order, that `name` contains; -1 when
// it contains none. The list's order decides, not where a word stands in the name:
// "SwimClimb" against {"Climb", "Swim"} gives 0. Names are matched case by case as written, and
// every name contains the empty word.
template <class Words>
int FirstWordIn(std::string_view name, const Words& words) {
    int index = 0;
    for (const auto& word : words) {
        if (name.find(std::string_view(word)) != std::string_view::npos) return index;
        ++index;
    }
    return -1;
}
inline int FirstWordIn(std::string_view name, std::initializer_list<std::string_view> words) {
    return FirstWordIn<std::initializer_list<std::string_view>>(name, words);
}

// What a search by a list of words found, and which word of the list decided.
template <class T>
struct WordMatch {
    T* found = nullptr;
    int word = -1;
    explicit operator bool() const { return found != nullptr; }
};

// An object of a scene: a name, an active flag, a layer, a pose relative to its parent, its
// children and its components. A node is "live" once it belongs to the running world (a scene
// root or below one); only live nodes receive lifecycle calls.
class SceneNode final : public Object {
public:
    explicit SceneNode(std::string name = "Node");
    ~SceneNode() override;

    // Creates a live node under `parent`, or as a root of the current scene.
    static SceneNode* Create(std::string name, SceneNode* parent = nullptr);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // "Root/Child/Leaf", for messages and references.
    std::string Path() const;

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_ && live_; }
    void SetActive(bool active);
    bool IsLive() const { return live_; }

    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    // Pose. Rotations are quaternions; Euler angles are degrees applied in the order z, x, y,
    // and read back in [0, 360). On a node with a NodePlacement (an interface element) x and y
    // of the positions are the placement's: screen pixels, and the point in the parent rect.
    glm::vec3 LocalPosition() const { return placement_ ? PlacedPosition(true) : localPosition_; }
    const glm::quat& LocalRotation() const { return localRotation_; }
    const glm::vec3& LocalScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    void Translate(const glm::vec3& worldOffset) { SetPosition(Position() + worldOffset); }

    const glm::mat4& WorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const { return glm::inverse(WorldMatrix()); }
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return Rotation() * local; }
    // Bumped whenever the world pose may have changed (own or an ancestor's).
    std::uint32_t PoseVersion() const { return poseVersion_; }

    // Moved-node reports (core/MovedNodes.h): while watched on `channel`, a change of this
    // node's world pose puts it on that list of the current engine, once until drained.
    void WatchMoves(int channel, bool watch);
    bool WatchesMoves(int channel) const;

    // Hierarchy.
    SceneNode* Parent() const { return parent_; }
    SceneNode* Root();
    // Moves this node under `parent` (null: a root of the current scene). With
    // `keepWorldPose` the node stays where it is in the world; otherwise its local pose is kept.
    void SetParent(SceneNode* parent, bool keepWorldPose = true);
    std::size_t ChildCount() const { return children_.size(); }
    SceneNode* Child(std::size_t i) const { return children_[i].get(); }
    const std::vector<std::unique_ptr<SceneNode>>& Children() const { return children_; }
    std::size_t SiblingIndex() const;
    // Takes ownership of `child` (a node not yet in any tree) as the last child; a live parent
    // brings the new subtree to life (Awake, OnEnable) at once.
    SceneNode* AddChild(std::unique_ptr<SceneNode> child);
    bool IsDescendantOf(const SceneNode* ancestor) const;

    // Finds a descendant by a path of child names ("Arm/Hand"); "" is this node.
    SceneNode* Find(std::string_view path) const;
    // First node of this subtree (this one included), depth first, with that exact name.
    SceneNode* FindDeep(std::string_view name, bool includeInactive = true) const;

    // Components.
    template <class T>
    T* AddComponent() {
        const ComponentType& type = ComponentRegistry::Get().Ensure<T>();
        return static_cast<T*>(AddComponent(type));
    }
    Component* AddComponent(const ComponentType& type);
    Component* AddComponent(std::unique_ptr<Component> component, const ComponentType* type);
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) out.push_back(t);
        return out;
    }
    // First in this node and its descendants, depth first. Inactive nodes are skipped unless
    // `includeInactive` (this node itself is searched when inactive only with that flag).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // Searches by a word in the name. All of them walk this node and its descendants in
    // hierarchy order: depth first, a node before its children, children in their order.
    // Inactive nodes, and everything below one, are skipped unless `includeInactive`. T is a
    // component type, which the node must carry (of several on one node, the first, or the
    // last for SearchEnd::LAST), or SceneNode itself for any node. Destroyed-but-not-yet-freed
    // components are not found, as with GetComponent.
    //
    // The first (or last) match whose node's name contains `word`.
    template <class T = SceneNode>
    T* FindInChildrenWithWord(std::string_view word, bool includeInactive = false,
                              SearchEnd end = SearchEnd::FIRST) const {
        T* found = nullptr;
        auto visit = [&](const SceneNode& n) {
            if (n.name_.find(word) == std::string::npos) return false;
            found = n.CarriedForSearch<T>(end == SearchEnd::LAST);
            return found != nullptr;
        };
        VisitInOrder(includeInactive, end == SearchEnd::LAST, visit);
        return found;
    }
    // The first (or last) match whose node's name is exactly `name` (FindDeep finds only the
    // first node of that name, whatever it carries).
    template <class T = SceneNode>
    T* FindInChildrenNamed(std::string_view name, bool includeInactive = false,
                           SearchEnd end = SearchEnd::FIRST) const {
        T* found = nullptr;
        auto visit = [&](const SceneNode& n) {
            if (n.name_ != name) return false;
            found = n.CarriedForSearch<T>(end == SearchEnd::LAST);
            return found != nullptr;
        };
        VisitInOrder(includeInactive, end == SearchEnd::LAST, visit);
        return found;
    }
    // Every match whose node's name contains `word`, in hierarchy order.
    template <class T = SceneNode>
    std::vector<T*> FindAllInChildrenWithWord(std::string_view word,
                                              bool includeInactive = false) const {
        std::vector<T*> out;
        auto visit = [&](const SceneNode& n) {
            if (n.name_.find(word) != std::string::npos) n.CollectCarried<T>(out);
            return false;
        };
        VisitInOrder(includeInactive, false, visit);
        return out;
    }
    // With an ordered list of words, the list's order decides first, as it does for one name
    // (FirstWordIn): the match is on the earliest word of the list that any searched name
    // contains, and among the nodes whose deciding word that is, the first (or last) in
    // hierarchy order. So {"Head", "Legs"} finds a "Head" deep down before a "Legs" at the top.
    template <class T = SceneNode, class Words>
    WordMatch<T> FindInChildrenWithWords(const Words& words, bool includeInactive = false,
                                         SearchEnd end = SearchEnd::FIRST) const {
        WordMatch<T> best;
        auto visit = [&](const SceneNode& n) {
            const int word = FirstWordIn(n.name_, words);
            if (word < 0 || (best.found && word >= best.word)) return false;
            if (T* found = n.CarriedForSearch<T>(end == SearchEnd::LAST)) best = {found, word};
            return best.word == 0;  // nothing can beat the first word
        };
        VisitInOrder(includeInactive, end == SearchEnd::LAST, visit);
        return best;
    }
    template <class T = SceneNode>
    WordMatch<T> FindInChildrenWithWords(std::initializer_list<std::string_view> words,
                                         bool includeInactive = false,
                                         SearchEnd end = SearchEnd::FIRST) const {
        return FindInChildrenWithWords<T, std::initializer_list<std::string_view>>(
            words, includeInactive, end);
    }
    // Every match whose node's name contains any of the words, in hierarchy order, each with
    // the word that decides for its name.
    template <class T = SceneNode, class Words>
    std::vector<WordMatch<T>> FindAllInChildrenWithWords(const Words& words,
                                                         bool includeInactive = false) const {
        std::vector<WordMatch<T>> out;
        std::vector<T*> carried;
        auto visit = [&](const SceneNode& n) {
            const int word = FirstWordIn(n.name_, words);
            if (word < 0) return false;
            carried.clear();
            n.CollectCarried<T>(carried);
            for (T* t : carried) out.push_back({t, word});
            return false;
        };
        VisitInOrder(includeInactive, false, visit);
        return out;
    }
    template <class T = SceneNode>
    std::vector<WordMatch<T>> FindAllInChildrenWithWords(
        std::initializer_list<std::string_view> words, bool includeInactive = false) const {
        return FindAllInChildrenWithWords<T, std::initializer_list<std::string_view>>(
            words, includeInactive);
    }

    // First on this node or its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneNode* n = this; n; n = n->parent_)
            if (T* t = n->GetComponent<T>()) return t;
        return nullptr;
    }

private:
    friend class Engine;
    friend class Component;
    friend class MovedNodes;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) out.push_back(t);
        for (const auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
    }

    // This node and its descendants in hierarchy order, or exactly backwards; stops as soon as
    // `visit` returns true. A search only: `visit` must not change the tree.
    template <class F>
    bool VisitInOrder(bool includeInactive, bool backwards, F& visit) const {
        if (!includeInactive && !activeInHierarchy_) return false;
        if (!backwards && visit(*this)) return true;
        if (backwards) {
            for (auto it = children_.rbegin(); it != children_.rend(); ++it)
                if ((*it)->VisitInOrder(includeInactive, true, visit)) return true;
            return visit(*this);
        }
        for (const auto& child : children_)
            if (child->VisitInOrder(includeInactive, false, visit)) return true;
        return false;
    }
    template <class T>
    T* CarriedForSearch(bool last) const {
        if constexpr (std::is_same_v<T, SceneNode>) {
            return const_cast<SceneNode*>(this);
        } else {
            T* found = nullptr;
            for (const auto& c : components_) {
                auto* t = dynamic_cast<T*>(c.get());
                if (!t || c->destroyQueued_) continue;
                if (!last) return t;
                found = t;
            }
            return found;
        }
    }
    template <class T>
    void CollectCarried(std::vector<T*>& out) const {
        if constexpr (std::is_same_v<T, SceneNode>) {
            out.push_back(const_cast<SceneNode*>(this));
        } else {
            for (const auto& c : components_)
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) out.push_back(t);
        }
    }

    void MarkPoseDirty();
    void UpdateWorld() const;
    void PropagateActive(bool parentActive);
    void PropagateActiveQuiet(bool parentActive);
    void SetLive(bool live);
    // Placement: kept current by AddComponent, Instantiate and the engine's component removal.
    void RefreshPlacement();
    const NodePlacement* LivePlacement() const;
    glm::vec3 PlacedPosition(bool local) const;
    bool SetPlacedPosition(const glm::vec3& p, bool local);

    std::string name_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool live_ = false;
    bool destroyQueued_ = false;
    bool keptAcrossLoads_ = false;
    int layer_ = Layers::DEFAULT;

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};

    mutable glm::mat4 world_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool worldDirty_ = true;
    std::uint32_t poseVersion_ = 1;
    // Moved-node reports: the channels watching this node, and those whose list holds it.
    std::uint8_t movesWatched_ = 0;
    std::uint8_t movesNoted_ = 0;
    void ReportMove();

    SceneNode* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneNode>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    // The first NodePlacement among components_, or null (most nodes: one test per call).
    NodePlacement* placement_ = nullptr;
};

// Degrees (z, x, y order) to a rotation and back, as nodes use them.
glm::quat QuatFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuat(const glm::quat& q);

inline void FieldTraits<Ref<SceneNode>>::Copy(const Ref<SceneNode>& src, Ref<SceneNode>& dst,
                                              const RefRemap& remap) {
    Object* mapped = remap.Find(src.get());
    dst = mapped ? static_cast<SceneNode*>(mapped) : src.get();
}

template <class C>
    requires std::is_base_of_v<Component, C>
bool FieldTraits<Ref<C>>::Read(const nlohmann::json& j, Ref<C>& out, FieldReader& r) {
    std::string path;
    switch (detail::ReadNodePath(j, path)) {
        case detail::NodePath::Null:
            out = nullptr;
            return true;
        case detail::NodePath::Wrong:
            r.Fail(std::string("expected a node path to a ") + C::TYPE_NAME + ", found " +
                   detail::JsonKind(j));
            return false;
        case detail::NodePath::Path:
            break;
    }
    r.ResolveNode(path, [&out](SceneNode* node) -> std::string {
        C* c = node ? node->GetComponent<C>() : nullptr;
        if (!c) return detail::NodeHasNoComponentError(node, C::TYPE_NAME);
        out = c;
        return "";
    });
    return true;
}

}  // namespace mf
