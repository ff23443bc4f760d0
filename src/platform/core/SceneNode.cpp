#include "platform/core/SceneNode.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/NodePlacement.h"

namespace mf {

namespace Layers {
namespace {
constexpr std::string_view NAMES[] = {"Default", "TransparentFX", "Ignore Raycast", "Water", "",
                                      "UI"};
}
int FromName(std::string_view name) {
    for (int i = 0; i < int(std::size(NAMES)); ++i)
        if (!NAMES[i].empty() && NAMES[i] == name) return i;
    return -1;
}
std::string_view Name(int layer) {
    return layer >= 0 && layer < int(std::size(NAMES)) ? NAMES[layer] : std::string_view();
}
}  // namespace Layers

SceneNode::SceneNode(std::string name) : name_(std::move(name)) {}

// Children and components go with the node; none of them receives a call here, the engine
// delivers OnDisable/OnDestroy before it frees a live node.
SceneNode::~SceneNode() {
    components_.clear();
    children_.clear();
}

SceneNode* SceneNode::Create(std::string name, SceneNode* parent) {
    auto node = std::make_unique<SceneNode>(std::move(name));
    if (parent) return parent->AddChild(std::move(node));
    return Engine::Current().AttachRoot(std::move(node));
}

std::string SceneNode::Path() const {
    if (!parent_) return name_;
    return parent_->Path() + "/" + name_;
}

SceneNode* SceneNode::Root() {
    SceneNode* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

void SceneNode::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    PropagateActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneNode::PropagateActive(bool parentActive) {
    const bool now = activeSelf_ && parentActive;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    Engine::NoteStructureChange();
    if (live_) {
        Engine& engine = Engine::Current();
        if (now)
            engine.OnNodeActivated(*this);
        else
            engine.OnNodeDeactivated(*this);
    }
    // Callbacks above may have changed the children (a child may even move itself away from
    // its OnDisable); walk the children as they were, skip those gone, re-read the state.
    std::vector<Ref<SceneNode>> children;
    children.reserve(children_.size());
    for (const auto& child : children_) children.emplace_back(child.get());
    for (const Ref<SceneNode>& child : children)
        if (child && child->parent_ == this) child->PropagateActive(activeInHierarchy_);
}

void SceneNode::SetLive(bool live) {
    if (live_ != live) Engine::NoteStructureChange();
    live_ = live;
    if (live && activeInHierarchy_) Engine::Current().OnNodeActivated(*this);
    // An Awake may move children away (SetParent brings them to life where they land); walk
    // the children as they were, so that none after a moved one is skipped.
    std::vector<Ref<SceneNode>> children;
    children.reserve(children_.size());
    for (const auto& child : children_) children.emplace_back(child.get());
    for (const Ref<SceneNode>& child : children)
        if (child && child->parent_ == this) child->SetLive(live);
}

SceneNode* SceneNode::AddChild(std::unique_ptr<SceneNode> child) {
    SceneNode* raw = child.get();
    raw->parent_ = this;
    children_.push_back(std::move(child));
    Engine::NoteStructureChange();
    raw->MarkPoseDirty();
    raw->live_ = false;
    // Work out the active state of the whole subtree quietly, then bring it to life.
    raw->PropagateActiveQuiet(activeInHierarchy_);
    if (live_) raw->SetLive(true);
    return raw;
}

void SceneNode::PropagateActiveQuiet(bool parentActive) {
    activeInHierarchy_ = activeSelf_ && parentActive;
    for (auto& child : children_) child->PropagateActiveQuiet(activeInHierarchy_);
}

// Local pose.
void SceneNode::SetLocalPosition(const glm::vec3& p) {
    if (SetPlacedPosition(p, true)) return;
    localPosition_ = p;
    MarkPoseDirty();
}
void SceneNode::SetLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    MarkPoseDirty();
}
void SceneNode::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    MarkPoseDirty();
}
glm::vec3 SceneNode::LocalEulerAngles() const { return EulerFromQuat(localRotation_); }
void SceneNode::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(QuatFromEuler(degrees));
}

