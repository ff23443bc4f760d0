#include "platform/core/Engine.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/NodePlacement.h"
#include "platform/core/Time.h"

namespace mf {
namespace {

Engine* g_current = nullptr;
std::uint64_t g_structureVersion = 1;

// A frame longer than this is treated as this long, so that a stall does not pile up
// hundreds of fixed steps.
constexpr double MAX_FRAME_TIME = 1.0 / 3.0;
constexpr double TIME_EPSILON = TASK_TIME_EPSILON;

}  // namespace

Engine::Engine() {
    previous_ = g_current;
    g_current = this;
    RegisterEngineComponents();
    Time::deltaTime = 0.0f;
    Time::time = 0.0f;
    Time::fixedTime = 0.0f;
    Time::frameCount = 0;
    Time::timeScale = 1.0f;
    InstallEngineSystems(*this);
}

Engine::~Engine() {
    // Tasks first: their frames may hold references into nodes. Ending one may end others (a
    // destructor in its frame); the loop re-reads the list.
    for (std::size_t i = 0; i < tasks_.size(); ++i)
        if (!tasks_[i]->done && !tasks_[i]->running) FinishTask(*tasks_[i]);
    tasks_.clear();
    liveTasks_.clear();
    Engine* self = g_current;
    g_current = this;
    ClearScene();
    for (auto& system : systems_) system->SceneUnloading(true);
    while (!keptRoots_.empty()) {
        SceneNode* root = keptRoots_.back().get();
        DestroyNow(*root);
    }
    for (auto& system : systems_) system->SceneUnloading(false);
    systems_.clear();
    g_current = self == this ? previous_ : self;
}

Engine& Engine::Current() { return *g_current; }
Engine* Engine::CurrentOrNull() { return g_current; }

// --- frame loop -------------------------------------------------------------------------

void Engine::Step(float dt) {
    Engine* outer = g_current;
    g_current = this;

    double frameTime = std::min(double(dt), MAX_FRAME_TIME);
    Time::unscaledDeltaTime = float(frameTime);
    frameTime *= Time::timeScale;
    time_ += frameTime;
    ++frame_;
    Time::deltaTime = float(frameTime);
    Time::time = float(time_);
    Time::frameCount = frame_;
    sceneSwitchFailed_ = false;

    if (onFrameInput) onFrameInput();

    RunPendingStarts();
    const double fixedDt = Time::fixedDeltaTime;
    fixedAccumulator_ += frameTime;
    while (fixedAccumulator_ + TIME_EPSILON >= fixedDt) {
        fixedAccumulator_ -= fixedDt;
        fixedTime_ += fixedDt;
        Time::fixedTime = float(fixedTime_);
        Time::inFixedStep = true;
        Time::deltaTime = float(fixedDt);
        RunPhase(FIXED);
        for (auto& system : systems_) system->FixedStep(float(fixedDt));
        Time::inFixedStep = false;
        Time::deltaTime = float(frameTime);
    }

    RunPendingStarts();
    RunPhase(UPDATE);
    RunTasks();
    for (auto& system : systems_) system->AnimationStep(float(frameTime));
    RunPhase(LATE);
    for (auto& system : systems_) system->Draw();
    EndOfFrame();

    g_current = outer;
}

void Engine::RunPendingStarts() {
    // Start may create components whose Start then runs in the same pass.
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i].get();
        if (!c || c->started_ || !c->on_) continue;
        c->started_ = true;
        c->Start();
    }
    pendingStarts_.clear();
}

void Engine::RunPhase(Phase phase) {
    std::vector<Component*>& list = lists_[phase];
    // Components enabled during the phase wait for the next frame.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c || !c->started_) continue;
        switch (phase) {
            case FIXED: c->FixedUpdate(); break;
            case UPDATE: c->Update(); break;
            case LATE: c->LateUpdate(); break;
            default: break;
        }
    }
}

void Engine::CompactLists() {
    if (!listsDirty_) return;
    for (int p = 0; p < PHASES; ++p) {
        auto& list = lists_[p];
        std::size_t out = 0;
        for (Component* c : list) {
            if (!c) continue;
            c->slots_[p] = int(out);
            list[out++] = c;
        }
        list.resize(out);
    }
    listsDirty_ = false;
}

