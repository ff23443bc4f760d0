#include "platform/core/Component.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneNode.h"

namespace mf {

// The engine stops a component's tasks before it frees the component; should one still be
// chained here, it must at least not point back at freed memory.
Component::~Component() {
    for (TaskEntry* entry = firstTask_; entry;) {
        TaskEntry* next = entry->nextOfOwner;
        entry->owner = nullptr;
        entry->previousOfOwner = entry->nextOfOwner = nullptr;
        entry = next;
    }
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Engine::NoteStructureChange();
    if (!node_ || !node_->ActiveInHierarchy() || !awake_) return;
    Engine& engine = Engine::Current();
    if (enabled && !on_)
        engine.EnableComponent(*this);
    else if (!enabled && on_)
        engine.DisableComponent(*this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && node_ && node_->ActiveInHierarchy();
}

TaskHandle Component::StartTask(FrameTask task) {
    return Engine::Current().StartTask(*this, std::move(task));
}

void Component::StopTask(TaskHandle handle) { Engine::Current().StopTask(handle); }

void Component::StopAllTasks() { Engine::Current().StopTasksOf(*this); }

bool Component::CallMethod(std::string_view name) {
    if (!type_) return false;
    const MethodInfo* method = type_->fields.FindMethod(name);
    if (!method) return false;
    method->call(*this);
    return true;
}

}  // namespace mf