void SceneNode::MarkPoseDirty() {
    // A dirty node always has dirty descendants, so the walk stops at the first dirty one.
    if (worldDirty_) return;
    worldDirty_ = true;
    ++poseVersion_;
    if (movesWatched_ & ~movesNoted_) ReportMove();  // core/MovedNodes.cpp
    for (auto& child : children_) child->MarkPoseDirty();
}

void SceneNode::UpdateWorld() const {
    if (!worldDirty_) return;
    // translate * rotate * scale written out: the rotation's columns scaled, then the
    // position. World matrices are affine (last row 0 0 0 1), so the parent's product needs
    // only its first three columns; the sums run in the order of a full product, which gives
    // the same numbers for a fraction of the work (a mover's node recomputes it every frame).
    const glm::mat3 rotation = glm::mat3_cast(localRotation_);
    const glm::vec4 axis[3] = {glm::vec4(rotation[0] * localScale_.x, 0.0f),
                               glm::vec4(rotation[1] * localScale_.y, 0.0f),
                               glm::vec4(rotation[2] * localScale_.z, 0.0f)};
    const glm::vec4 origin(localPosition_, 1.0f);
    if (parent_) {
        const glm::mat4& p = parent_->WorldMatrix();
        for (int i = 0; i < 3; ++i)
            world_[i] = p[0] * axis[i].x + p[1] * axis[i].y + p[2] * axis[i].z;
        world_[3] = p[0] * origin.x + p[1] * origin.y + p[2] * origin.z + p[3];
        worldRotation_ = parent_->Rotation() * localRotation_;
    } else {
        world_ = glm::mat4(axis[0], axis[1], axis[2], origin);
        worldRotation_ = localRotation_;
    }
    worldDirty_ = false;
}

const glm::mat4& SceneNode::WorldMatrix() const {
    UpdateWorld();
    return world_;
}

glm::vec3 SceneNode::Position() const {
    if (placement_) return PlacedPosition(false);
    return glm::vec3(WorldMatrix()[3]);
}

glm::quat SceneNode::Rotation() const {
    UpdateWorld();
    return worldRotation_;
}

glm::vec3 SceneNode::LossyScale() const {
    return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

void SceneNode::SetPosition(const glm::vec3& p) {
    if (SetPlacedPosition(p, false)) return;
    if (parent_)
        SetLocalPosition(glm::vec3(glm::inverse(parent_->WorldMatrix()) * glm::vec4(p, 1.0f)));
    else
        SetLocalPosition(p);
}

void SceneNode::SetRotation(const glm::quat& q) {
    if (parent_)
        SetLocalRotation(glm::inverse(parent_->Rotation()) * q);
    else
        SetLocalRotation(q);
}

glm::vec3 SceneNode::EulerAngles() const { return EulerFromQuat(Rotation()); }
void SceneNode::SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }

// Placed nodes. A placement queued for destroy no longer places, as GetComponent no longer
// finds it; the pointer itself is dropped when the engine removes the component.
void SceneNode::RefreshPlacement() {
    placement_ = nullptr;
    for (const auto& c : components_)
        if (auto* p = dynamic_cast<NodePlacement*>(c.get())) {
            placement_ = p;
            return;
        }
}

const NodePlacement* SceneNode::LivePlacement() const {
    return placement_ && !placement_->destroyQueued_ ? placement_ : nullptr;
}

glm::vec3 SceneNode::PlacedPosition(bool local) const {
    const NodePlacement* p = LivePlacement();
    if (!p) return local ? localPosition_ : glm::vec3(WorldMatrix()[3]);
    // z is not placed: it is the node's own, the same seen locally and on the screen.
    const glm::vec2 xy = local ? p->PlacedLocalPosition() : p->PlacedPosition();
    return {xy, localPosition_.z};
}

