#pragma once

#include <string_view>

#include "platform/core/FrameTask.h"
#include "platform/core/Object.h"

namespace mf {

class Collider;
class ComponentType;
class Engine;
class FieldList;
class SceneNode;

// Declares a component type by name, inside its class body: MF_COMPONENT(MainCharacter).
#define MF_COMPONENT(Name)                                                           \
public:                                                                              \
    static constexpr const char* TYPE_NAME = #Name;                                  \
    std::string_view TypeName() const override { return TYPE_NAME; }                 \
                                                                                     \
private:

// Behaviour and data attached to a SceneNode. Lifecycle, in order:
//   Awake      once, when the node is first active in the hierarchy (at load or creation);
//   OnEnable   each time the component becomes enabled on an active node;
//   Start      once, before the component's first Update;
//   FixedUpdate / Update / LateUpdate every fixed step / frame while enabled and active;
//   OnContactEnter/Stay/Exit when a contact volume is entered, occupied or left;
//   OnDisable  when disabled or its node becomes inactive (its tasks stop then);
//   OnDestroy  at the end of the frame in which it or its node was destroyed, if it woke.
class Component : public Object {
public:
    ~Component() override;

    virtual std::string_view TypeName() const = 0;

    SceneNode& Node() const { return *node_; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    const ComponentType* Type() const { return type_; }

    // Lifecycle hooks; the engine calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnContactEnter(Collider&) {}
    virtual void OnContactStay(Collider&) {}
    virtual void OnContactExit(Collider&) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnAppPause(bool) {}
    // After the engine wrote described fields of this live component from outside its code
    // (an animation track): a component that keeps something worked out from its fields
    // renews it here. Scene loading and Instantiate write fields before the component wakes.
    virtual void OnFieldsWritten() {}

    // Runs `task` at once up to its first wait; it then belongs to this component.
    TaskHandle StartTask(FrameTask task);
    void StopTask(TaskHandle handle);
    void StopAllTasks();

    // Calls a described operation of this component by name (animation events, bindings).
    bool CallMethod(std::string_view name);

private:
    friend class Engine;
    friend class SceneNode;

    SceneNode* node_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool awake_ = false;
    bool started_ = false;
    bool on_ = false;  // OnEnable delivered and OnDisable not yet
    bool destroyQueued_ = false;
    bool destroyed_ = false;  // OnDestroy delivered; a queued destroy may not have been yet
    int slots_[4] = {-1, -1, -1, -1};  // places in the engine's per-phase lists
    TaskEntry* firstTask_ = nullptr;   // the chain of this component's running tasks
};

}  // namespace mf