// --- lifecycle ----------------------------------------------------------------------------

void Engine::ActivateComponent(Component& c) {
    if (!c.awake_) {
        c.awake_ = true;
        c.Awake();
    }
    if (c.enabled_ && !c.on_ && !c.destroyQueued_ && c.node_->ActiveInHierarchy())
        EnableComponent(c);
}

void Engine::EnableComponent(Component& c) {
    c.on_ = true;
    const ComponentType* type = c.type_;
    const bool flags[PHASES] = {type && type->hasFixedUpdate, type && type->hasUpdate,
                                type && type->hasLateUpdate};
    for (int p = 0; p < PHASES; ++p) {
        if (!flags[p] || c.slots_[p] >= 0) continue;
        c.slots_[p] = int(lists_[p].size());
        lists_[p].push_back(&c);
    }
    if (!c.started_) pendingStarts_.emplace_back(&c);
    c.OnEnable();
}

void Engine::DisableComponent(Component& c) {
    c.on_ = false;
    for (int p = 0; p < PHASES; ++p) {
        if (c.slots_[p] < 0) continue;
        lists_[p][c.slots_[p]] = nullptr;
        c.slots_[p] = -1;
        listsDirty_ = true;
    }
    c.OnDisable();
}

void Engine::OnNodeActivated(SceneNode& node) {
    for (std::size_t i = 0; i < node.components_.size(); ++i) {
        if (!node.ActiveInHierarchy()) return;  // a callback deactivated the node again
        ActivateComponent(*node.components_[i]);
    }
}

void Engine::OnNodeDeactivated(SceneNode& node) {
    for (std::size_t i = 0; i < node.components_.size(); ++i) {
        Component& c = *node.components_[i];
        if (c.on_) DisableComponent(c);
        StopTasksOf(c);
    }
}

// --- scene graph ----------------------------------------------------------------------------

std::uint64_t Engine::StructureVersion() {
    return g_structureVersion;
}

void Engine::NoteStructureChange() {
    ++g_structureVersion;
}

SceneNode* Engine::AttachRoot(std::unique_ptr<SceneNode> root) {
    NoteStructureChange();
    SceneNode* raw = root.get();
    raw->parent_ = nullptr;
    raw->live_ = false;
    raw->PropagateActiveQuiet(true);
    raw->MarkPoseDirty();
    roots_.push_back(std::move(root));
    Engine* outer = g_current;
    g_current = this;
    raw->SetLive(true);
    g_current = outer;
    return raw;
}

std::vector<SceneNode*> Engine::AllRoots() const {
    std::vector<SceneNode*> out;
    out.reserve(roots_.size() + keptRoots_.size());
    for (auto& r : keptRoots_) out.push_back(r.get());
    for (auto& r : roots_) out.push_back(r.get());
    return out;
}

SceneNode* Engine::FindRoot(std::string_view name) const {
    for (SceneNode* r : AllRoots())
        if (r->Name() == name) return r;
    return nullptr;
}