bool SceneNode::SetPlacedPosition(const glm::vec3& p, bool local) {
    if (!LivePlacement()) return false;
    if (local)
        placement_->SetPlacedLocalPosition(glm::vec2(p));
    else
        placement_->SetPlacedPosition(glm::vec2(p));
    localPosition_.z = p.z;
    MarkPoseDirty();
    return true;
}

glm::vec3 SceneNode::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(WorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 SceneNode::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(WorldMatrix()) * glm::vec4(world, 1.0f));
}

// Hierarchy.
std::size_t SceneNode::SiblingIndex() const {
    if (!parent_) return 0;
    for (std::size_t i = 0; i < parent_->children_.size(); ++i)
        if (parent_->children_[i].get() == this) return i;
    return 0;
}

bool SceneNode::IsDescendantOf(const SceneNode* ancestor) const {
    for (const SceneNode* n = parent_; n; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

void SceneNode::SetParent(SceneNode* parent, bool keepWorldPose) {
    if (parent == parent_ || parent == this || (parent && parent->IsDescendantOf(this))) return;
    const glm::vec3 worldPos = Position();
    const glm::quat worldRot = Rotation();
    const glm::vec3 worldScale = LossyScale();

    // A node that leaves its parent stays with the roots its old root belonged to: a child of
    // a node kept across loads is kept too.
    const bool kept = Root()->keptAcrossLoads_;
    Engine& engine = Engine::Current();
    std::unique_ptr<SceneNode> self = engine.DetachNode(*this);
    if (!self) return;
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(std::move(self));
    } else {
        keptAcrossLoads_ = kept;
        (kept ? engine.keptRoots_ : engine.roots_).push_back(std::move(self));
    }
    MarkPoseDirty();
    if (keepWorldPose) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
        SetLocalScale(glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                                parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                                parentScale.z != 0 ? worldScale.z / parentScale.z : 0));
    }
    PropagateActive(parent ? parent->activeInHierarchy_ : true);
    // Moved out of a tree still coming to life (from an Awake) into the live world.
    if (!live_ && (parent ? parent->live_ : true)) SetLive(true);
}

SceneNode* SceneNode::Find(std::string_view path) const {
    const SceneNode* node = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneNode* next = nullptr;
        for (const auto& child : node->children_)
            if (child->name_ == part) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        node = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<SceneNode*>(node);
}

SceneNode* SceneNode::FindDeep(std::string_view name, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (name_ == name) return const_cast<SceneNode*>(this);
    for (const auto& child : children_)
        if (SceneNode* found = child->FindDeep(name, includeInactive)) return found;
    return nullptr;
}

// Components.
Component* SceneNode::AddComponent(const ComponentType& type) {
    if (!type.create) return nullptr;
    return AddComponent(type.create(), &type);
}

Component* SceneNode::AddComponent(std::unique_ptr<Component> component, const ComponentType* type) {
    Component* raw = component.get();
    raw->node_ = this;
    raw->type_ = type;
    components_.push_back(std::move(component));
    Engine::NoteStructureChange();
    if (!placement_ && dynamic_cast<NodePlacement*>(raw)) RefreshPlacement();
    if (ActiveInHierarchy()) Engine::Current().ActivateComponent(*raw);
    return raw;
}

// Euler angles, degrees, applied z first, then x, then y: R = Ry * Rx * Rz.
glm::quat QuatFromEuler(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 EulerFromQuat(const glm::quat& q) {
    const glm::mat3 m = glm::mat3_cast(q);
    auto at = [&](int row, int col) { return m[col][row]; };  // glm is column-major
    const float sx = glm::clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0.0f;
    }
    auto wrap = [](float deg) {
        float w = std::fmod(deg, 360.0f);
        if (w < 0) w += 360.0f;
        if (w >= 359.9995f) w = 0.0f;
        return w;
    };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

}  // namespace mf
