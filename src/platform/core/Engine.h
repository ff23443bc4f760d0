#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/FrameTask.h"
#include "platform/core/MovedNodes.h"
#include "platform/core/SceneNode.h"

namespace mf {

// Creates the nodes of scene `name` in `engine` (live, once the previous scene is gone).
// Returns "" on success or an error text naming the file, node path and field.
using SceneLoadFunction = std::function<std::string(Engine& engine, const std::string& name)>;

// A scene read and built while the previous one still runs: on success `attach` brings it to
// life once the previous scene is gone (and returns "" or what went wrong then); on failure
// `error` says why and nothing changes.
struct PreparedScene {
    std::string error;
    std::function<std::string()> attach;
};
using ScenePrepareFunction = std::function<PreparedScene(Engine& engine, const std::string& name)>;

// The running world: its scenes, the per-frame lists of components, the task scheduler, the
// systems and the frame loop.
//
// One frame, in order:
//   input → fixed steps (FixedUpdate, physics and contacts) → Start of new components →
//   Update → tasks → animation sampling → LateUpdate → draw →
//   end of frame (destroys, then a requested scene switch).
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of the running game (the most recently created one that still exists).
    static Engine& Current();
    static Engine* CurrentOrNull();

    // Runs one frame of `dt` seconds (before time scale).
    void Step(float dt);
    // Input is read by whoever feeds the engine; this hook runs first in every frame.
    std::function<void()> onFrameInput;

    // Scene graph.
    SceneNode* AttachRoot(std::unique_ptr<SceneNode> root);
    const std::vector<std::unique_ptr<SceneNode>>& Roots() const { return roots_; }
    const std::vector<std::unique_ptr<SceneNode>>& KeptRoots() const { return keptRoots_; }
    // Every live root, kept ones included.
    std::vector<SceneNode*> AllRoots() const;
    SceneNode* FindRoot(std::string_view name) const;
    // Finds a node by path from the roots ("Level/Track/Wall3"), active or not.
    SceneNode* FindPath(std::string_view path) const;
    void KeepAcrossLoads(SceneNode* node);

    // Destroys at the end of the frame. Destroying twice is harmless.
    void Destroy(SceneNode* node);
    void Destroy(Component* component);
    // Copies `original` with its subtree; references inside it point into the copy.
    SceneNode* Instantiate(const SceneNode& original, SceneNode* parent = nullptr,
                           bool keepWorldPose = false);

    // Scenes: the switch happens at the end of the frame.
    void LoadScene(std::string name);
    const std::string& SceneName() const { return sceneName_; }
    // Loads a scene now; used at start-up and by tools. Returns "" or the error. A scene that
    // cannot be prepared is refused and the current one stays.
    std::string LoadSceneNow(const std::string& name);
    // How scenes are made: read whole first, then swapped in (scene files), or built in place
    // after the previous scene is gone (tests, generated scenes).
    void SetScenePreparer(ScenePrepareFunction prepare) { scenePreparer_ = std::move(prepare); }
    void SetSceneLoader(SceneLoadFunction loader);
    const std::string& LastSceneError() const { return lastSceneError_; }
    // True after a frame whose end-of-frame switch (asked for with LoadScene) failed: the
    // running scene stayed, FailedSceneName() was not opened, LastSceneError() says why. The
    // engine only records it; the frame loop ends the run with it. A LoadSceneNow reports
    // to its caller and leaves this alone.
    bool SceneSwitchFailed() const { return sceneSwitchFailed_; }
    const std::string& FailedSceneName() const { return failedScene_; }

    // Systems.
    template <class T>
    T& AddSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        systemsByType_[typeid(T)] = system.get();
        systems_.push_back(std::move(system));
        return ref;
    }
    template <class T>
    T* GetSystem() const {
        auto it = systemsByType_.find(typeid(T));
        return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Lists of moved nodes (core/MovedNodes.h), one for each system that asks, at most
    // MovedNodes::MAX_LISTS; null for a channel not opened.
    MovedNodes& AddMovedNodeList();
    MovedNodes* MovedNodeList(int channel) const;

    // Counts changes of what is in the scene graph and takes part in frames, everything but
    // poses: a node attached, detached, destroyed, moved among the roots, turned on or off
    // (here or through an ancestor), a component added, destroyed, enabled or disabled. A
    // system that keeps a list of what it found in the tree may keep it while this stays the
    // same. One count for all engines: a change in any of them reads as a change in each,
    // which costs a walk, never a missed change.
    static std::uint64_t StructureVersion();
    static void NoteStructureChange();

    // Tasks. A task cannot start on a component whose node is inactive or being destroyed; the
    // handle is then empty (and debug builds say why on stderr). Stopping one task costs the
    // same however many run; stopping a component's tasks costs what it stops.
    TaskHandle StartTask(Component& owner, FrameTask task);
    void StopTask(TaskHandle handle);
    void StopTasksOf(Component& owner);
    std::size_t RunningTaskCount() const { return liveTasks_.size(); }

    // Application pause, delivered to every active component.
    void SetAppPaused(bool paused);

    // Game time.
    double GameTime() const { return time_; }
    std::uint64_t FrameCount() const { return frame_; }

private:
    friend class SceneNode;
    friend class Component;
    friend struct Wait;
    friend struct NextFrame;

    enum Phase { FIXED = 0, UPDATE = 1, LATE = 2, PHASES = 3 };

    void ActivateComponent(Component& c);    // node became active: Awake, then OnEnable
    void EnableComponent(Component& c);      // OnEnable and frame lists
    void DisableComponent(Component& c);     // OnDisable, frame lists, tasks
    void OnNodeActivated(SceneNode& node);   // lifecycle of a node's components
    void OnNodeDeactivated(SceneNode& node);
    void RunPendingStarts();
    void RunPhase(Phase phase);
    void RunTasks();
    void CompactLists();
    void EndOfFrame();
    void DestroyNow(SceneNode& node);
    void DestroyComponentNow(Component& c);
    void WakeSubtree(SceneNode& node);
    std::unique_ptr<SceneNode> DetachNode(SceneNode& node);
    void ClearScene();
    void ResumeTask(TaskEntry& entry);
    void StopEntry(TaskEntry& entry);
    void FinishTask(TaskEntry& entry);
    static void UnchainFromOwner(TaskEntry& entry);

    std::vector<std::unique_ptr<SceneNode>> roots_;
    std::vector<std::unique_ptr<SceneNode>> keptRoots_;
    std::vector<Component*> lists_[PHASES];
    bool listsDirty_ = false;
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<SceneNode>> destroyNodes_;
    std::vector<Ref<Component>> destroyComponents_;
    // Every started task in start order; ended ones are dropped once a frame, after the tasks
    // have run. `liveTasks_` finds those not yet ended by id.
    std::deque<std::unique_ptr<TaskEntry>> tasks_;
    std::unordered_map<std::uint64_t, TaskEntry*> liveTasks_;
    std::uint64_t nextTaskId_ = 1;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::unordered_map<std::type_index, EngineSystem*> systemsByType_;
    std::vector<std::unique_ptr<MovedNodes>> movedLists_;

    std::string sceneName_;
    std::string pendingScene_;
    bool scenePending_ = false;
    ScenePrepareFunction scenePreparer_;
    std::string lastSceneError_;
    bool sceneSwitchFailed_ = false;
    std::string failedScene_;

    double time_ = 0.0;
    double fixedTime_ = 0.0;
    double fixedAccumulator_ = 0.0;
    std::uint64_t frame_ = 0;
    Engine* previous_ = nullptr;
};

}  // namespace mf