SceneNode* Engine::FindPath(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (SceneNode* r : AllRoots()) {
        if (r->Name() != first) continue;
        if (slash == std::string_view::npos) return r;
        if (SceneNode* found = r->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void Engine::KeepAcrossLoads(SceneNode* node) {
    if (!node) return;
    SceneNode* root = node->Root();
    if (root->keptAcrossLoads_) return;
    for (auto it = roots_.begin(); it != roots_.end(); ++it) {
        if (it->get() != root) continue;
        root->keptAcrossLoads_ = true;
        NoteStructureChange();  // the kept roots come first in the walk
        keptRoots_.push_back(std::move(*it));
        roots_.erase(it);
        return;
    }
}

std::unique_ptr<SceneNode> Engine::DetachNode(SceneNode& node) {
    auto take = [&](std::vector<std::unique_ptr<SceneNode>>& list) -> std::unique_ptr<SceneNode> {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->get() != &node) continue;
            std::unique_ptr<SceneNode> owned = std::move(*it);
            list.erase(it);
            return owned;
        }
        return nullptr;
    };
    std::unique_ptr<SceneNode> owned =
        node.parent_ ? take(node.parent_->children_) : take(node.keptAcrossLoads_ ? keptRoots_ : roots_);
    if (owned) {
        node.parent_ = nullptr;
        NoteStructureChange();
    }
    return owned;
}

void Engine::Destroy(SceneNode* node) {
    if (!node || node->destroyQueued_) return;
    node->destroyQueued_ = true;
    destroyNodes_.emplace_back(node);
}

void Engine::Destroy(Component* component) {
    if (!component || component->destroyQueued_) return;
    component->destroyQueued_ = true;
    destroyComponents_.emplace_back(component);
}

void Engine::EndOfFrame() {
    // Destroying may queue more destroys (from OnDestroy); the loops pick them up.
    const bool destroys = !destroyComponents_.empty() || !destroyNodes_.empty();
    if (destroys)
        for (auto& system : systems_) system->Destroying(true);
    while (!destroyComponents_.empty() || !destroyNodes_.empty()) {
        std::vector<Ref<Component>> components;
        components.swap(destroyComponents_);
        for (auto& ref : components)
            if (Component* c = ref.get()) DestroyComponentNow(*c);
        std::vector<Ref<SceneNode>> nodes;
        nodes.swap(destroyNodes_);
        for (auto& ref : nodes)
            if (SceneNode* n = ref.get()) DestroyNow(*n);
    }
    if (destroys)
        for (auto& system : systems_) system->Destroying(false);
    CompactLists();
    if (scenePending_) {
        scenePending_ = false;
        // The new scene may ask for the next one as it wakes; that request stays pending.
        const std::string name = pendingScene_;
        lastSceneError_ = LoadSceneNow(name);
        // The running scene stays. Whoever runs the frames decides what the player sees: a
        // game left on a scene that was meant to be replaced may have nothing to do.
        sceneSwitchFailed_ = !lastSceneError_.empty();
        failedScene_ = sceneSwitchFailed_ ? name : std::string();
    }
}

void Engine::DestroyComponentNow(Component& c) {
    if (c.on_) DisableComponent(c);
    StopTasksOf(c);
    if (c.awake_ && !c.destroyed_) {
        c.destroyed_ = true;
        c.OnDestroy();
    }
    SceneNode& node = *c.node_;
    for (auto it = node.components_.begin(); it != node.components_.end(); ++it)
        if (it->get() == &c) {
            std::unique_ptr<Component> dead = std::move(*it);
            node.components_.erase(it);
            NoteStructureChange();
            if (node.placement_ == &c) node.RefreshPlacement();
            break;
        }
}

// OnDisable top-down while the subtree is still whole, then OnDestroy children first.
void Engine::DestroyNow(SceneNode& node) {
    node.destroyQueued_ = true;
    if (node.ActiveInHierarchy()) {
        node.activeSelf_ = false;
        node.PropagateActive(node.parent_ ? node.parent_->activeInHierarchy_ : true);
    }
    struct Walk {
        Engine& engine;
        void operator()(SceneNode& n) {
            // An OnDestroy may move a child away; walk the children as they were.
            std::vector<Ref<SceneNode>> children;
            children.reserve(n.children_.size());
            for (const auto& child : n.children_) children.emplace_back(child.get());
            for (const Ref<SceneNode>& child : children)
                if (child) (*this)(*child);
            for (std::size_t i = 0; i < n.components_.size(); ++i) {
                Component& c = *n.components_[i];
                engine.StopTasksOf(c);
                if (c.on_) engine.DisableComponent(c);
                // A component queued for destroy this frame has not heard OnDestroy yet.
                c.destroyQueued_ = true;
                if (c.awake_ && !c.destroyed_) {
                    c.destroyed_ = true;
                    c.OnDestroy();
                }
            }
        }
    };
    Walk{*this}(node);
    // The walk took every component of the dead subtree out of the frame lists (their places
    // read null). The lists are not compacted here: a scene loaded at once from inside a
    // phase would shift the list that phase is walking; the end of the frame compacts them.
    std::unique_ptr<SceneNode> dead = DetachNode(node);
}

SceneNode* Engine::Instantiate(const SceneNode& original, SceneNode* parent, bool keepWorldPose) {
    RefRemap remap;
    std::vector<std::pair<const Component*, Component*>> pairs;
    struct Copier {
        RefRemap& remap;
        std::vector<std::pair<const Component*, Component*>>& pairs;
        std::unique_ptr<SceneNode> operator()(const SceneNode& src) {
            auto dst = std::make_unique<SceneNode>(src.name_);
            dst->activeSelf_ = src.activeSelf_;
            dst->layer_ = src.layer_;
            dst->localPosition_ = src.localPosition_;
            dst->localRotation_ = src.localRotation_;
            dst->localScale_ = src.localScale_;
            remap.Add(&src, dst.get());
            for (const auto& c : src.components_) {
                if (c->destroyQueued_ || !c->type_ || !c->type_->create) continue;
                std::unique_ptr<Component> copy = c->type_->create();
                copy->enabled_ = c->enabled_;
                copy->node_ = dst.get();
                copy->type_ = c->type_;
                remap.Add(c.get(), copy.get());
                pairs.emplace_back(c.get(), copy.get());
                dst->components_.push_back(std::move(copy));
            }
            dst->RefreshPlacement();
            for (const auto& child : src.children_) {
                std::unique_ptr<SceneNode> childCopy = (*this)(*child);
                childCopy->parent_ = dst.get();
                dst->children_.push_back(std::move(childCopy));
            }
            return dst;
        }
    };
    std::unique_ptr<SceneNode> copy = Copier{remap, pairs}(original);
    copy->name_ += "(Clone)";
    for (auto& [src, dst] : pairs)
        for (const FieldInfo& field : src->type_->fields.Fields()) field.copy(*src, *dst, remap);

    const glm::vec3 worldPos = original.Position();
    const glm::quat worldRot = original.Rotation();
    Engine* outer = g_current;
    g_current = this;
    SceneNode* raw = nullptr;
    if (!parent) {
        copy->localPosition_ = worldPos;
        copy->localRotation_ = worldRot;
        raw = AttachRoot(std::move(copy));
    } else {
        if (keepWorldPose) {
            const glm::mat4 inv = glm::inverse(parent->WorldMatrix());
            copy->localPosition_ = glm::vec3(inv * glm::vec4(worldPos, 1.0f));
            copy->localRotation_ = glm::inverse(parent->Rotation()) * worldRot;
            // Keep the world size too, as re-parenting with the world pose does.
            const glm::vec3 worldScale = original.LossyScale();
            const glm::vec3 parentScale = parent->LossyScale();
            for (int i = 0; i < 3; ++i)
                copy->localScale_[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : 0.0f;
        }
        raw = parent->AddChild(std::move(copy));
    }
    // A placed node (an interface element) keeps its screen point only once it hangs in its
    // new parent's rect.
    if (raw->placement_ && (keepWorldPose || !parent)) raw->SetPosition(worldPos);
    g_current = outer;
    return raw;
}

void Engine::ClearScene() {
    for (auto& system : systems_) system->SceneUnloading(true);
    while (!roots_.empty()) DestroyNow(*roots_.back());
    for (auto& system : systems_) system->SceneUnloading(false);
    // The queues hold handles: entries of the old scene now read as none, while destroys and
    // Starts of kept nodes (queued before the load or by the outgoing scene) must not be lost.
}

void Engine::LoadScene(std::string name) {
    pendingScene_ = std::move(name);
    scenePending_ = true;
}

void Engine::SetSceneLoader(SceneLoadFunction loader) {
    scenePreparer_ = [loader = std::move(loader)](Engine& engine, const std::string& name) {
        return PreparedScene{"", [loader, &engine, name] { return loader(engine, name); }};
    };
}

std::string Engine::LoadSceneNow(const std::string& name) {
    if (!scenePreparer_) return "cannot load scene \"" + name + "\": no scene loader is set";
    Engine* outer = g_current;
    g_current = this;
    PreparedScene prepared = scenePreparer_(*this, name);
    std::string error = std::move(prepared.error);
    if (error.empty()) {
        ClearScene();
        sceneName_ = name;
        if (prepared.attach) error = prepared.attach();
        for (auto& system : systems_) system->SceneLoaded();
    }
    g_current = outer;
    return error;
}

// --- tasks ----------------------------------------------------------------------------------

TaskHandle Engine::StartTask(Component& owner, FrameTask task) {
    // Like any timed work of a node, a task cannot start on an inactive one.
    if (!owner.node_ || !owner.node_->ActiveInHierarchy() || owner.destroyQueued_) {
#ifndef NDEBUG
        // An empty handle alone hides the mistake: the sequence silently never runs.
        std::fprintf(stderr, "task of %.*s on \"%s\" not started: the node is %s\n",
                     int(owner.TypeName().size()), owner.TypeName().data(),
                     owner.node_ ? owner.node_->Path().c_str() : "",
                     owner.destroyQueued_ ? "being destroyed" : "inactive");
#endif
        return {};
    }
    FrameTask::Handle root = task.Release();
    if (!root) return {};
    auto entry = std::make_unique<TaskEntry>();
    entry->id = nextTaskId_++;
    entry->owner = &owner;
    entry->root = root;
    entry->current = root;
    root.promise().entry = entry.get();
    entry->nextOfOwner = owner.firstTask_;
    if (owner.firstTask_) owner.firstTask_->previousOfOwner = entry.get();
    owner.firstTask_ = entry.get();
    TaskEntry& ref = *entry;
    liveTasks_.emplace(ref.id, &ref);
    tasks_.push_back(std::move(entry));
    Engine* outer = g_current;
    g_current = this;
    ResumeTask(ref);
    g_current = outer;
    return TaskHandle{ref.id};
}

void Engine::ResumeTask(TaskEntry& entry) {
    entry.running = true;
    entry.current.resume();
    entry.running = false;
    if (entry.killed || entry.root.done()) FinishTask(entry);
}

void Engine::RunTasks() {
    // Tasks started while this runs wait for the next frame.
    const std::size_t count = tasks_.size();
    for (std::size_t i = 0; i < count; ++i) {
        TaskEntry& entry = *tasks_[i];
        if (entry.done || entry.running) continue;
        if (frame_ < entry.resumeFrame || time_ + TIME_EPSILON < entry.resumeTime) continue;
        ResumeTask(entry);
    }
    // One pass drops every task that ended since the last one, keeping the others in order.
    std::erase_if(tasks_, [](const std::unique_ptr<TaskEntry>& e) { return e->done; });
}

void Engine::UnchainFromOwner(TaskEntry& entry) {
    Component* owner = entry.owner;
    if (!owner) return;
    if (entry.previousOfOwner)
        entry.previousOfOwner->nextOfOwner = entry.nextOfOwner;
    else
        owner->firstTask_ = entry.nextOfOwner;
    if (entry.nextOfOwner) entry.nextOfOwner->previousOfOwner = entry.previousOfOwner;
    entry.previousOfOwner = entry.nextOfOwner = nullptr;
    entry.owner = nullptr;
}

// Ends a task that is not running now. The bookkeeping is settled before the coroutine frame
// goes: destroying it runs destructors of its locals, which may stop or start other tasks.
void Engine::FinishTask(TaskEntry& entry) {
    UnchainFromOwner(entry);
    liveTasks_.erase(entry.id);
    entry.done = true;
    if (FrameTask::Handle root = std::exchange(entry.root, {})) root.destroy();
}

// A running task (one stopping itself, or the task that deactivated its own node) cannot be
// destroyed under its own feet: it is ended when it next waits.
void Engine::StopEntry(TaskEntry& entry) {
    if (entry.done) return;
    if (entry.running) {
        entry.killed = true;
        UnchainFromOwner(entry);
        return;
    }
    FinishTask(entry);
}

void Engine::StopTask(TaskHandle handle) {
    auto it = liveTasks_.find(handle.id);
    if (it != liveTasks_.end()) StopEntry(*it->second);
}

void Engine::StopTasksOf(Component& owner) {
    // Each stop takes the entry out of the chain, and may change the chain (see FinishTask):
    // always take the head afresh.
    while (TaskEntry* entry = owner.firstTask_) StopEntry(*entry);
}

void Engine::SetAppPaused(bool paused) {
    struct Walk {
        bool paused;
        void operator()(SceneNode& n) {
            if (!n.ActiveInHierarchy()) return;
            for (std::size_t i = 0; i < n.Components().size(); ++i) {
                Component& c = *n.Components()[i];
                if (c.IsActiveAndEnabled()) c.OnAppPause(paused);
            }
            for (std::size_t i = 0; i < n.ChildCount(); ++i) (*this)(*n.Child(i));
        }
    };
    for (SceneNode* root : AllRoots()) Walk{paused}(*root);
}

}  // namespace mf
